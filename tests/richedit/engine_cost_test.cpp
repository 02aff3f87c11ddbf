// Reading costs a bounded multiple of the input, whatever it holds: for each shape of input that once
// cost far more than its size, the heap taken at the peak of a stream-in per input byte stays under
// a fixed bound, and the processor time per paragraph, format, result or picture stays the same when
// the input grows four times (a cost that grows with the square would grow sixteen times). Both are
// ratios of the input's own size, not timings against a clock.
#include "engine_fixture.h"

#include "richedit/document_bridge.h"
#include "richedit/format_properties.h"
#include "richedit/object_handler.h"
#include "richedit/shown_family.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <algorithm>
#include <array>

#include <malloc.h>

#include <ctime>
#include <functional>

namespace enginetest {
namespace {

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct Shape {
    const char* name;
    std::uint32_t format;
    std::function<std::string(int)> make; // a document of n units
    double heapPerInputByte;              // the bound on the peak heap per input byte
};

std::string fieldResults(int n) {
    std::string s = "{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"https://example.com/" +
                    std::string(2048, 'a') + "\"}";
    for (int i = 0; i < n; ++i)
        s += "{\\fldrslt x}";
    return s + "}}";
}

std::string distinctTabStops(int n) {
    std::string s = "{\\rtf1\\ansi ";
    for (int i = 1; i <= n; ++i)
        s += "\\pard\\tx" + std::to_string(i) + " x\\par\r\n";
    return s + "}";
}

std::string fontPerCharacter(int n) {
    std::string s = "{\\rtf1\\ansi{\\fonttbl";
    for (int i = 0; i < n; ++i)
        s += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
    s += "}";
    for (int i = 0; i < n; ++i)
        s += "\\f" + std::to_string(i) + " x";
    return s + "}";
}

std::string emptyParagraphs(int n) {
    std::string s = "{\\rtf1\\ansi ";
    for (int i = 0; i < n; ++i)
        s += "\\par";
    return s + "}";
}

std::string lineFeeds(int n) {
    return std::string(std::size_t(n), '\n');
}

// A 1 x 1 PNG, and a document of n of them, each its own object.
std::string smallPictures(int n) {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string picture = "{\\pict\\pngblip " + png.toHex().toStdString() + "}";
    std::string s = "{\\rtf1\\ansi ";
    for (int i = 0; i < n; ++i)
        s += picture;
    return s + "}";
}

// n lists of two levels, each with its override, and a paragraph in each, at either level.
std::string listPerParagraph(int n) {
    const std::string levels = R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}})"
                               R"({\listlevel\levelnfc4{\leveltext\'02\'01.;}})";
    std::string s = "{\\rtf1\\ansi{\\*\\listtable";
    for (int i = 1; i <= n; ++i)
        s += "{\\list" + levels + "\\listid" + std::to_string(i) + "}";
    s += "}{\\*\\listoverridetable";
    for (int i = 1; i <= n; ++i)
        s += "{\\listoverride\\listid" + std::to_string(i) + "\\ls" + std::to_string(i) + "}";
    s += "}";
    for (int i = 1; i <= n; ++i)
        s += "\\pard\\ls" + std::to_string(i) + "\\ilvl" + std::to_string(i % 2) + " x\\par\r\n";
    return s + "}";
}

// One bulleted list of n paragraphs.
std::string longBulletList(int n) {
    std::string s = R"({\rtf1\ansi{\*\pn\pnlvlblt{\pntxtb o}})";
    for (int i = 0; i < n; ++i)
        s += "x\\par ";
    return s + "}";
}

// One numbered list of a list table: Qt laid out every item again whenever one joined.
std::string longNumberedList(int n) {
    std::string s = R"({\rtf1\ansi{\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}\listid7}})"
                    R"({\*\listoverridetable{\listoverride\listid7\ls1}}\ls1 )";
    for (int i = 0; i < n; ++i)
        s += "x\\par ";
    return s + "}";
}

// Table rows of one, two and three cells in turn: rows of another width than the table's span cells.
std::string tableRows(int n) {
    std::string s = "{\\rtf1\\ansi ";
    for (int i = 0; i < n; ++i) {
        const int cells = 1 + i % 3;
        s += "\\trowd";
        for (int c = 1; c <= cells; ++c)
            s += "\\cellx" + std::to_string(c * 1000);
        s += "\\pard\\intbl";
        for (int c = 0; c < cells; ++c)
            s += " x\\cell";
        s += "\\row\r\n";
    }
    return s + "}";
}

// Rows of two cells in one table.
std::string tableCells(int n) {
    std::string s = "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\pard\\intbl ";
    for (int i = 0; i < n; ++i)
        s += "x\\cell y\\cell\\row\r\n";
    return s + "}";
}

// Rows of merged cells: a cell merged down the first column, two merged across beside it.
std::string mergedTableRows(int n) {
    std::string s =
        "{\\rtf1\\ansi\\trowd\\clvmgf\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\pard\\intbl "
        "x\\cell y\\cell\\cell\\row\r\n";
    for (int i = 1; i < n; ++i)
        s += "\\trowd\\clvmrg\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\cell y\\cell\\cell\\row\r\n";
    return s + "}";
}

// Streams the document in 16 KB pieces; the heap's growth at its peak (sampled between pieces and
// at the end) per input byte.
double peakHeapPerByte(const std::string& doc, std::uint32_t format) {
    auto window = std::make_unique<RichEditWindow>();
    window->exLimitText(-1);
    const std::size_t before = heapInUse();
    std::size_t peak = before;
    std::size_t pos = 0;
    EditStream s;
    s.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        peak = std::max(peak, heapInUse());
        const std::size_t n = std::min({std::size_t(size), std::size_t(16 << 10), doc.size() - pos});
        std::copy_n(doc.data() + pos, n, buffer);
        pos += n;
        *transferred = std::int32_t(n);
        return 0;
    };
    window->streamIn(format, s);
    peak = std::max(peak, heapInUse());
    return double(peak - before) / double(doc.size());
}

// The least processor time of a few runs of f.
double cpuSeconds(const std::function<void()>& f) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const std::clock_t start = std::clock();
        f();
        best = std::min(best, double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return std::max(best, 1e-4);
}

double streamInSeconds(const std::string& doc, std::uint32_t format) {
    RichEditWindow window;
    window.exLimitText(-1);
    return cpuSeconds([&] { streamInString(window, format, doc); });
}

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> table = {
        {"field results after a 2 KB link", SF_RTF, fieldResults, 8},
        {"a tab list per paragraph", SF_RTF, distinctTabStops, 80},
        {"a font per character", SF_RTF, fontPerCharacter, 80},
        {"empty RTF paragraphs", SF_RTF, emptyParagraphs, 70},
        {"line feeds", SF_TEXT, lineFeeds, 250},
        {"small pictures", SF_RTF, smallPictures, 30},
        {"a list per paragraph", SF_RTF, listPerParagraph, 30},
        {"one long bulleted list", SF_RTF, longBulletList, 120},
        {"one long numbered list", SF_RTF, longNumberedList, 120},
        {"table rows of changing widths", SF_RTF, tableRows, 40},
        {"table rows", SF_RTF, tableCells, 80},
        {"table rows of merged cells", SF_RTF, mergedTableRows, 80},
    };
    return table;
}

TEST(EngineCost, PeakHeapIsABoundedMultipleOfTheInput) {
    const int units[] = {20000, 4000, 4000, 30000, 60000, 4000, 4000, 20000, 20000, 4000, 4000, 4000};
    for (std::size_t i = 0; i < shapes().size(); ++i) {
        const Shape& shape = shapes()[i];
        const std::string doc = shape.make(units[i]);
        EXPECT_LT(peakHeapPerByte(doc, shape.format), shape.heapPerInputByte) << shape.name;
    }
}

TEST(EngineCost, TimePerUnitStaysTheSameWhenTheInputGrows) {
    const int units[] = {40000, 2000, 1500, 10000, 15000, 1500, 1500, 2000, 2000, 2000, 2000, 2000};
    for (std::size_t i = 0; i < shapes().size(); ++i) {
        const Shape& shape = shapes()[i];
        const double small = streamInSeconds(shape.make(units[i]), shape.format);
        const double large = streamInSeconds(shape.make(units[i] * 4), shape.format);
        // Four times the input: a linear cost takes about 4 times as long (blank paragraphs, whose
        // tree of blocks outgrows the caches, up to about 6.5 on a busy machine), a quadratic one 16.
        EXPECT_LT(large / small, 10.0) << shape.name << ": " << small << " s, then " << large << " s";
    }
}

// Qt laid out every item of a list again for each one that left or came back: deleting the whole
// list, or its middle half, and undoing that.
TEST(EngineCost, DeletingAndRestoringListItemsTakesTheSameTimePerItem) {
    const auto deleteAndUndoSeconds = [](int items, bool middle) {
        RichEditWindow window;
        window.exLimitText(-1);
        streamInString(window, SF_RTF, longNumberedList(items));
        const int itemLength = 2; // "x" and its mark
        return cpuSeconds([&] {
            if (middle)
                window.setSel(items / 4 * itemLength, 3 * items / 4 * itemLength);
            else
                window.setSel(0, -1);
            window.replaceSel("", true);
            window.undo();
        });
    };
    // Medians of three: one run on a busy machine can take twice its time.
    const auto median = [&](int items, bool middle) {
        std::array<double, 3> runs{};
        for (double& run : runs)
            run = deleteAndUndoSeconds(items, middle);
        std::sort(runs.begin(), runs.end());
        return runs[1];
    };
    for (bool middle : {false, true}) {
        const double small = median(3000, middle);
        const double large = median(12000, middle);
        EXPECT_LT(large / small, 10.0)
            << (middle ? "the middle half: " : "all: ") << small << " s, then " << large << " s";
    }
}

TEST(EngineCost, LayingOutPicturesTakesTheSameTimePerPicture) {
    const auto layoutSeconds = [](int pictures) {
        const std::string doc = smallPictures(pictures);
        return cpuSeconds([&] {
            RichEditWindow window;
            window.exLimitText(-1);
            streamInString(window, SF_RTF, doc);
            QTextDocument& d = *window.document();
            d.setTextWidth(600);
            d.documentLayout()->blockBoundingRect(d.lastBlock());
        });
    };
    const double small = layoutSeconds(4000);
    const double large = layoutSeconds(16000);
    EXPECT_LT(large / small, 8.0) << small << " s, then " << large << " s";
}

// Qt's font cache sweeps every font it holds each time it adds one: with a family handed to it for
// each of thousands of faces, laying such a document out took the square of their number (a 1.6 MB
// document, 139 s). Qt is now handed a bounded number of families, and the document keeps the names.
TEST(EngineCost, ThousandsOfFontsHandQtABoundedNumberOfFamilies) {
    forgetNamedFaces();
    const int faces = int(kMaxNamedFaces) + 500;
    RichEditWindow window;
    window.exLimitText(-1);
    streamInString(window, SF_RTF, fontPerCharacter(faces));
    QSet<QString> families;
    for (const QTextFormat& f : window.document()->allFormats()) {
        if (!f.isCharFormat()) continue;
        for (const QString& family : f.toCharFormat().fontFamilies().toStringList())
            families.insert(family);
    }
    EXPECT_LE(families.size(), qsizetype(kMaxNamedFaces) + 4);
    const std::string rtf = streamOutString(window, SF_RTF);
    EXPECT_NE(rtf.find(" F" + std::to_string(faces - 1) + ";"), std::string::npos);
    forgetNamedFaces();
}

rtf::EmbeddedObject pngObject(int side, QRgb colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    rtf::EmbeddedObject o;
    o.isPicture = true;
    o.picture.kind = rtf::PictureKind::Png;
    o.picture.bytes.assign(png.begin(), png.end());
    return o;
}

TEST(PictureCache, KeepsDecodedPicturesWithinItsBudgetLeastRecentlyUsedFirst) {
    const qsizetype oneImage = 100 * 100 * 4;
    PictureCache cache(oneImage * 3 + 4096);
    std::vector<EmbeddedObjectPtr> objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(std::make_shared<const rtf::EmbeddedObject>(pngObject(100, qRgb(i * 20, 0, 0))));
    for (const EmbeddedObjectPtr& o : objects) {
        EXPECT_EQ(cache.picture(o).size(), QSize(100, 100));
        EXPECT_LE(cache.bytesHeld(), oneImage * 3 + 4096);
    }
    // The three most recent are the ones kept; touching the oldest of them keeps it over the others.
    EXPECT_LE(cache.entryCount(), 3u);
    cache.picture(objects[7]);
    cache.picture(objects[0]);
    EXPECT_EQ(cache.picture(objects[7]).pixel(0, 0), qRgb(140, 0, 0));

    // Sizes come from the pictures' data, without keeping decoded pictures.
    PictureCache sizes(1 << 20);
    for (const EmbeddedObjectPtr& o : objects)
        EXPECT_EQ(sizes.naturalSize(o), QSize(100, 100));
    EXPECT_LT(sizes.bytesHeld(), oneImage);

    // An address that comes back for another object is not mistaken for the dead one.
    PictureCache reused(1 << 20);
    auto first = std::make_shared<const rtf::EmbeddedObject>(pngObject(4, qRgb(1, 2, 3)));
    EXPECT_EQ(reused.picture(first).size(), QSize(4, 4));
    first.reset();
    auto second = std::make_shared<const rtf::EmbeddedObject>(pngObject(6, qRgb(1, 2, 3)));
    EXPECT_EQ(reused.picture(second).size(), QSize(6, 6));
}

} // namespace
} // namespace enginetest
