/*
 * Works out where on the paper a control's text goes and prints it page by page. printableRect
 * merges the program's layout (from pageValuesOf), the device's values and printerPaper field by
 * field; printPages opens one print job, clips each page to that rectangle in device pixels, and
 * has the engine measure and draw one page at a time from the character position it last returned.
 */
#include "richtext/print_job.h"

#include "richtext/host_types.h"
#include "richtext/page_layout.h"

#include "platform/printer.h"

#include "richedit/rich_edit_engine.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <cerrno>
#include <cstdint>

namespace richtext {

namespace {

// The first of two values that is not kNotGiven, else the fallback; printableRect nests a call so
// the printer's paper becomes a third choice.
std::int32_t firstGiven(std::int32_t a, std::int32_t b, std::int32_t otherwise) {
    if (a != kNotGiven) return a;
    if (b != kNotGiven) return b;
    return otherwise;
}

// Twips to device pixels at 1440 twips per inch: at 600 dpi a 1440-twip edge becomes 600 pixels.
QRectF inDevicePixels(const QRect& twips, const QPaintDevice& device) {
    const qreal x = device.logicalDpiX() / 1440.0;
    const qreal y = device.logicalDpiY() / 1440.0;
    return QRectF(twips.left() * x, twips.top() * y, twips.width() * x, twips.height() * y);
}

} // namespace

PageValues pageValuesOf(IPageLayout& layout) {
    PageValues v{};
    layout.GetPageSize(&v.width, &v.height, kTwips);
    layout.GetMargins(&v.left, &v.top, &v.right, &v.bottom, kTwips);
    return v;
}

PageValues printerPaper() {
    const QRectF paper = platform::currentPrinter().pageLayout().fullRect(QPageLayout::Point);
    // Points to twips, 20 per point, rounded to nearest: a 595.28-point width becomes 11906.
    auto twips = [](qreal points) { return std::int32_t(points * 20.0 + 0.5); };
    return {twips(paper.width()), twips(paper.height()), kNotGiven, kNotGiven, kNotGiven, kNotGiven};
}

QRect printableRect(const PageValues& program, const PageValues& device, const PageValues& printerPaper) {
    const std::int64_t width = firstGiven(program.width, device.width, firstGiven(printerPaper.width, 0, 0));
    const std::int64_t height =
        firstGiven(program.height, device.height, firstGiven(printerPaper.height, 0, 0));
    const std::int64_t left = firstGiven(program.left, device.left, 0);
    const std::int64_t top = firstGiven(program.top, device.top, 0);
    const std::int64_t right = firstGiven(program.right, device.right, 0);
    const std::int64_t bottom = firstGiven(program.bottom, device.bottom, 0);
    // From its edges: the text runs from the left margin up to the right one.
    const std::int64_t textWidth = width - right - left;
    const std::int64_t textHeight = height - bottom - top;
    if (left < 0 || top < 0 || textWidth <= 0 || textHeight <= 0 || width > INT32_MAX || height > INT32_MAX)
        return {};
    return QRect(int(left), int(top), int(textWidth), int(textHeight));
}

int printPages(richedit::IRichEditEngine& engine, QPaintDevice* target, std::string_view jobName,
               const QRect& page, std::int32_t total) {
    // A job that cannot start returns its error before the engine's cache is touched.
    platform::PrintJob job(jobName);
    if (job.error()) return job.error();
    QPainter& painter = job.painter();
    // A line or picture taller than the page is cut at the page's edge, never drawn on the margin.
    const QRectF clip = inDevicePixels(page, *painter.device());
    richedit::FormatRange range;
    range.painter = &painter;
    range.target = target;
    range.rc = range.rcPage = page;
    range.chrg = {0, -1};
    engine.formatRange(nullptr, false);
    std::int32_t position = 0;
    int result = 0;
    for (bool first = true; position != -1 && position < total; first = false) {
        // The first page needs no newPage; a failure on a later one ends the loop with EIO, which
        // is returned without calling finish.
        if (!first && !job.newPage()) {
            result = EIO;
            break;
        }
        painter.setClipRect(clip);
        range.chrg.cpMin = position;
        // Returns the first character not placed on this page, or -1; the loop ends on -1 or once
        // the position reaches total.
        const std::int32_t next = engine.formatRange(&range, false);
        engine.displayBand(range.rc);
        range.rc = page; // measuring shrank it to the lines placed
        // The engine places at least a line per page; should it ever not, stopping beats looping.
        if (next != -1 && next <= position) break;
        position = next;
    }
    engine.formatRange(nullptr, false);
    return result ? result : job.finish();
}

} // namespace richtext
