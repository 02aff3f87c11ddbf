// A rich-text control on a report renders its text into the report's output band by band: each
// band is measured for the reference device and drawn at the report's output position, which then
// moves down by the band's height. A control that may grow takes all its text and hands the report
// an extension record for the height it added; one that may not stops at the last band that fits.
//
// The bands are drawn with the report's own painter rather than recorded as pictures and played:
// a picture re-resolves its fonts for the device it is played on, so on a device of another
// resolution (a printer, a PDF writer) its text and its geometry would come out at different
// scales. The painter already lets the output be any device.
#include "richtext/host_control.h"

#include "platform/report.h"

#include <QPaintDevice>
#include <QPainter>

namespace richtext {

namespace {

int dpiX(const QPaintDevice* device) {
    return device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96;
}

int dpiY(const QPaintDevice* device) {
    return device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
}

} // namespace

bool RichTextControl::RenderToReport(QPainter* output, QPaintDevice* reference, bool& fitted) {
    fitted = true;
    if (!HasWindow() || !output || !output->isActive()) return false;
    platform::Report* report = platform::Report::of(window());
    if (!report) return false;
    if (variable().isBound()) display();

    const std::int32_t rememberedCount = m_filter.changeCount();
    SetTargetDevice(true, reference);
    const std::int32_t total = m_edit->TextLength();
    const bool empty = total == 0;
    report->beforeRender(*this);
    m_filter.formatRange(nullptr, false);

    if (!empty) {
        // The control's place on the page, in twips: the room it has.
        const QRect client = m_engineWidget->rect();
        const int screenX = dpiX(m_engineWidget), screenY = dpiY(m_engineWidget);
        const std::int32_t available = mulDiv(client.height(), 1440, screenY);
        const QRect room(0, 0, mulDiv(client.width(), 1440, screenX), available);
        const bool mayGrow = m_attributeByte & AttributeByte::MayGrow;
        const int outputY = dpiY(output->device());
        std::int32_t position = 0;
        std::int32_t used = 0;
        while (position < total) {
            richedit::FormatRange range;
            range.painter = output;
            range.target = reference;
            range.rc = range.rcPage = room;
            range.chrg = {position, total};
            const std::int32_t next = m_filter.formatRange(&range, false);
            if (next == -1) break;
            const std::int32_t height = range.rc.height();
            if (!mayGrow && used + height > available) break;
            used += height;
            output->save();
            output->translate(report->outputPosition(*this));
            m_filter.displayBand(range.rc);
            output->restore();
            report->advance(mulDiv(height, outputY, 1440));
            if (next <= position) break; // the engine places a line a band; never loop on none
            position = next;
        }
        if (mayGrow && used > available) {
            const QRect place = pixelRect();
            auto extension = std::make_unique<platform::ReportExtension>();
            extension->top = place.top();
            extension->bottom = place.bottom();
            extension->heightToAdd = mulDiv(used - available, screenY, 1440);
            report->extend(std::move(extension));
            fitted = false;
        } else {
            report->setExtentUsed(
                m_engineWidget->mapToGlobal(QPoint(client.right(), mulDiv(used, screenY, 1440))));
        }
    }

    m_filter.formatRange(nullptr, false);
    report->afterRender(*this);
    SetTargetDevice(true, GetDeviceDC(kNoDevice));
    m_filter.restoreChangeCount(rememberedCount);
    return !empty;
}

} // namespace richtext
