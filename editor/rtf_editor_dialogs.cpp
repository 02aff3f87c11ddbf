// The editor object's search dialogs as the toolbar starts them: the dialog runs on a thread of its
// own, owned by the editor's window, while the editor's window waits for the event that ends it.
// Meanwhile the text goes on taking typing and the toolbar does nothing; a close request that came
// meanwhile is handled once the dialog has ended, the usual way.
#include "editor/rtf_editor.h"
#include "editor/search_dialogs.h"

#include "platform/threads.h"
#include "platform/window.h"

#include <string>

namespace editor {

namespace {

std::uint8_t runSearchDialog(platform::Window* window, bool replacing, std::string_view initialText,
                             richtext::IRichTextControl* control) {
    if (!window) return 0;
    const int thread = platform::startProcedure([text = std::string(initialText), control, replacing] {
        if (replacing)
            ReplaceDialog(text, control);
        else
            FindDialog(text, control);
    });
    if (!thread) return 0;
    return window->waitFor({EventSearchEnded, EventSearchFound}, thread) == EventSearchFound ? 1 : 0;
}

} // namespace

std::uint8_t RtfEditorClass::OpenFind(std::string_view initialText) {
    return runSearchDialog(m_window, false, initialText, RTF);
}

std::uint8_t RtfEditorClass::OpenFindAndReplace(std::string_view initialText) {
    return runSearchDialog(m_window, true, initialText, RTF);
}

} // namespace editor
