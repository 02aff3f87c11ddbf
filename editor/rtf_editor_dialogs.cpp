// The editor object's four dialogs (Find, Find and Replace, Tabs, Paragraph Indents) are not built
// yet: their entry points do nothing, and the windows keep the buttons that open them disabled.
#include "editor/rtf_editor.h"

namespace editor {

void RtfEditorClass::ParagraphIndents() {}

void RtfEditorClass::TabStops(std::uint8_t) {}

std::uint8_t RtfEditorClass::OpenFind(std::string_view) {
    return 0;
}

std::uint8_t RtfEditorClass::OpenFindAndReplace(std::string_view) {
    return 0;
}

} // namespace editor
