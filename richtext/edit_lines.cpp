// Lines, the caret's line and column, and the lines in view (lines and columns count from 1).
#include "richtext/edit_object.h"

#include "richtext/text_buffers.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <algorithm>

namespace richtext {

namespace {

// The engine window's client area: the part of the scroll area that shows text.
QRect clientRect(richedit::IRichEditEngine& engine) {
    QWidget* widget = engine.getWidget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) return area->viewport()->rect();
    return widget ? widget->rect() : QRect();
}

} // namespace

int RichTextEdit::LineCount() {
    return hasWindow() ? m_hwnd->getLineCount() : 0;
}

std::string RichTextEdit::lineText(int line) {
    if (!hasWindow() || line < 1 || line > m_hwnd->getLineCount()) return std::string();
    const int cp = m_hwnd->lineIndex(line - 1);
    if (cp < 0) return std::string();
    const int length = m_hwnd->lineLength(cp);
    return length > 0 ? m_hwnd->getTextRange(cp, cp + length) : std::string();
}

int RichTextEdit::GetLineText(int line, int size, char* buffer) {
    if (!buffer || size < 1) return 0;
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    return copyTerminated(buffer, size, lineText(line));
}

std::string RichTextEdit::GetLineTextAlloc(int line) {
    return lineText(line);
}

void RichTextEdit::SetCaretInLine(int line, int column) {
    if (!hasWindow()) return;
    const int count = m_hwnd->getLineCount();
    if (count < 1) return;
    if (line < 1 || line > count) line = count;
    const int start = m_hwnd->lineIndex(line - 1);
    if (start < 0) return;
    const int length = m_hwnd->lineLength(start);
    // Column 1 is the line's start; a column past the end stands at the end.
    const int position = start + std::max(0, std::min(column, length + 1) - 1);
    m_selection.Set(position, position);
}

int RichTextEdit::CaretColumn() {
    if (!hasWindow()) return 0;
    const std::int32_t end = m_hwnd->exGetSel().cpMax;
    // At the start the answer is 1 whenever there are lines, and an engine window always has one:
    // counting them would lay out the whole document.
    if (end == 0) return 1;
    const int start = m_hwnd->lineIndex(m_hwnd->exLineFromChar(end));
    return start < 0 ? 0 : end - start + 1;
}

int RichTextEdit::CaretLine() {
    if (!hasWindow()) return 0;
    const std::int32_t end = m_hwnd->exGetSel().cpMax;
    if (end == 0) return 1; // as CaretColumn
    return m_hwnd->exLineFromChar(end) + 1;
}

bool RichTextEdit::IsCaretVisible() {
    if (!hasWindow()) return false;
    const std::int32_t end = m_hwnd->exGetSel().cpMax;
    QPoint point;
    const std::int64_t packed = m_hwnd->posFromChar(end, &point);
    if (m_hwnd->engineVersion() != richedit::kEngineVersion30)
        point = QPoint(std::int16_t(packed & 0xFFFF), std::int16_t((packed >> 16) & 0xFFFF));
    return clientRect(*m_hwnd).contains(point);
}

void RichTextEdit::ScrollCaret() {
    if (hasWindow()) m_hwnd->scrollCaret();
}

int RichTextEdit::VisibleLineCount() {
    if (!hasWindow()) return 0;
    return LastVisibleLine() - FirstVisibleLine() + 1;
}

int RichTextEdit::FirstVisibleLine() {
    return hasWindow() ? m_hwnd->getFirstVisibleLine() + 1 : 0;
}

int RichTextEdit::LastVisibleLine() {
    if (!hasWindow()) return 0;
    const QRect client = clientRect(*m_hwnd);
    const int cp = m_hwnd->charFromPos(client.bottomRight());
    return m_hwnd->exLineFromChar(cp) + 1;
}

// ---- the report variant: lines as they will print ------------------------------------------------

void RichTextEdit::layOutAsPrinted() {
    // SetTargetDevice asks for the wrap width in its turn; laying out from inside a layout would
    // never end.
    if (m_layingOut || !m_control) return;
    m_layingOut = true;
    m_control->SetTargetDevice(false, nullptr);
    m_layingOut = false;
}

int ReportRichTextEdit::LineCount() {
    layOutAsPrinted();
    return RichTextEdit::LineCount();
}

int ReportRichTextEdit::GetLineText(int line, int size, char* buffer) {
    layOutAsPrinted();
    return RichTextEdit::GetLineText(line, size, buffer);
}

std::string ReportRichTextEdit::GetLineTextAlloc(int line) {
    layOutAsPrinted();
    return RichTextEdit::GetLineTextAlloc(line);
}

} // namespace richtext
