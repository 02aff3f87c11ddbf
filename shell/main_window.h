// The main window: the current RTF document shown three ways (rendered, as RTF source, as source
// with every "{" doubled), the Edit button that runs the editor on it, and the link line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// Runs the main window; returns when it has closed.
void MainWindow();

// The address the link line opens, and the text it shows.
inline constexpr const char* kIconSiteAddress = "https://gitlab.gnome.org/";

// What the Edit button runs: the editor window on a text and a title, giving back the text to keep.
using EditorProcedure = std::function<std::string(std::string_view rtf, std::string_view title)>;
// Tests may put another procedure in the editor window's place; an empty one restores the editor
// window (RTFEditor).
void setEditorProcedure(EditorProcedure procedure);

} // namespace shell
