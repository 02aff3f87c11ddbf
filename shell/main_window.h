// The main window: the current RTF document shown three ways (rendered, as RTF source, as source
// with every "{" doubled), the Edit button that runs the editor on it, and the link line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// Runs the main window; returns when it has closed. A `documentFile` (RTF or plain text, as on the
// command line) becomes the window's RTF text as if the editor had opened it and brought it back:
// a file that cannot be read, or whose RTF does not fit, is reported and the text stays empty.
void MainWindow(std::string_view documentFile = {});

// The address the link line opens, and the text it shows.
inline constexpr const char* kIconSiteAddress = "https://gitlab.gnome.org/";

// What the Edit button runs: the editor window on a text and a title, giving back the text to keep.
using EditorProcedure = std::function<std::string(std::string_view rtf, std::string_view title)>;
// Tests may put another procedure in the editor window's place; an empty one restores the editor
// window (RTFEditor).
void setEditorProcedure(EditorProcedure procedure);

} // namespace shell
