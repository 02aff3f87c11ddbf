// Keyboard shortcuts of the editor object. Each one works its toolbar control as a click would: a
// button's accepted event is posted, a check box or an alignment radio first takes its new value.
// The accepted event then goes the toolbar's way through TakeAccepted, so the toolbar and the text
// never disagree. A shortcut whose control is absent, hidden or disabled does nothing. Save As has no
// control of its own: it goes with the Save button, and asks for the name whatever the document has.
#include "editor/rtf_editor.h"

#include "platform/window.h"

#include <Qt>

namespace editor {

using platform::PropId;

namespace {

constexpr int ctrl(int key) {
    return key | int(Qt::ControlModifier);
}

constexpr int ctrlShift(int key) {
    return key | int(Qt::ControlModifier) | int(Qt::ShiftModifier);
}

// The value of Save's second shortcut: Save As.
constexpr int kSaveAs = 1;

struct Shortcut {
    int key;
    int index; // ToolIndex
    int value; // alignment value for the alignment group, kSaveAs for Save As, else 0
};

constexpr Shortcut kShortcuts[] = {
    {ctrl(Qt::Key_B), ToolIndex::Bold, 0},
    {ctrl(Qt::Key_I), ToolIndex::Italic, 0},
    {ctrl(Qt::Key_U), ToolIndex::Underline, 0},
    {ctrl(Qt::Key_L), ToolIndex::Alignment, 1},
    {ctrl(Qt::Key_E), ToolIndex::Alignment, 3},
    {ctrl(Qt::Key_R), ToolIndex::Alignment, 2},
    {ctrl(Qt::Key_J), ToolIndex::Alignment, 4},
    {ctrl(Qt::Key_N), ToolIndex::ButtonNew, 0},
    {ctrl(Qt::Key_O), ToolIndex::ButtonOpen, 0},
    {ctrl(Qt::Key_S), ToolIndex::ButtonSave, 0},
    {ctrlShift(Qt::Key_S), ToolIndex::ButtonSave, kSaveAs},
    {ctrl(Qt::Key_P), ToolIndex::ButtonPrint, 0},
    {ctrl(Qt::Key_Z), ToolIndex::ButtonUndo, 0},
    {ctrl(Qt::Key_Y), ToolIndex::ButtonRedo, 0},
    {ctrlShift(Qt::Key_Z), ToolIndex::ButtonRedo, 0},
    {ctrl(Qt::Key_X), ToolIndex::ButtonCut, 0},
    {ctrl(Qt::Key_C), ToolIndex::ButtonCopy, 0},
    {ctrl(Qt::Key_V), ToolIndex::ButtonPaste, 0},
    {ctrl(Qt::Key_F), ToolIndex::ButtonFind, 0},
    {ctrl(Qt::Key_H), ToolIndex::ButtonFindAndReplace, 0},
};

} // namespace

void RtfEditorClass::armShortcuts() {
    if (!m_window) return;
    for (const Shortcut& s : kShortcuts)
        if (controlField(s.index)) m_window->alert(s.key);
}

bool RtfEditorClass::takeShortcut(int keyCode) {
    for (const Shortcut& s : kShortcuts) {
        if (s.key != keyCode) continue;
        const int control = controlField(s.index);
        if (!controlVisible(control) || m_window->property(control, PropId::Disable).toBool()) return false;
        if (s.index == ToolIndex::ButtonSave && s.value == kSaveAs) {
            SaveDocumentAs();
            return true;
        }
        if (s.index == ToolIndex::Alignment) {
            const int radio = s.value == 4 ? CTLALIGNMENTJUST : 0;
            if (radio && m_window->property(radio, PropId::Disable).toBool()) return false;
            m_window->change(control, std::to_string(s.value));
        } else if (s.index == ToolIndex::Bold || s.index == ToolIndex::Italic ||
                   s.index == ToolIndex::Underline) {
            const bool on = m_window->property(control, PropId::Value).toBool();
            m_window->change(control, on ? "0" : "1");
        }
        m_window->post(platform::Event::Accepted, control);
        return true;
    }
    return false;
}

} // namespace editor
