// Page output: formatRange measures how much of a range fits a page, displayBand draws it.
#include "engine_fixture.h"

#include <QImage>
#include <QPainter>

namespace enginetest {
namespace {

std::string manyParagraphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Paragraph number " + std::to_string(i) + " with a few words to wrap around the page.\r\n";
    return text;
}

int inkedRows(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(EngineTest, FormatRangeNeedsSeveralPagesForALongDocument) {
    loadText(manyParagraphs(60));
    const int total = w->getTextLengthEx(GTL_NUMCHARS, 0);
    QImage page(4 * 96, 3 * 96, QImage::Format_RGB32); // 4 x 3 inches at 96 dpi
    page.fill(Qt::white);
    QPainter painter(&page);

    FormatRange range;
    range.painter = &painter;
    range.target = &page;
    const QRect rc(360, 360, 4 * 1440 - 720, 3 * 1440 - 720);
    w->formatRange(nullptr, false);
    int position = 0;
    int pages = 0;
    while (position < total && pages < 100) {
        range.rc = rc;
        range.rcPage = rc;
        range.chrg = {position, -1};
        const int next = w->formatRange(&range, false);
        ASSERT_GT(next, position);
        EXPECT_LE(range.rc.height(), rc.height());
        EXPECT_GT(range.rc.height(), 0);
        if (pages == 0) {
            EXPECT_TRUE(w->displayBand(range.rc));
        }
        position = next;
        ++pages;
    }
    painter.end();
    w->formatRange(nullptr, false);
    EXPECT_EQ(position, total);
    EXPECT_GT(pages, 3);
    EXPECT_GT(inkedRows(page), 20);
}

TEST_F(EngineTest, FormatRangeReturnsTheFirstCharacterThatDidNotFit) {
    loadText("first line\r\nsecond line\r\nthird line");
    QImage device(100, 100, QImage::Format_RGB32);
    FormatRange range;
    range.target = &device;
    // Wide and tall enough for everything.
    range.rc = QRect(0, 0, 1440 * 5, 1440 * 5);
    range.chrg = {0, -1};
    EXPECT_EQ(w->formatRange(&range, false), w->getTextLengthEx(GTL_NUMCHARS, 0));
    const int allHeight = range.rc.height();
    // Room for about one and a half lines: only the first paragraph fits.
    range.rc = QRect(0, 0, 1440 * 5, allHeight / 2);
    EXPECT_EQ(w->formatRange(&range, false), 11);
    EXPECT_LT(range.rc.height(), allHeight / 2 + 1);
    // A sub-range stops at its end.
    range.rc = QRect(0, 0, 1440 * 5, 1440 * 5);
    range.chrg = {11, 23};
    EXPECT_EQ(w->formatRange(&range, false), 23);
    // A page without room stops a page loop instead of never advancing; a line taller than the
    // page still goes on it. A null range frees the cache.
    range.rc = QRect(0, 0, 0, 1440);
    range.chrg = {0, -1};
    EXPECT_EQ(w->formatRange(&range, false), -1);
    range.rc = QRect(0, 0, 1440 * 5, 20);
    EXPECT_EQ(w->formatRange(&range, false), 11);
    EXPECT_EQ(w->formatRange(nullptr, false), 0);
    EXPECT_FALSE(w->displayBand(QRect(0, 0, 100, 100)));
}

TEST_F(EngineTest, RenderDrawsOnTheGivenPainter) {
    loadText("Some text to draw");
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    FormatRange range;
    range.painter = &painter;
    range.rc = QRect(0, 0, 300 * 15, 100 * 15);
    range.chrg = {0, -1};
    EXPECT_EQ(w->formatRange(&range, true), 17);
    painter.end();
    EXPECT_GT(inkedRows(image), 3);
}

} // namespace
} // namespace enginetest
