// The engine window's display lines, positions and scrolling. Lines are QTextLayout lines, so they
// follow the wrapping in force (window, fixed width or none).
#include "richedit/rich_edit_window.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace richedit {
namespace {

int linesOf(const QTextBlock& b) {
    const QTextLayout* layout = b.layout();
    return layout ? std::max(1, layout->lineCount()) : 1;
}

} // namespace

void RichEditWindow::layoutHiddenWindow() const {
    // The viewport takes its size from the window only when the window is first shown, but hosts
    // ask for lines and positions of a window they have sized and not yet shown. So until then
    // the document is laid out at the width the viewport will get, the vertical scroll bar taken
    // off when the text will need one, as the widget itself decides once shown.
    if (isVisible() || lineWrapMode() != QTextEdit::WidgetWidth) return;
    const QMargins margins = viewportMargins();
    const QRect area = contentsRect();
    const int fullWidth = std::max(0, area.width() - margins.left() - margins.right());
    const int height = std::max(0, area.height() - margins.top() - margins.bottom());
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    QTextDocument* doc = document();
    HiddenLayoutKey key{fullWidth, height, doc->revision(), int(policy), doc->textWidth()};
    if (key == m_hiddenLayout) return;

    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int narrowWidth = std::max(0, fullWidth - barWidth);
    auto layOutAt = [&](int width) {
        if (doc->textWidth() != width || doc->pageSize().height() != kLayoutPageHeight)
            doc->setPageSize(QSizeF(width, kLayoutPageHeight));
    };
    if (policy == Qt::ScrollBarAlwaysOn) {
        layOutAt(narrowWidth);
    } else {
        layOutAt(fullWidth);
        if (policy == Qt::ScrollBarAsNeeded && doc->size().height() > height) layOutAt(narrowWidth);
    }
    key.textWidth = doc->textWidth();
    m_hiddenLayout = key;
}

void RichEditWindow::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    // The viewport has its real size now; the widget relays out when that size changed, but not
    // when it merely matches what the window had before it was hidden and resized.
    m_hiddenLayout = HiddenLayoutKey{};
    if (lineWrapMode() == QTextEdit::WidgetWidth && document()->textWidth() != viewport()->width())
        document()->setPageSize(QSizeF(viewport()->width(), kLayoutPageHeight));
    keepPagesFinite();
}

void RichEditWindow::resizeEvent(QResizeEvent* event) {
    relayoutWithFinitePages([&] { QTextEdit::resizeEvent(event); });
}

void RichEditWindow::keepPagesFinite() const {
    QTextDocument* doc = document();
    const QSizeF page = doc->pageSize();
    // A null page (a window not yet shown) is laid out by nobody; leave it so.
    if (page.isNull() || page.height() == kLayoutPageHeight) return;
    doc->setPageSize(QSizeF(page.width(), kLayoutPageHeight));
}

void RichEditWindow::relayoutWithFinitePages(const std::function<void()>& relayout) {
    QScrollBar* bar = verticalScrollBar();
    const int value = bar->value();
    // The part in view is laid out on the endless page before the page height comes back.
    const bool deep = value + viewport()->height() >= kLayoutPageHeight;
    if (deep) bar->setValue(0);
    relayout();
    keepPagesFinite();
    if (deep) bar->setValue(value);
}

void RichEditWindow::ensureLayoutUpTo(int cp) const {
    layoutHiddenWindow();
    // Asking for a block's rectangle makes the document layout lay out everything up to it.
    const QTextBlock b = document()->findBlock(clampCp(cp));
    if (b.isValid()) document()->documentLayout()->blockBoundingRect(b);
}

int RichEditWindow::lineOfCp(int cp) const {
    cp = clampCp(cp);
    ensureLayoutUpTo(cp);
    const QTextBlock target = document()->findBlock(cp);
    int line = 0;
    for (QTextBlock b = document()->begin(); b.isValid() && b != target; b = b.next())
        line += linesOf(b);
    if (const QTextLayout* layout = target.layout(); layout && layout->lineCount() > 0) {
        const QTextLine l = layout->lineForTextPosition(cp - target.position());
        if (l.isValid())
            line += l.lineNumber();
        else
            line += layout->lineCount() - 1;
    }
    return line;
}

int RichEditWindow::exLineFromChar(int cp) const {
    // cp -1: the line of the selection's start.
    return lineOfCp(cp < 0 ? selection().first() : cp);
}

static_assert(kNoPos == -1, "lineIndex answers the message's -1 for a line past the end");

int RichEditWindow::lineIndex(int line) const {
    // line -1: the caret's line.
    if (line < 0) line = lineOfCp(selection().caret);
    layoutHiddenWindow();
    int first = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        // Only the paragraphs up to the line are laid out: a line near the start of a long document
        // that is still being laid out a part at a time does not wait for the rest.
        if (const QTextLayout* layout = b.layout(); !layout || layout->lineCount() == 0)
            ensureLayoutUpTo(b.position());
        const int count = linesOf(b);
        if (line < first + count) {
            const QTextLayout* layout = b.layout();
            if (!layout || layout->lineCount() == 0) return b.position();
            return b.position() + layout->lineAt(line - first).textStart();
        }
        first += count;
    }
    return kNoPos;
}

int RichEditWindow::lineLength(int cp) const {
    const int length = textLength();
    if (cp > length) return 0;
    auto lineSpan = [&](int at, int& start, int& end) {
        ensureLayoutUpTo(at);
        const QTextBlock b = document()->findBlock(clampCp(at));
        const QTextLayout* layout = b.layout();
        start = b.position();
        end = b.position() + b.length() - 1;
        if (!layout || layout->lineCount() == 0) return;
        QTextLine l = layout->lineForTextPosition(at - b.position());
        if (!l.isValid()) l = layout->lineAt(layout->lineCount() - 1);
        start = b.position() + l.textStart();
        end = std::min(end, start + l.textLength());
    };
    int start = 0;
    int end = 0;
    if (cp < 0) {
        // cp -1: the characters of the selection's lines that are not selected.
        const Selection sel = selection();
        int s2 = 0;
        int e2 = 0;
        lineSpan(sel.first(), start, end);
        lineSpan(sel.last(), s2, e2);
        return (sel.first() - start) + std::max(0, e2 - sel.last());
    }
    lineSpan(cp, start, end);
    return end - start;
}

int RichEditWindow::getLineCount() const {
    ensureLayoutUpTo(textLength());
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += linesOf(b);
    return lines;
}

int RichEditWindow::getFirstVisibleLine() const {
    // One pixel in: a line whose bottom edge touches the top is no longer shown.
    return lineOfCp(cursorForPosition(QPoint(0, 1)).position());
}

int RichEditWindow::charFromPos(QPoint clientPoint) const {
    // The layout runs lazily; a hidden or not yet painted window would answer from no layout.
    ensureLayoutUpTo(textLength());
    return cursorForPosition(clientPoint).position();
}

std::int64_t RichEditWindow::posFromChar(int cp, QPoint* point) const {
    QTextCursor c(document());
    c.setPosition(clampCp(cp));
    ensureLayoutUpTo(cp);
    const QPoint p = cursorRect(c).topLeft();
    if (m_version == kEngineVersion20)
        return std::int64_t((std::uint32_t(std::uint16_t(p.y())) << 16) | std::uint16_t(p.x()));
    if (point) *point = p;
    return 0;
}

bool RichEditWindow::lineScroll(int characters, int lines) {
    if (lines) {
        const int count = getLineCount();
        // In 64 bits: a caller may ask for any number of lines, INT_MAX included.
        const int target =
            int(std::clamp<long long>((long long)getFirstVisibleLine() + lines, 0, std::max(0, count - 1)));
        const TextPos cp = lineIndex(target);
        if (cp != kNoPos) {
            const QTextBlock b = document()->findBlock(cp);
            const QRectF r = document()->documentLayout()->blockBoundingRect(b);
            qreal y = r.top();
            if (const QTextLayout* layout = b.layout(); layout && layout->lineCount() > 0)
                y += layout->lineForTextPosition(cp - b.position()).y();
            verticalScrollBar()->setValue(int(std::ceil(y)));
        }
    }
    if (characters) {
        QScrollBar* h = horizontalScrollBar();
        const long long to = (long long)h->value() + (long long)characters * fontMetrics().averageCharWidth();
        h->setValue(int(std::clamp<long long>(to, h->minimum(), h->maximum())));
    }
    return true;
}

void RichEditWindow::showScrollBar(int bar, bool show) {
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (bar == SB_HORZ || bar == SB_BOTH) setHorizontalScrollBarPolicy(policy);
    if (bar == SB_VERT || bar == SB_BOTH) setVerticalScrollBarPolicy(policy);
}

bool RichEditWindow::getScrollInfo(int bar, ScrollInfo& info) const {
    const QScrollBar* s = bar == SB_HORZ   ? horizontalScrollBar()
                          : bar == SB_VERT ? verticalScrollBar()
                                           : nullptr;
    if (!s) return false;
    // A scroll range counts the page in, as the engine's callers expect: the last position is
    // nMax - nPage + 1.
    info.nMin = s->minimum();
    info.nPage = s->pageStep();
    info.nMax = s->maximum() + std::max(0, s->pageStep() - 1);
    info.nPos = s->value();
    return true;
}

} // namespace richedit
