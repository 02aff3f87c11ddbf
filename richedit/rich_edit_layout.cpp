// The engine window's layout targets and page output: target device and line width, margins,
// formatRange (measure a page of a clone laid out at the page width) and displayBand (draw it).
#include "richedit/rich_edit_window.h"

#include "richedit/format_properties.h"
#include "richedit/list_labels.h"
#include "richedit/object_handler.h"
#include "richedit/rich_edit_internal.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace richedit {

RichEditWindow::~RichEditWindow() = default;

bool RichEditWindow::setTargetDevice(QPaintDevice*, int lineWidthTwips) {
    relayoutWithFinitePages([&] {
        if (lineWidthTwips == 1) {
            setLineWrapMode(QTextEdit::NoWrap);
        } else if (lineWidthTwips <= 0) {
            setLineWrapMode(QTextEdit::WidgetWidth);
        } else {
            setLineWrapMode(QTextEdit::FixedPixelWidth);
            setLineWrapColumnOrWidth(std::max(1, int(std::lround(twipsToPixels(lineWidthTwips)))));
        }
    });
    return true;
}

void RichEditWindow::setMargins(std::uint32_t which, int left, int right) {
    QMargins m = viewportMargins();
    if (which & EC_LEFTMARGIN) m.setLeft(left == int(EC_USEFONTINFO) ? 1 : std::max(0, left));
    if (which & EC_RIGHTMARGIN) m.setRight(right == int(EC_USEFONTINFO) ? 1 : std::max(0, right));
    setViewportMargins(m);
}

namespace {

qreal lineTop(const QTextLayout* layout, const QTextLine& line) {
    return layout->position().y() + line.y();
}

void drawBand(QPainter* painter, QTextDocument* clone, const QRect& rcTwips, qreal top, qreal bottom) {
    QPaintDevice* device = painter->device();
    const qreal dpiX = device ? device->logicalDpiX() : 96;
    const qreal dpiY = device ? device->logicalDpiY() : 96;
    const qreal width = clone->textWidth();
    painter->save();
    painter->translate(rcTwips.left() * dpiX / 1440.0, rcTwips.top() * dpiY / 1440.0);
    painter->scale(dpiX / 96.0, dpiY / 96.0);
    painter->setClipRect(QRectF(0, 0, width, bottom - top), Qt::IntersectClip);
    painter->translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    // Lines that only touch the band's edges belong to the bands before and after it: drawn here
    // they would be cut off on paper but still be found twice in the page's text.
    constexpr qreal kEdge = 0.01;
    context.clip = QRectF(0, top + kEdge, width, std::max<qreal>(0, bottom - top - 2 * kEdge));
    context.palette.setColor(QPalette::Text, Qt::black);
    clone->documentLayout()->draw(painter, context);
    paintListLabels(*painter, *clone, context.clip, Qt::black);
    painter->restore();
}

} // namespace

int RichEditWindow::formatRange(FormatRange* range, bool render) {
    if (!range) {
        m_formatCache.reset();
        return 0;
    }
    const TextPos cpMin = clampCp(range->chrg.cpMin);
    const TextPos cpMax = clampCp(endFromMessage(range->chrg.cpMax));
    const int widthTwips = range->rc.width();
    const qreal pageHeight = twipsToPixels(range->rc.height());
    // A page with no room could never make progress: the message's -1 tells a page loop to stop.
    constexpr int kNoRoom = -1;
    if (widthTwips <= 0 || pageHeight <= 0) return kNoRoom;

    if (!m_formatCache) m_formatCache = std::make_unique<FormatCache>();
    FormatCache& cache = *m_formatCache;
    if (!cache.clone || cache.revision != document()->revision() || cache.widthTwips != widthTwips) {
        cache.clone.reset(document()->clone());
        registerObjectHandler(*cache.clone);
        cache.clone->setDocumentMargin(0);
        cache.clone->setUseDesignMetrics(true);
        // Pages as tall as the window's (the clone's own would be endless): a band is measured
        // from line positions, and only a document taller than such a page sees its one gap.
        cache.clone->setPageSize(QSizeF(twipsToPixels(widthTwips), kLayoutPageHeight));
        cache.revision = document()->revision();
        cache.widthTwips = widthTwips;
    }
    cache.painter = range->painter;
    cache.measured = false;
    if (cpMin >= cpMax) {
        range->rc.setHeight(0);
        return cpMax;
    }

    QTextDocument* clone = cache.clone.get();
    QAbstractTextDocumentLayout* layout = clone->documentLayout();
    QTextBlock block = clone->findBlock(cpMin);
    layout->blockBoundingRect(block);
    const QTextLayout* first = block.layout();
    QTextLine startLine = first->lineForTextPosition(cpMin - block.position());
    int lineNo = startLine.isValid() ? startLine.lineNumber() : 0;
    const qreal top =
        lineNo == 0 ? layout->blockBoundingRect(block).top() : lineTop(first, first->lineAt(lineNo));
    qreal bottom = top;
    int next = cpMin;
    bool placedAny = false;
    while (block.isValid() && next < cpMax) {
        const QRectF blockRect = layout->blockBoundingRect(block);
        const QTextLayout* tl = block.layout();
        const int lines = tl->lineCount();
        bool full = false;
        for (; lineNo < lines; ++lineNo) {
            const QTextLine line = tl->lineAt(lineNo);
            const qreal lineBottom = lineTop(tl, line) + line.height();
            if (placedAny && lineBottom - top > pageHeight) {
                full = true;
                break;
            }
            placedAny = true;
            bottom = lineBottom;
            next = lineNo + 1 == lines ? block.position() + block.length()
                                       : block.position() + tl->lineAt(lineNo + 1).textStart();
            if (next >= cpMax) break;
        }
        if (full) break;
        if (lines == 0) { // an empty layout still takes its paragraph mark
            placedAny = true;
            next = block.position() + block.length();
        }
        if (blockRect.bottom() - top <= pageHeight) bottom = std::max(bottom, blockRect.bottom());
        block = block.next();
        lineNo = 0;
    }
    next = std::min(next, cpMax);
    cache.bandTop = top;
    cache.bandBottom = bottom;
    cache.measured = true;
    range->rc.setHeight(int(std::lround((bottom - top) * kTwipsPerPixel)));
    if (render && range->painter) drawBand(range->painter, clone, range->rc, top, bottom);
    return next;
}

bool RichEditWindow::displayBand(const QRect& rectTwips) {
    if (!m_formatCache || !m_formatCache->measured || !m_formatCache->painter || !m_formatCache->clone)
        return false;
    drawBand(m_formatCache->painter, m_formatCache->clone.get(), rectTwips, m_formatCache->bandTop,
             m_formatCache->bandBottom);
    return true;
}

} // namespace richedit
