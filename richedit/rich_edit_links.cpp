// The engine window's links under the mouse: which character a point is on, the link (CFE_LINK text
// or an automatically detected address) that holds it, EN_LINK for mouse clicks on one and the
// pointing hand over one.
#include "richedit/rich_edit_window.h"

#include "richedit/rich_edit_internal.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

namespace richedit {
namespace {

bool sameLink(const QTextCharFormat& a, const QTextCharFormat& b) {
    return b.isAnchor() && a.anchorHref() == b.anchorHref();
}

std::uint32_t mouseMessage(const QMouseEvent* event) {
    const bool right = event->button() == Qt::RightButton;
    if (!right && event->button() != Qt::LeftButton) return 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease:
        return right ? WM_RBUTTONUP : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick:
        return right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    default:
        return 0;
    }
}

} // namespace

TextPos RichEditWindow::characterAt(QPoint viewportPoint) const {
    layoutHiddenWindow(); // the hit test lays out the rest as far as the point
    // Viewport to document coordinates, as the widget scrolls (from the right in right-to-left).
    const QScrollBar* h = horizontalScrollBar();
    const int dx = isRightToLeft() ? h->maximum() - h->value() : h->value();
    const QPointF point = QPointF(viewportPoint) + QPointF(dx, verticalScrollBar()->value());
    const int hit = document()->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (hit < 0) return kNoPos;
    const QTextBlock block = document()->findBlock(hit);
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    if (!layout) return kNoPos;
    const QPointF origin = layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (!line.naturalTextRect().translated(origin).contains(point)) continue;
        const int offset = line.xToCursor(point.x() - origin.x(), QTextLine::CursorOnCharacter);
        const int last = line.textStart() + line.textLength() - 1;
        if (offset < line.textStart() || offset > last) return kNoPos;
        return block.position() + offset;
    }
    return kNoPos;
}

bool RichEditWindow::linkAt(TextPos cp, CharRange& link) const {
    if (cp == kNoPos || cp >= textLength()) return false;
    Q_ASSERT(cp >= 0);
    const QTextBlock block = document()->findBlock(cp);
    if (!block.isValid()) return false;

    // Text formatted as a link: the run of adjacent link fragments with the same target.
    std::vector<QTextFragment> fragments;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back(it.fragment());
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        const QTextFragment& f = fragments[i];
        if (cp < f.position() || cp >= f.position() + f.length()) continue;
        const QTextCharFormat format = f.charFormat();
        if (!format.isAnchor()) break;
        std::size_t first = i;
        std::size_t last = i;
        while (first > 0 && sameLink(format, fragments[first - 1].charFormat()))
            --first;
        while (last + 1 < fragments.size() && sameLink(format, fragments[last + 1].charFormat()))
            ++last;
        link = CharRange{fragments[first].position(), fragments[last].position() + fragments[last].length()};
        return true;
    }

    // A detected address is a link only while detection is on.
    if (!m_urlHighlighter) return false;
    int start = 0;
    int end = 0;
    if (!UrlHighlighter::urlSpanAt(document(), cp, start, end)) return false;
    link = CharRange{start, end};
    return true;
}

void RichEditWindow::notifyLink(std::uint32_t msg, QPoint viewportPoint) {
    if (msg == 0 || !m_listener || !(m_eventMask & ENM_LINK)) return;
    CharRange link;
    if (!linkAt(characterAt(viewportPoint), link)) return;
    Notification n;
    n.code = EN_LINK;
    n.msg = msg;
    n.link = link;
    deliver(n);
}

void RichEditWindow::mousePressEvent(QMouseEvent* event) {
    notifyLink(mouseMessage(event), event->position().toPoint());
    // QTextEdit starts a drag when the button goes down on the selection and the mouse moves.
    const Selection sel = selection();
    const TextPos at = cursorForPosition(event->position().toPoint()).position();
    m_dragMayStart =
        event->button() == Qt::LeftButton && !sel.empty() && at >= sel.first() && at <= sel.last();
    QTextEdit::mousePressEvent(event);
}

void RichEditWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_dragMayStart = false;
    notifyLink(mouseMessage(event), event->position().toPoint());
    QTextEdit::mouseReleaseEvent(event);
}

void RichEditWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    notifyLink(mouseMessage(event), event->position().toPoint());
    QTextEdit::mouseDoubleClickEvent(event);
}

void RichEditWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragMayStart && (event->buttons() & Qt::LeftButton)) {
        // A drag that moves the selection to another window removes it from this one when it
        // ends, inside this call: that removal is a drag-and-drop edit.
        EditScope scope(*this, Edit::Drop);
        QTextEdit::mouseMoveEvent(event);
    } else {
        QTextEdit::mouseMoveEvent(event);
    }
    // Links are only links to the host when it listens for them.
    CharRange link;
    const bool overLink = (m_eventMask & ENM_LINK) && event->buttons() == Qt::NoButton &&
                          linkAt(characterAt(event->position().toPoint()), link);
    if (overLink == m_cursorOnLink) return;
    m_cursorOnLink = overLink;
    if (overLink) {
        m_cursorBeforeLink = viewport()->cursor().shape();
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->setCursor(m_cursorBeforeLink);
    }
}

} // namespace richedit
