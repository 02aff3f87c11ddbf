// The runtime and the engine on one clipboard: what the runtime puts there in a format, the engine
// can paste in exactly the formats that carry it, and what the engine copies the runtime reads in
// each format it offers. Both number formats through the one registry, whichever asks first.
#include "platform/clipboard.h"
#include "richedit/rich_edit_clipboard.h"
#include "richedit/rich_edit_engine.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"

#include <QBuffer>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace richedit;

namespace {

// Both the runtime and this test number named formats here. The tests rely on a name getting the
// same number however often it is registered, and by whichever side.
std::uint32_t named(std::string_view name) {
    return platform::registerClipboardFormat(name);
}

// Every format either side knows, with a label for failure messages.
struct Known {
    const char* label;
    std::function<std::uint32_t()> number; // registered on demand, in each test's own order
};

const std::vector<Known>& knownFormats() {
    // The list is built once. The five predefined numbers are constants, while the five named
    // formats are registered only when a test calls number(), so each test decides which side
    // registers a name first.
    static const std::vector<Known> formats = {
        {"Text", [] { return CF_TEXT; }},
        {"UnicodeText", [] { return CF_UNICODETEXT; }},
        {"Bitmap", [] { return CF_BITMAP; }},
        {"Dib", [] { return CF_DIB; }},
        {"MetafilePict", [] { return CF_METAFILEPICT; }},
        {"Rich Text Format", [] { return named(base::kFormatRtf); }},
        {"Rich Text Format Without Objects", [] { return named(base::kFormatRtfNoObjects); }},
        {"RichEdit Text and Objects", [] { return named(base::kFormatRichEdit); }},
        {"Embedded Object", [] { return named(base::kFormatEmbeddedObject); }},
        {"Link Source", [] { return named(base::kFormatLinkSource); }},
    };
    return formats;
}

// A small PNG image, enough for the engine to take a bitmap offer as a pasted object.
QByteArray pngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

rtf::EmbeddedObject sheetObject() {
    rtf::EmbeddedObject o;
    o.objectClass = "application/x-test-sheet";
    // These data bytes are compared with what another engine pastes after the full round trip in
    // the second test.
    o.data = {0x00, 0x7B, 0x5C, 0xFF};
    o.widthTwips = 600;
    o.heightTwips = 450;
    return o;
}

// "Embedded Object" data as a program of ours writes it: a document holding just the object.
QByteArray embeddedObjectData() {
    rtf::Document model;
    rtf::Run run;
    // The run holds the same three bytes the paste rows expect as the text of a pasted object, and
    // run.object = 0 ties it to the first entry of model.objects.
    run.text = "\xEF\xBF\xBC";
    run.object = 0;
    // This relies on a default Document already holding one paragraph.
    model.paragraphs.front().runs.push_back(std::move(run));
    model.objects.push_back(sheetObject());
    const std::string bytes = rtf::writeRtf(model);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

struct Engine {
    // The widget is fetched only when creation succeeded, so a failed engine leaves both null and
    // SetUp's assertion reports it.
    Engine()
        : engine(createRichEditEngine(nullptr, ES_MULTILINE)),
          widget(engine ? engine->getWidget() : nullptr) {}
    IRichEditEngine* engine;
    std::unique_ptr<QWidget> widget;
    IRichEditEngine* operator->() { return engine; }
};

bool isBold(IRichEditEngine& e, int from, int to) {
    e.setSel(from, to);
    CharFormat2 cf;
    e.getCharFormat(SCF_SELECTION, cf);
    // Bold counts only when the mask says bold is uniform over the range and the effect is set.
    return (cf.dwMask & CFM_BOLD) && (cf.dwEffects & CFE_BOLD);
}

class ClipboardCrossing : public ::testing::Test {
protected:
    void SetUp() override {
        // The clipboard is emptied before and after each test so that no offer leaks into another
        // test's canPaste checks.
        platform::emptyClipboard();
        ASSERT_TRUE(engine.engine);
    }
    void TearDown() override { platform::emptyClipboard(); }
    Engine engine;
};

} // namespace

TEST_F(ClipboardCrossing, EnginePastesWhatTheRuntimePutsInExactlyItsFormats) {
    struct Row {
        const char* name;
        std::function<bool()> put;
        std::set<std::string> accepted; // labels of knownFormats()
        std::string pastedText;         // "" when paste takes nothing
        int pastedObjects = 0;
        bool bold = false; // the first pasted character is bold
    };
    const std::string rtf = "{\\rtf1\\ansi {\\b bold} text}";
    const QByteArray rtfBytes(rtf.data(), qsizetype(rtf.size()));
    // Each row pairs one offer with what the engine must make of it. RTF under either RTF name
    // pastes as bold "bold text", a bitmap becomes one object, and Link Source alone is accepted
    // nowhere. RTF offered together with plain text is accepted under the union of both sets.
    const std::vector<Row> rows = {
        {"plain text",
         [] { return platform::setClipboardText("from the runtime"); },
         {"Text", "UnicodeText"},
         "from the runtime"},
        {"Rich Text Format",
         [&] { return platform::setClipboardData(base::kFormatRtf, rtfBytes); },
         {"Rich Text Format", "Rich Text Format Without Objects"},
         "bold text",
         0,
         true},
        {"RichEdit Text and Objects",
         [&] { return platform::setClipboardData(base::kFormatRichEdit, rtfBytes); },
         {"RichEdit Text and Objects"},
         "bold text",
         0,
         true},
        {"Embedded Object",
         [] { return platform::setClipboardData(base::kFormatEmbeddedObject, embeddedObjectData()); },
         {"Embedded Object"},
         "\xEF\xBF\xBC",
         1},
        {"bitmap",
         [] { return platform::setClipboardData(platform::ClipboardFormat::Bitmap, pngBytes()); },
         {"Bitmap", "Dib"},
         "\xEF\xBF\xBC",
         1},
        {"Link Source", [] { return platform::setClipboardData(base::kFormatLinkSource, "link"); }, {}, ""},
        {"RTF and text at once",
         [&] {
             return platform::setClipboardItems(
                 {{named(base::kFormatRtf), rtfBytes}, {platform::ClipboardFormat::Text, "bold text"}});
         },
         {"Rich Text Format", "Rich Text Format Without Objects", "Text", "UnicodeText"},
         "bold text",
         0,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The text is cleared first so that this row's paste is compared on its own.
        engine->setSel(0, -1);
        engine->replaceSel("", false);
        ASSERT_TRUE(row.put());
        for (const Known& k : knownFormats())
            EXPECT_EQ(engine->canPaste(k.number()), row.accepted.count(k.label) == 1) << k.label;
        // With format 0, the test expects acceptance exactly when the row accepts some format.
        EXPECT_EQ(engine->canPaste(0), !row.accepted.empty());

        engine->paste();
        EXPECT_EQ(engine->getTextRange(0, -1), row.pastedText);
        EXPECT_EQ(engine->getOleInterface()->getObjectCount(), row.pastedObjects);
        if (row.bold) {
            EXPECT_TRUE(isBold(*engine.engine, 0, 1));
        }
        // Each accepted format pastes on its own as well.
        for (const Known& k : knownFormats()) {
            if (!row.accepted.count(k.label)) {
                // A refused format must not paste. The text is not cleared before this, so earlier
                // pastes stay.
                EXPECT_FALSE(engine->pasteSpecial(k.number(), DVASPECT_CONTENT)) << k.label;
                continue;
            }
            engine->setSel(0, -1);
            engine->replaceSel("", false);
            EXPECT_TRUE(engine->pasteSpecial(k.number(), DVASPECT_CONTENT)) << k.label;
            // This checks only that something arrived, not which text.
            EXPECT_NE(engine->getTextRange(0, -1), "") << k.label;
        }
    }
}

TEST_F(ClipboardCrossing, RuntimeReadsWhatTheEngineCopiesInEachFormatItOffers) {
    // After copying text, these five formats must be offered and the other five known formats must
    // not.
    const std::set<std::string> textOffer = {"Text", "UnicodeText", "Rich Text Format",
                                             "Rich Text Format Without Objects", "RichEdit Text and Objects"};
    engine->replaceSel("plain ", false);
    CharFormat2 bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    // The bold format set at the collapsed caret applies to the text typed next, so "bold" lands
    // bold at 6 to 10, which is the range copied below.
    engine->setSel(6, 6);
    engine->setCharFormat(SCF_SELECTION, bold);
    engine->replaceSel("bold", false);
    engine->setSel(6, 10);
    engine->copy();
    for (const Known& k : knownFormats())
        EXPECT_EQ(platform::isClipboardFormatAvailable(k.number()), textOffer.count(k.label) == 1) << k.label;
    EXPECT_EQ(platform::clipboardText(), "bold");
    const QByteArray rtfBytes = platform::clipboardData(base::kFormatRtf);
    EXPECT_TRUE(rtfBytes.contains("\\b")) << rtfBytes.constData();
    // Both rich formats carry the same RTF bytes.
    EXPECT_EQ(platform::clipboardData(base::kFormatRichEdit), rtfBytes);

    // An object copied on its own is offered as "Embedded Object" too; the runtime reads it and
    // can hand it back for another engine window to paste.
    engine->setSel(0, -1);
    engine->replaceSel("", false);
    // In the emptied text the object is the only character, at position 0, hence the selection 0
    // to 1.
    ASSERT_TRUE(engine->getOleInterface()->insertObject(sheetObject()));
    engine->setSel(0, 1);
    engine->copy();
    std::set<std::string> objectOffer = textOffer;
    objectOffer.insert("Embedded Object");
    for (const Known& k : knownFormats())
        EXPECT_EQ(platform::isClipboardFormatAvailable(k.number()), objectOffer.count(k.label) == 1)
            << k.label;
    const QByteArray objectBytes = platform::clipboardData(base::kFormatEmbeddedObject);
    // The Embedded Object offer is RTF that rtf::readRtf reads back as one object of the same
    // class.
    const rtf::Document model =
        rtf::readRtf(std::string_view(objectBytes.constData(), std::size_t(objectBytes.size())));
    ASSERT_EQ(model.objects.size(), 1u);
    EXPECT_EQ(model.objects.front().objectClass, "application/x-test-sheet");

    // With only these bytes written back as Embedded Object, the second engine must accept that
    // format and refuse RTF.
    ASSERT_TRUE(platform::setClipboardData(base::kFormatEmbeddedObject, objectBytes));
    Engine other;
    EXPECT_TRUE(other->canPaste(named(base::kFormatEmbeddedObject)));
    EXPECT_FALSE(other->canPaste(named(base::kFormatRtf)));
    EXPECT_TRUE(other->pasteSpecial(named(base::kFormatEmbeddedObject), DVASPECT_CONTENT));
    rtf::EmbeddedObject pasted;
    ASSERT_TRUE(other->getOleInterface()->getObjectData(0, pasted));
    EXPECT_EQ(pasted.data, sheetObject().data);
}
