// Opening a document in a shown engine window costs the same per megabyte whatever its size: the
// load reaches Qt's layout as one new document, which Qt lays out a part at a time from a timer
// (only the part in view at once), never the whole of it inside the load. A document of numbered
// paragraphs once reached the layout a character short, and was laid out whole in the load: 24 MB
// took seconds, 32 MB did not finish. Time is compared as a ratio of sizes, never against a clock.
#include "engine_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <ctime>
#include <functional>

namespace enginetest {
namespace {

// What the document told its layout and listeners last: the span it changed.
struct ChangeRecord {
    int from = -1;
    int removed = -1;
    int added = -1;
};

class ChangeWatch {
public:
    explicit ChangeWatch(QTextDocument* document)
        : m_connection(QObject::connect(document, &QTextDocument::contentsChange,
                                        [this](int from, int removed, int added) {
                                            last = ChangeRecord{from, removed, added};
                                        })) {}
    ~ChangeWatch() { QObject::disconnect(m_connection); }
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    ChangeRecord last;

private:
    QMetaObject::Connection m_connection;
};

// An engine window on screen (the offscreen platform's), so that Qt lays out what it holds.
std::unique_ptr<RichEditWindow> shownWindow() {
    auto window = std::make_unique<RichEditWindow>(nullptr, ES_MULTILINE);
    window->exLimitText(-1);
    window->resize(640, 480);
    window->show();
    QApplication::processEvents();
    return window;
}

constexpr const char* kListTable = R"({\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}})"
                                   R"({\listlevel\levelnfc4{\leveltext\'02\'01.;}}\listid7}})"
                                   R"({\*\listoverridetable{\listoverride\listid7\ls1}})";

// Paragraphs as a word processor writes them: plain ones with runs in other formats, bulleted and
// numbered items of the old kind, and items of a list table at two levels.
std::string wordProcessorParagraph(int i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
    case 0:
        return "\\pard\\sa120\\plain\\f0\\fs22 Paragraph " + n +
               " of {\\b bold} and {\\i italic} text, caf\\'e9 and \\u945?\\u946? in it.\\par\r\n";
    case 1:
        return "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\plain\\f0\\fs22 "
               "a bulleted item {\\cf2 in colour} " +
               n + "\\par\r\n";
    case 2:
        return "\\pard{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720"
               "\\plain\\f0\\fs24 a numbered item with {\\ul underlined words} " +
               n + "\\par\r\n";
    case 3:
        return "\\pard\\ls1\\ilvl0\\plain\\f0\\fs22 an item of the list table " + n + "\\par\r\n";
    default:
        return "\\pard\\ls1\\ilvl1\\plain\\f0\\fs22 an item one level down, " + n +
               "\\line with a second line\\par\r\n";
    }
}

std::string wordProcessorRtf(std::size_t approxBytes) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil "
                      "Symbol;}}{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}";
    rtf += kListTable;
    rtf.reserve(approxBytes + 256);
    for (int i = 0; rtf.size() < approxBytes; ++i)
        rtf += wordProcessorParagraph(i);
    return rtf + "}";
}

// Each kind of paragraph the reader makes a list item of, alone and among others.
TEST(EngineOpen, ALoadReachesTheLayoutAsOneNewDocument) {
    const struct {
        const char* name;
        std::string rtf;
    } cases[] = {
        {"plain paragraphs", "{\\rtf1\\ansi one\\par two\\par three}"},
        {"bulleted items", "{\\rtf1\\ansi{\\*\\pn\\pnlvlblt{\\pntxtb o}}one\\par two\\par three}"},
        {"numbered items", "{\\rtf1\\ansi{\\*\\pn\\pnlvlbody\\pndec}one\\par two\\par three}"},
        {"items of a list table",
         std::string("{\\rtf1\\ansi") + kListTable + "\\ls1 one\\par two\\par three}"},
        {"a list after plain paragraphs",
         "{\\rtf1\\ansi plain\\par\\pard{\\*\\pn\\pnlvlbody\\pndec}one\\par two\\par\\pard after}"},
        {"two levels of a list table", std::string("{\\rtf1\\ansi") + kListTable +
                                           "\\ls1 one\\par\\ls1\\ilvl1 one a\\par\\ls1\\ilvl0 two}"},
        {"word-processor paragraphs", wordProcessorRtf(4000)},
    };
    for (const auto& c : cases) {
        for (const bool shown : {false, true}) {
            std::unique_ptr<RichEditWindow> window =
                shown ? shownWindow() : std::make_unique<RichEditWindow>(nullptr, ES_MULTILINE);
            streamInString(*window, SF_TEXT, "what was there before");
            ChangeWatch watch(window->document());
            streamInString(*window, SF_RTF, c.rtf);
            // Nothing of the document is old: Qt lays out such a change a part at a time.
            EXPECT_EQ(watch.last.from, 0) << c.name;
            EXPECT_EQ(watch.last.removed, 0) << c.name;
            EXPECT_EQ(watch.last.added, window->document()->characterCount()) << c.name;
        }
    }
}

// Items joining a list in an edit tell the layout of every character that changed, no fewer: the
// reported change covers the new text exactly (what it added less what it removed is the growth).
TEST(EngineOpen, ListItemsJoiningInAnEditReportTheirWholeChange) {
    const std::string list = std::string("{\\rtf1\\ansi") + kListTable + "\\ls1 one\\par two\\par three}";
    const struct {
        const char* name;
        std::function<void(RichEditWindow&)> edit;
    } cases[] = {
        {"Return at the end of the last item",
         [](RichEditWindow& w) {
             w.setSel(w.textLength(), w.textLength());
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
             QApplication::sendEvent(&w, &press);
         }},
        {"Return in the middle item",
         [](RichEditWindow& w) {
             w.setSel(6, 6);
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
             QApplication::sendEvent(&w, &press);
         }},
        {"items streamed in at the end",
         [&list](RichEditWindow& w) {
             w.setSel(w.textLength(), w.textLength());
             EditStream s = readerOf(list);
             w.streamIn(SF_RTF | SFF_SELECTION, s);
         }},
        {"items streamed in at the start",
         [&list](RichEditWindow& w) {
             w.setSel(0, 0);
             EditStream s = readerOf(list);
             w.streamIn(SF_RTF | SFF_SELECTION, s);
         }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<RichEditWindow> window = shownWindow();
        streamInString(*window, SF_RTF, list);
        const int before = window->document()->characterCount();
        ChangeWatch watch(window->document());
        c.edit(*window);
        const int after = window->document()->characterCount();
        ASSERT_GT(after, before) << c.name;
        EXPECT_GE(watch.last.removed, 0) << c.name;
        EXPECT_EQ(watch.last.added - watch.last.removed, after - before) << c.name;
        EXPECT_LE(watch.last.from + watch.last.added, after) << c.name;
    }
}

bool laidOut(const QTextBlock& block) {
    return block.layout() && block.layout()->lineCount() > 0;
}

TEST(EngineOpen, ALargeDocumentIsLaidOutAPartAtATimeAfterTheLoad) {
    std::unique_ptr<RichEditWindow> window = shownWindow();
    QTextDocument& document = *window->document();
    // The height the layout reports as it goes: inside the load, only what it has laid out so far.
    bool loading = true;
    qreal heightInTheLoad = 0;
    QObject::connect(document.documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     window.get(), [&](const QSizeF& size) {
                         if (loading) heightInTheLoad = std::max(heightInTheLoad, size.height());
                     });
    streamInString(*window, SF_RTF, wordProcessorRtf(2 << 20));
    loading = false;
    ASSERT_GT(document.blockCount(), 10000);
    // The load returns with the start laid out and the end not yet.
    EXPECT_TRUE(laidOut(document.firstBlock()));
    EXPECT_FALSE(laidOut(document.lastBlock()));
    // The window shows it at once; the layout's timer does the rest, step by step, in the loop.
    QApplication::processEvents();
    EXPECT_FALSE(laidOut(document.lastBlock()));
    for (int round = 0; round < 100000 && !laidOut(document.lastBlock()); ++round)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(laidOut(document.lastBlock()));
    const qreal height = document.documentLayout()->documentSize().height();
    EXPECT_GT(height, document.blockCount());
    EXPECT_LT(heightInTheLoad, height / 100)
        << "laid out in the load: " << heightInTheLoad << " of " << height;
}

// Processor time of a load into a shown window and of showing its start, the least of a few runs.
double openSeconds(const std::string& rtf, int runs) {
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<RichEditWindow> window = shownWindow();
        const std::clock_t start = std::clock();
        streamInString(*window, SF_RTF, rtf);
        QApplication::processEvents();
        best = std::min(best, double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return std::max(best, 1e-4);
}

TEST(EngineOpen, TimePerMegabyteStaysFlatFrom4To32MB) {
    const struct {
        int megabytes;
        int runs;
    } series[] = {{4, 3}, {8, 2}, {16, 2}, {32, 1}};
    double perMegabyteAt4 = 0;
    for (const auto& step : series) {
        const double perMegabyte =
            openSeconds(wordProcessorRtf(std::size_t(step.megabytes) << 20), step.runs) / step.megabytes;
        if (step.megabytes == 4) {
            perMegabyteAt4 = perMegabyte;
            continue;
        }
        // A steady cost stays near 1 (the target is 2, which BM_EditorOpen32MB follows; a busy machine
        // running other tests beside this one needs the room up to 3); laying the whole document out
        // in the load grows it with the document's height.
        EXPECT_LT(perMegabyte / perMegabyteAt4, 3.0)
            << step.megabytes << " MB: " << perMegabyte << " s per MB, at 4 MB " << perMegabyteAt4;
    }
}

} // namespace
} // namespace enginetest
