// Printing a control's text on the PDF printer, read back with poppler: job names and file names,
// every line once and in order across pages, margins and colours as set, the document and the
// screen left as they were, and failures that say why and leave no file.
#include "richtext/host_types.h"
#include "richtext/page_layout.h"
#include "richtext/print_job.h"
#include "tests/richtext/richtext_test_support.h"
#include "tests/support/printed_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPrinter>

#include <cerrno>
#include <regex>

#include <sys/stat.h>

using namespace richtexttest;
using richtext::kNotGiven;
using richtext::kTwips;
namespace fs = std::filesystem;

namespace {

// Fails at set-up when poppler is missing, since every test reads its printed PDF back with it;
// folder gives the PDF printer's output places.
class PrintTest : public RichTextTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::popplerInstalled())
            << "poppler-utils is missing (scripts/setup.sh installs it)";
        RichTextTest::SetUp();
    }

    // Writes the RTF to a file under the folder root and loads it through the control, asserting
    // that something was read.
    void load(const std::string& rtfText) {
        const fs::path file = folder.root() / "document.rtf";
        testsupport::writeFile(file, rtfText);
        ASSERT_GT(rtf->LoadFile(file.c_str()), 0);
    }
    fs::path documents(const std::string& name) const { return folder.documents() / name; }
    // The text of every page, in order.
    static std::string allText(const fs::path& pdf) {
        std::string text;
        for (int page = 1, pages = testsupport::pdfPageCount(pdf); page <= pages; ++page)
            text += testsupport::pdfPageText(pdf, page);
        return text;
    }
    richtext::IPageLayout& pageLayout() { return *edit->GetPageLayout(); }

    testsupport::PdfPrinterFolder folder;
};

// Numbered lines, each its own paragraph.
std::string numberedLines(int count) {
    // Arial at 12 points, one paragraph per line, numbered with four zero-padded digits, so the
    // regex in the page test can read the numbers back and compare their order.
    std::string rtfText = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    char line[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(line, sizeof line, "Line %04d of the text\\par ", i);
        rtfText += line;
    }
    return rtfText + "}";
}

// How many pixels of the image are near the colour.
int pixelsNear(const QImage& image, QColor colour, int tolerance = 70) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when every channel differs by less than the tolerance. With the
            // default 70 and pure red, red must be above 185 and green and blue below 70.
            if (std::abs(c.red() - colour.red()) < tolerance &&
                std::abs(c.green() - colour.green()) < tolerance &&
                std::abs(c.blue() - colour.blue()) < tolerance)
                ++count;
        }
    return count;
}

// The leftmost column and the top row with ink on them; -1 for a blank page.
QPoint firstInk(const QImage& image) {
    // Ink is any pixel with a grey value under 128. top is the first inked row met scanning down;
    // left is the smallest inked column over the whole page.
    int left = -1, top = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (left < 0 || x < left) left = x;
                if (top < 0) top = y;
            }
    return {left, top};
}

std::string pngPictureRtf(int widthTwips, int heightTwips) {
    // A solid blue 40 by 120 pixel PNG, hex-encoded into a picture group. picwgoal and pichgoal
    // give its printed size in twips, apart from its pixel size.
    QImage picture(40, 120, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return "{\\pict\\pngblip\\picw40\\pich120\\picwgoal" + std::to_string(widthTwips) + "\\pichgoal" +
           std::to_string(heightTwips) + " " + png.toHex().toStdString() + "}";
}

} // namespace

// With nothing to print, Print answers 13 and no PDF is written.
TEST_F(PrintTest, AnEmptyDocumentStartsNoJob) {
    EXPECT_EQ(rtf->Print("Nothing", false, 0), 13);
    EXPECT_TRUE(folder.pdfs().empty());
}

// Each row gives the job name, the default-name flag, and the expected title and file. An empty or
// blank name, or the flag, gives JOB_CWDEFAULT, and trailing blanks are trimmed. Slashes become
// underscores in the file name only, ".." alone becomes print.pdf, and a newline becomes a space
// in both.
TEST_F(PrintTest, TheJobNameIsTheTitleAndASafeFileName) {
    load("{\\rtf1 Some text\\par}");
    struct Row {
        std::string jobName;
        bool useDefaultName;
        std::string title;
        std::string file;
    } rows[] = {
        {"Quarterly report", false, "Quarterly report", "Quarterly report.pdf"},
        {"", false, "JOB_CWDEFAULT", "JOB_CWDEFAULT.pdf"},
        {"Ignored", true, "JOB_CWDEFAULT", "JOB_CWDEFAULT.pdf"},
        {"CW RFT Document" + std::string(35, ' '), false, "CW RFT Document", "CW RFT Document.pdf"},
        {std::string(50, ' '), false, "JOB_CWDEFAULT", "JOB_CWDEFAULT.pdf"},
        {"a/b/../c", false, "a/b/../c", "a_b_.._c.pdf"},
        {"..", false, "..", "print.pdf"},
        {"two\nlines", false, "two lines", "two lines.pdf"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         false,
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr\xC3\xB6\xC3\x9F"
         "e.pdf"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.jobName);
        ASSERT_EQ(rtf->Print(r.jobName, r.useDefaultName, 0), 0);
        ASSERT_EQ(folder.pdfs(), std::vector<std::string>{r.file});
        EXPECT_EQ(testsupport::pdfInfo(documents(r.file), "Title"), r.title);
        // Removing each file leaves the folder empty for the next row, so its name gets no added
        // number.
        fs::remove(documents(r.file));
    }

    // 300 two-byte letters: the file name is cut to the limit between letters, the title keeps all.
    std::string longName;
    for (int i = 0; i < 300; ++i)
        longName += "\xC3\xA9";
    // 300 two-byte letters are 600 bytes. The file name is cut at 250 bytes, 125 whole letters,
    // and with ".pdf" stays within 255 bytes.
    ASSERT_EQ(rtf->Print(longName, false, 0), 0);
    const std::vector<std::string> files = folder.pdfs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_LE(files[0].size(), 255u);
    EXPECT_EQ(files[0], longName.substr(0, 250) + ".pdf");
    EXPECT_EQ(testsupport::pdfInfo(documents(files[0]), "Title"), longName);
}

// The existing Letter.pdf is kept as it was; each new job takes the next free numbered name, (2)
// and then (3).
TEST_F(PrintTest, AnExistingPdfIsNeverWrittenOver) {
    load("{\\rtf1 Some text\\par}");
    testsupport::writeFile(documents("Letter.pdf"), "someone's own file");
    ASSERT_EQ(rtf->Print("Letter", false, 0), 0);
    ASSERT_EQ(rtf->Print("Letter", false, 0), 0);
    EXPECT_EQ(folder.pdfs(), (std::vector<std::string>{"Letter (2).pdf", "Letter (3).pdf", "Letter.pdf"}));
    EXPECT_EQ(testsupport::readFile(documents("Letter.pdf")), "someone's own file");
    EXPECT_EQ(testsupport::pdfPageCount(documents("Letter (3).pdf")), 1);
}

TEST_F(PrintTest, EveryLinePrintsOnceAndInOrderAcrossPages) {
    constexpr int kLines = 400;
    load(numberedLines(kLines));
    ASSERT_EQ(rtf->Print("Long", false, 0), 0);
    const fs::path pdf = documents("Long.pdf");
    const int pages = testsupport::pdfPageCount(pdf);
    EXPECT_GE(pages, 5);
    std::vector<int> seen;
    // The numbers are gathered page by page. 400 lines must fill at least five pages, none blank,
    // and read back exactly 1 to 400 in order, so no line is lost or repeated at a page break.
    for (int page = 1; page <= pages; ++page) {
        const std::string text = testsupport::pdfPageText(pdf, page);
        const std::regex line("Line (\\d{4}) of the text");
        int onPage = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator();
             ++it) {
            seen.push_back(std::stoi((*it)[1]));
            ++onPage;
        }
        EXPECT_GT(onPage, 0) << "page " << page << " is blank";
    }
    ASSERT_EQ(int(seen.size()), kLines);
    for (int i = 0; i < kLines; ++i)
        ASSERT_EQ(seen[i], i + 1);
}

TEST_F(PrintTest, PrintingLeavesTheModifiedFlagAndTheScreenAsTheyWere) {
    load(numberedLines(60));
    const int lines = edit->LineCount();
    edit->GetSelection()->Set(0, 0);
    // For both values of the flag, printing must not change it, nor the line count, the first
    // visible line or wrap mode 1.
    for (bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        edit->SetModified(modified);
        const int firstVisible = edit->FirstVisibleLine();
        ASSERT_EQ(rtf->Print("Flag", false, 0), 0);
        EXPECT_EQ(edit->IsModified(), modified);
        EXPECT_EQ(edit->LineCount(), lines);
        EXPECT_EQ(edit->FirstVisibleLine(), firstVisible);
        EXPECT_EQ(edit->GetWrapMode(), 1);
    }
    // Wrapping to a width stays as it was too.
    edit->SetWrapWidth(1000, kTwips);
    // Wrapped at 1000 twips the text has more lines than at the window's width; printing must not
    // lay the screen out again for the page.
    edit->SetWrapMode(2);
    const int narrowLines = edit->LineCount();
    EXPECT_GT(narrowLines, lines);
    ASSERT_EQ(rtf->Print("Narrow", false, 0), 0);
    EXPECT_EQ(edit->LineCount(), narrowLines);
}

TEST_F(PrintTest, OnlyTheLeftMarginSetPrintsWithItAndTheDevicesOthers) {
    load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs32 MMMM margin test\\par}");
    const QMarginsF device = platform::currentPrinter().pageLayout().margins(QPageLayout::Point);
    const QRectF paper = platform::currentPrinter().pageLayout().fullRect(QPageLayout::Point);

    ASSERT_EQ(rtf->Print("Device", false, 0), 0);
    const QImage plain = testsupport::pdfPageImage(documents("Device.pdf"), 1);
    ASSERT_FALSE(plain.isNull());
    // The page image is as wide in pixels as the paper is in points, within 1, so pixel positions
    // below compare directly with points.
    EXPECT_NEAR(plain.width(), paper.width(), 1.0);
    const QPoint plainInk = firstInk(plain);
    // With no margin set, ink starts at the device's left margin, within 4 pixels, and not above
    // its top.
    EXPECT_NEAR(plainInk.x(), device.left(), 4);
    EXPECT_GE(plainInk.y(), device.top() - 1);

    // Two inches on the left (144 points at 72 dots an inch); the top is still the device's.
    pageLayout().SetMargins(2880, kNotGiven, kNotGiven, kNotGiven, kTwips);
    ASSERT_EQ(rtf->Print("Left", false, 0), 0);
    const QImage left = testsupport::pdfPageImage(documents("Left.pdf"), 1);
    const QPoint leftInk = firstInk(left);
    EXPECT_NEAR(leftInk.x(), 144, 4);
    EXPECT_EQ(leftInk.y(), plainInk.y());
}

// The red bold word and the yellow highlight must show as coloured pixels, over 40 near red and
// over 200 near yellow at the tighter tolerance 40. The words must also read back as one run.
TEST_F(PrintTest, ColoursAndHighlightPrintAsTheScreenShowsThem) {
    load(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"
        "\\f0\\fs48 plain {\\cf1\\b RED WORD} and {\\highlight2 marked}\\par}");
    ASSERT_EQ(rtf->Print("Colours", false, 0), 0);
    const QImage page = testsupport::pdfPageImage(documents("Colours.pdf"), 1);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(pixelsNear(page, QColor(255, 0, 0)), 40);
    EXPECT_GT(pixelsNear(page, QColor(255, 255, 0), 40), 200);
    EXPECT_NE(allText(documents("Colours.pdf")).find("plain RED WORD and marked"), std::string::npos);
}

// The table cells, the bullet item and the picture all print, with the item before the closing
// paragraph. The picture is 1440 twips, one inch, about 72 by 72 pixels of blue on the page image,
// well over 1000.
TEST_F(PrintTest, TablesListsAndPicturesPrint) {
    load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Before the table\\par"
         "\\trowd\\cellx3000\\cellx6000 Cell one\\cell Cell two\\cell\\row"
         "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi-360\\li720 Listed "
         "item\\par\\pard " +
         pngPictureRtf(1440, 1440) + "\\par After everything\\par}");
    ASSERT_EQ(rtf->Print("Mixed", false, 0), 0);
    const std::string text = allText(documents("Mixed.pdf"));
    for (const char* expected :
         {"Before the table", "Cell one", "Cell two", "Listed item", "After everything"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_LT(text.find("Listed item"), text.find("After everything")) << text;
    const QImage page = testsupport::pdfPageImage(documents("Mixed.pdf"), 1);
    EXPECT_GT(pixelsNear(page, QColor(0, 0, 200), 60), 1000); // the picture, an inch square
}

// A table keeps its place among the paragraphs around it, its cells side by side.
TEST_F(PrintTest, ATableKeepsItsPlaceAmongTheParagraphs) {
    load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Before the table\\par"
         "\\trowd\\cellx3000\\cellx6000 Cell one\\cell Cell two\\cell\\row"
         "\\pard After the table\\par}");
    ASSERT_EQ(rtf->Print("Table", false, 0), 0);
    const std::string text = allText(documents("Table.pdf"));
    EXPECT_LT(text.find("Before the table"), text.find("Cell one")) << text;
    EXPECT_LT(text.find("Cell two"), text.find("After the table")) << text;
}

TEST_F(PrintTest, WhatIsTallerThanThePageStandsAloneAndPrintingMovesOn) {
    // A page six inches wide and two high without margins; a picture three inches tall and a line of 140
    // points (taller than the page with its spacing).
    pageLayout().SetPageSize(8640, 2880, kTwips);
    pageLayout().SetMargins(0, 0, 0, 0, kTwips);
    load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 First words\\par " + pngPictureRtf(1440, 4320) +
         "\\par {\\fs280 BIG}\\par Last words\\par}");
    ASSERT_EQ(rtf->Print("Tall", false, 0), 0);
    const fs::path pdf = documents("Tall.pdf");
    const int pages = testsupport::pdfPageCount(pdf);
    // Each over-tall item goes on a page of its own, so the job ends within 3 to 5 pages, with the
    // text in its order.
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 5);
    const std::string text = allText(pdf);
    const std::size_t first = text.find("First words"), big = text.find("BIG"),
                      last = text.find("Last words");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(big, std::string::npos) << text;
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(first, big);
    EXPECT_LT(big, last);
    // Searching again from just past the first match finds no second "Last words", so nothing was
    // printed twice.
    EXPECT_EQ(text.find("Last words", last + 1), std::string::npos);
}

TEST_F(PrintTest, TheScreenAsDeviceLaysOutForTheScreenAndPrintsAllTheSame) {
    load(numberedLines(10));
    // Device 1 lays out for the screen instead of the printer; the last line must still reach the
    // PDF.
    ASSERT_EQ(rtf->Print("Screen", false, 1), 0);
    EXPECT_NE(allText(documents("Screen.pdf")).find("Line 0010 of the text"), std::string::npos);
}

// On a 12240-twip wide page, 7000 twips on each side leave -1760 twips of width. Print answers
// kNoRoomOnPage before creating any file, and the document stays unmodified.
TEST_F(PrintTest, MarginsThatLeaveNoRoomStartNoJob) {
    load("{\\rtf1 Some text\\par}");
    pageLayout().SetPageSize(12240, 15840, kTwips);
    pageLayout().SetMargins(7000, 0, 7000, 0, kTwips);
    EXPECT_EQ(rtf->Print("Squeezed", false, 0), richtext::kNoRoomOnPage);
    EXPECT_TRUE(folder.pdfs().empty());
    EXPECT_FALSE(edit->IsModified());
}

// A chosen print-to-file name receives the PDF instead of the documents folder. The title still
// comes from the job name, and the name stays set after the job.
TEST_F(PrintTest, TheChosenPrintToFileNameIsWhereTheJobGoes) {
    load("{\\rtf1 Some text\\par}");
    const fs::path chosen = folder.root() / "chosen.pdf";
    platform::setPrintToFileName(chosen.string());
    ASSERT_EQ(rtf->Print("Named job", false, 0), 0);
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_TRUE(folder.pdfs().empty());
    EXPECT_EQ(testsupport::pdfInfo(chosen, "Title"), "Named job");
    EXPECT_EQ(platform::printToFileName(), chosen.string());
}

TEST_F(PrintTest, AJobThatCannotStartSaysWhyAndLeavesNoFile) {
    load("{\\rtf1 Some text\\par}");
    {
        ::chmod(folder.documents().c_str(), 0555);
        testsupport::AsNobody nobody;
        EXPECT_EQ(rtf->Print("Locked out", false, 0), EACCES);
    }
    ::chmod(folder.documents().c_str(), 0755);
    EXPECT_TRUE(folder.pdfs().empty());

    const fs::path nowhere = folder.root() / "no-such-folder" / "out.pdf";
    platform::setPrintToFileName(nowhere.string());
    // A target inside a missing folder gives a result that is neither success nor the
    // empty-document 13, leaves no file, and does not mark the document modified.
    const int result = rtf->Print("Nowhere", false, 0);
    EXPECT_NE(result, 0);
    EXPECT_NE(result, 13);
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_FALSE(edit->IsModified());
}
