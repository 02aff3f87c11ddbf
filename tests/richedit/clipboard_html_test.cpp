// The clipboard other programs use: HTML copied out and pasted in (after RTF, before plain text),
// hostile HTML read as text only at a cost in proportion to its size, a picture copied out as PNG,
// and files dropped on the text going in as objects.
#include "richedit/html_import.h"
#include "tests/richedit/engine_fixture.h"

#include "base/clipboard_formats.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

using namespace enginetest;

namespace {

// Qt's clipboard takes ownership of the QMimeData, so it is allocated and handed over, not deleted
// here.
void putOnClipboard(std::initializer_list<std::pair<const char*, QByteArray>> items) {
    auto* mime = new QMimeData;
    for (const auto& [type, data] : items)
        mime->setData(QString::fromLatin1(type), data);
    QApplication::clipboard()->setMimeData(mime);
}

// Encodes a solid red image as PNG in memory through a QBuffer.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Imports HTML as if pasted at a place with default character and paragraph formats.
rtf::Document htmlOf(std::string_view html) {
    return htmlModel(html, rtf::CharFormat(), rtf::ParaFormat());
}

// Returns the first run whose text contains the substring, or nullptr. Callers that dereference
// the result without a check rely on the text being there.
const rtf::Run* runWith(const rtf::Document& model, std::string_view text) {
    for (const rtf::Paragraph& p : model.paragraphs)
        for (const rtf::Run& r : p.runs)
            if (r.text.find(text) != std::string::npos) return &r;
    return nullptr;
}

class ClipboardHtmlTest : public EngineTest {
protected:
    // Clearing the clipboard keeps one test's mime data from reaching the next.
    void TearDown() override { QApplication::clipboard()->clear(); }
    std::string text() const { return w->getTextRange(0, -1); }
};

} // namespace

TEST_F(ClipboardHtmlTest, CopyOffersHtmlBesideRtfAndPlainText) {
    // In RTF "&" and "<angle>" are plain text; the HTML copy must escape them.
    loadRtf(R"({\rtf1\ansi {\b Bold} and {\i italic} & <angle>})");
    w->setSel(0, -1);
    w->copy();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasHtml());
    const QString html = mime->html();
    // Bold may come out either as CSS weight or as a b element; either is accepted.
    EXPECT_TRUE(html.contains("font-weight:700") || html.contains("<b>")) << html.toStdString();
    EXPECT_TRUE(html.contains("&amp;") && html.contains("&lt;angle&gt;")) << html.toStdString();
    EXPECT_TRUE(mime->hasFormat(base::kMimeRtf));
    EXPECT_EQ(mime->text(), "Bold and italic & <angle>");
    // What goes out comes back in with its formatting, when HTML is all there is.
    const QByteArray copied = mime->data(base::kMimeHtml);
    putOnClipboard({{base::kMimeHtml, copied}, {base::kMimePlainTextBare, "plain"}});
    loadText("");
    w->paste();
    EXPECT_EQ(text(), "Bold and italic & <angle>");
    CharFormat2 format;
    // Position 1 to 2 lies inside "Bold".
    w->setSel(1, 2);
    w->getCharFormat(SCF_SELECTION, format);
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    // "Bold and " is nine characters, so 10 to 11 lies inside "italic".
    w->setSel(10, 11);
    w->getCharFormat(SCF_SELECTION, format);
    EXPECT_TRUE(format.dwEffects & CFE_ITALIC);
    EXPECT_FALSE(format.dwEffects & CFE_BOLD);
}

TEST_F(ClipboardHtmlTest, PasteTakesRtfBeforeHtmlAndHtmlBeforePlainText) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QByteArray>> offer;
        const char* pasted;
    };
    const Case cases[] = {
        {"rtf, html and text",
         {{base::kMimeRtf, R"({\rtf1 from rtf})"},
          {base::kMimeHtml, "<p>from html</p>"},
          {base::kMimePlainTextBare, "from text"}},
         "from rtf"},
        {"html and text",
         {{base::kMimeHtml, "<p>from html</p>"}, {base::kMimePlainTextBare, "from text"}},
         "from html"},
        {"text only", {{base::kMimePlainTextBare, "from text"}}, "from text"},
    };
    for (const Case& c : cases) {
        // Every case reloads an empty text and replaces the clipboard, so each paste sees only its
        // own offer.
        SCOPED_TRACE(c.name);
        auto* mime = new QMimeData;
        for (const auto& [type, data] : c.offer)
            mime->setData(QString::fromLatin1(type), data);
        QApplication::clipboard()->setMimeData(mime);
        loadText("");
        // Format 0 asks whether any offered format can be pasted.
        EXPECT_TRUE(w->canPaste(0));
        w->paste();
        EXPECT_EQ(text(), c.pasted);
    }
    // The registered HTML format id maps to text/html.
    const std::uint32_t html = registerClipboardFormat(base::kFormatHtml);
    EXPECT_EQ(base::clipboardMimeType(html), "text/html");
    // At this point the clipboard still holds the last case's plain text only, so HTML cannot be
    // pasted yet.
    EXPECT_FALSE(w->canPaste(html));
    putOnClipboard({{base::kMimeHtml, "<i>x</i>"}});
    EXPECT_TRUE(w->canPaste(html));
    // A read-only window takes nothing.
    loadText("");
    // With the window read-only, the paste must leave the text empty.
    w->setReadOnly(true);
    w->paste();
    EXPECT_EQ(text(), "");
}

TEST(HtmlModel, TextAndBasicFormattingOnly) {
    struct Case {
        const char* name;
        const char* html;
        const char* text; // paragraphs joined by "\r"
    };
    const Case cases[] = {
        {"paragraphs and breaks", "<p>one</p><p>two<br>three</p>", "one\rtwo\rthree"},
        {"white space collapses", "  a \n\t b  <b> c </b> ", "a b c"},
        {"entities", "&lt;&amp;&gt; &#65;&#x42; &nbsp;&copy;", "<&> AB \xC2\xA0\xC2\xA9"},
        {"an unknown or broken entity stays text", "&bogus; & &#xZZ; &#", "&bogus; & &#xZZ; &#"},
        {"scripts and styles never show", "a<script>alert('x')</script>b<style>p{}</style>c", "abc"},
        {"a script left open hides the rest", "a<script>document.write('b')", "a"},
        {"comments", "a<!-- b -->c<!-- d", "ac"},
        {"head and title", "<html><head><title>T</title><meta charset=utf-8></head><body>x</body></html>",
         "x"},
        {"a tag left open", "a<b class=\"x>y", "a"},
        {"attributes with > in quotes", "<a href='x>y'>link</a>", "link"},
        {"a lone <", "1 < 2", "1 < 2"},
        {"list items and cells", "<ul><li>a</li><li>b</li></ul><table><tr><td>1</td><td>2</td></tr></table>",
         "\xE2\x80\xA2\ta\r\xE2\x80\xA2\tb\r1\t2"},
        {"preformatted text keeps its lines", "<pre>a  b\nc</pre>", "a  b\rc"},
        {"the object mark and controls never pass",
         "a\xEF\xBF\xBC\x01"
         "b&#0;&#xFFFC;&#xD800;",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"images are left out", "a<img src=\"file:///dev/zero\">b", "ab"},
    };
    // plainText joins paragraphs with "\r", which is how the expected strings mark paragraph ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(htmlOf(c.html).plainText(), c.text);
    }
}

TEST(HtmlModel, FormattingNestsAndClosesWithItsElement) {
    // Each text is unique, so runWith finds the run formatted by that element alone.
    const rtf::Document model =
        htmlOf("<b>bold <i>both</i></b> <u>under</u><s>gone</s>x<sup>up</sup><h1>Head</h1><code>mono</code>");
    ASSERT_NE(runWith(model, "bold"), nullptr);
    EXPECT_TRUE(runWith(model, "bold")->format.bold());
    EXPECT_FALSE(runWith(model, "bold")->format.italic);
    EXPECT_TRUE(runWith(model, "both")->format.bold());
    EXPECT_TRUE(runWith(model, "both")->format.italic);
    EXPECT_EQ(runWith(model, "under")->format.underline, rtf::Underline::Single);
    EXPECT_FALSE(runWith(model, "under")->format.bold());
    EXPECT_TRUE(runWith(model, "gone")->format.strikeout);
    EXPECT_EQ(runWith(model, "up")->format.vertical, rtf::VerticalPosition::Superscript);
    EXPECT_TRUE(runWith(model, "Head")->format.bold());
    // A first-level heading is expected bold at 480 twips, that is 24 points.
    EXPECT_EQ(runWith(model, "Head")->format.sizeTwips, 480);
    EXPECT_EQ(runWith(model, "mono")->format.face, "Courier New");
    // A close without an open changes nothing; an element left open ends at the text's end.
    const rtf::Document stray = htmlOf("</b>plain<i>open");
    EXPECT_FALSE(runWith(stray, "plain")->format.italic);
    EXPECT_TRUE(runWith(stray, "open")->format.italic);
}

TEST(HtmlModel, CostGrowsWithTheSizeOfHostileHtml) {
    // Shapes that make a careless reader quadratic: formatting never closed, closes with nothing
    // open, scripts without an end, tags that never end.
    const std::string shapes[] = {"<b><i>x", "</b></i>y", "<script>", "<p class=\"", "&#x1;&amp", "<!--"};
    for (const std::string& shape : shapes) {
        SCOPED_TRACE(shape);
        // Repeats the shape plus "text " until the HTML reaches the byte count. It keeps the best
        // of five timings, since noise only adds time.
        auto timeFor = [&](std::size_t bytes) {
            std::string html;
            while (html.size() < bytes)
                html += shape + "text ";
            qint64 best = -1;
            for (int run = 0; run < 5; ++run) {
                QElapsedTimer timer;
                timer.start();
                const rtf::Document model = htmlOf(html);
                const qint64 ns = timer.nsecsElapsed();
                if (best < 0 || ns < best) best = ns;
                // A loose sanity bound: the reader must not make more paragraphs than there are
                // bytes.
                EXPECT_LE(model.paragraphs.size(), html.size());
            }
            // Keeps the result at least 1 ns, so a measured zero cannot reach the ratio's divisor.
            return std::max<qint64>(best, 1);
        };
        // The smaller time has a floor of a few milliseconds: below it a busy machine's noise, not
        // the reader, makes the ratio. A quadratic path takes 64 times as long for 8 times the HTML.
        const qint64 small = std::max<qint64>(timeFor(1'000'000), 5'000'000);
        const qint64 large = timeFor(8'000'000);
        // Linear cost gives about 8x; the bound of 24x leaves threefold slack while a quadratic
        // 64x still fails.
        EXPECT_LT(large, small * 24) << "8x the HTML took " << double(large) / double(small) << "x the time";
    }
}

TEST_F(ClipboardHtmlTest, TwentyMegabytesOfHtmlPasteAsText) {
    // Mostly markup, as a page copied whole is: styles, scripts, attributes, comments.
    const std::string unit = "<div class=\"card\" style=\"font-weight:400; margin:0 auto\" data-id=\"" +
                             std::string(300, 'x') + "\"><!-- " + std::string(200, '-') +
                             " --><p>Some <b>bold</b> text<script>x(\"" + std::string(400, 'y') +
                             "\")</script></p></div>\n";
    // A long style in the head comes before any body text and must add nothing to the pasted text.
    std::string html = "<html><head><style>" + std::string(1000, ' ') + "</style></head><body>";
    // Units are appended until the HTML reaches 20 MiB.
    while (html.size() < 20u * 1024 * 1024)
        html += unit;
    putOnClipboard({{base::kMimeHtml, QByteArray::fromStdString(html)}});
    loadText("");
    w->paste();
    // The pasted text must begin with the first paragraph's words, so the div, its attributes and
    // the comment added no text ahead of them.
    const std::string pasted = w->getTextRange(0, 40);
    EXPECT_EQ(pasted.substr(0, 14), "Some bold text");
    // Script content and attribute values must never reach the text.
    EXPECT_EQ(text().find("x("), std::string::npos);
    EXPECT_EQ(text().find("card"), std::string::npos);
}

TEST_F(ClipboardHtmlTest, ACopiedPictureOffersPng) {
    rtf::EmbeddedObject object;
    object.isPicture = true;
    object.picture.kind = rtf::PictureKind::Png;
    const QByteArray png = pngBytes(4, 3);
    object.picture.bytes.assign(png.begin(), png.end());
    // The window starts empty, so the object becomes the single character at 0.
    ASSERT_TRUE(w->getOleInterface()->insertObject(object));
    w->setSel(0, 1);
    w->copy();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasFormat(base::kMimePng));
    QImage image;
    // The offered PNG must decode back to the original 4 x 3 size.
    ASSERT_TRUE(image.loadFromData(mime->data(base::kMimePng), "PNG"));
    EXPECT_EQ(image.size(), QSize(4, 3));
    // Text is no picture.
    loadText("words");
    w->setSel(0, -1);
    w->copy();
    // Copying text only must not leave PNG data on the clipboard from the picture copied before.
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(base::kMimePng));
}

TEST_F(ClipboardHtmlTest, DroppedFilesGoInAsObjectsAndPicturesAsPictures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the file's path. It uses EXPECT rather than ASSERT because the lambda returns a
    // value.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    const QString picture = write("red.png", pngBytes(5, 5));
    const QString notes = write("notes.txt", "some notes\n");
    const QString empty = write("empty.bin", "");
    const QString locked = write("locked.txt", "secret");
    // Empty permissions remove all access to the file.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const QString broken = dir.filePath("broken-link");
    // A link to a file that does not exist.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), broken));

    struct Case {
        const char* name;
        QString file;
        bool inserted;
        // A nullptr class belongs only to cases that insert nothing; those rows skip the class
        // check, so it is never read.
        const char* objectClass; // "" for a picture
    };
    // When running as root the open succeeds anyway, so the expected outcome follows what this
    // machine allows.
    const bool lockedReadable = QFile(locked).open(QIODevice::ReadOnly); // root reads anything
    const Case cases[] = {
        {"a picture", picture, true, ""},
        {"a text file", notes, true, "text/plain"},
        {"an empty file", empty, true, "application/x-zerosize"},
        {"a directory", dir.path(), false, nullptr},
        {"a broken link", broken, false, nullptr},
        {"a file without read permission", locked, lockedReadable, "text/plain"},
        {"a device", QStringLiteral("/dev/zero"), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from "ab" with the caret between the two letters.
        loadText("ab");
        w->setSel(1, 1);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(c.file)});
        QPoint at;
        w->posFromChar(1, &at);
        // The nudge moves the drop point off the character's edge and into the line.
        at += QPoint(1, 3);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->viewport(), &enter);
        // The drag must be accepted even for files that end up inserting nothing.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->viewport(), &drop);
        EXPECT_EQ(w->getOleInterface()->getObjectCount(), c.inserted ? 1 : 0);
        // "ab" is two bytes, and an inserted object adds U+FFFC, three more.
        EXPECT_EQ(text().size(), c.inserted ? 5u : 2u); // U+FFFC is three bytes
        if (!c.inserted) continue;
        ObjectInfo info;
        ASSERT_TRUE(w->getOleInterface()->getObject(0, info));
        // A picture is expected exactly when the case names no class.
        EXPECT_EQ(info.isPicture, *c.objectClass == '\0');
        if (*c.objectClass) {
            EXPECT_EQ(info.objectClass, c.objectClass);
        }
        // One undo takes the drop back.
        EXPECT_TRUE(w->undo());
        EXPECT_EQ(text(), "ab");
    }
}

TEST(HtmlModel, InlineStylesFormatAsElementsDo) {
    const rtf::Document model =
        htmlOf("<span style=\"font-weight:700\">heavy <span>still</span> on</span> "
               "<span style='font-style: italic; text-decoration: underline'>slanted</span>"
               "<p style=\"margin:0\">para</p><span style=font-weight:bold>bare</span>");
    // Bold from the outer span's style must reach text inside a span that has no style of its own.
    EXPECT_TRUE(runWith(model, "heavy")->format.bold());
    EXPECT_TRUE(runWith(model, "still")->format.bold());
    // The inner span closed itself, not the bold one around it.
    EXPECT_TRUE(runWith(model, " on")->format.bold());
    EXPECT_TRUE(runWith(model, "slanted")->format.italic);
    EXPECT_EQ(runWith(model, "slanted")->format.underline, rtf::Underline::Single);
    EXPECT_FALSE(runWith(model, "slanted")->format.bold());
    // A paragraph style with only a margin must not make its text bold.
    EXPECT_FALSE(runWith(model, "para")->format.bold());
    // An unquoted style attribute must work as a quoted one does.
    EXPECT_TRUE(runWith(model, "bare")->format.bold());
}

// What an office program or a browser copies: colours as attributes and styles, and text that is
// plain where the HTML says nothing, whatever the place it is pasted at has (bold here); the
// place's face and size stay.
TEST(HtmlModel, ColoursShowAndTextStartsPlainInTheFaceOfThePlace) {
    // The paste place is bold, italic, Courier New at 400 twips. Plain text is expected to lose
    // the bold and italic but keep the face and size.
    rtf::CharFormat place;
    place.weight = 700;
    place.italic = true;
    place.face = "Courier New";
    place.sizeTwips = 400;
    const rtf::Document model = htmlModel(
        "plain <font color=\"#ff0000\">red</font> <span style=\"color: rgb(0, 0, 255)\">blue</span> "
        "<span style='color:#0f0'>lime</span> <span style=\"color:GREEN\">green</span> "
        "<span style=\"background-color:yellow\">marked</span> <font color=\"nonsense\">auto</font>",
        place, rtf::ParaFormat());
    const rtf::Run* plain = runWith(model, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->format.bold());
    EXPECT_FALSE(plain->format.italic);
    EXPECT_EQ(plain->format.face, "Courier New");
    EXPECT_EQ(plain->format.sizeTwips, 400);
    // With no colour in the HTML, the text keeps the automatic colour.
    EXPECT_TRUE(plain->format.autoTextColor);
    struct Case {
        const char* text;
        rtf::ColorRef color;
    } cases[] = {{"red", rtf::makeColor(255, 0, 0)},
                 {"blue", rtf::makeColor(0, 0, 255)},
                 {"lime", rtf::makeColor(0, 255, 0)},
                 {"green", rtf::makeColor(0, 128, 0)}};
    for (const Case& c : cases) {
        const rtf::Run* run = runWith(model, c.text);
        ASSERT_NE(run, nullptr) << c.text;
        EXPECT_FALSE(run->format.autoTextColor) << c.text;
        EXPECT_EQ(run->format.textColor, c.color) << c.text;
    }
    EXPECT_FALSE(runWith(model, "marked")->format.autoBackColor);
    EXPECT_EQ(runWith(model, "marked")->format.backColor, rtf::makeColor(255, 255, 0));
    // A colour that cannot be parsed leaves the text colour automatic.
    EXPECT_TRUE(runWith(model, "auto")->format.autoTextColor);
}
