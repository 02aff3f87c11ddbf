// The editor's two search dialogs, Find and Find and Replace. Each runs as a procedure started on a
// runtime thread of its own, works on the document through the rich-text control's interface, and
// tells the editor it has ended only by posting one of the events below to the thread of the
// editor's window, which waits for it.
#pragma once

#include <string_view>

namespace richtext {
class IRichTextControl;
}

namespace editor {

// What a search dialog posts when it ends: nothing was found, or something was found or replaced.
inline constexpr int EventSearchEnded = 0x3000;
inline constexpr int EventSearchFound = 0x3001;

// The dialogs' windows.
inline constexpr const char* kFindWindow = "P49$W";
inline constexpr const char* kReplaceWindow = "P50$W";

// The message when a search finds nothing.
inline constexpr const char* kSearchCaption = "Search";

// The thread procedures: `text` is the search text to start with (blank: the selection, or the
// last text the control searched for), `control` the document's control (null: none).
void FindDialog(std::string_view text, richtext::IRichTextControl* control);
void ReplaceDialog(std::string_view text, richtext::IRichTextControl* control);

} // namespace editor
