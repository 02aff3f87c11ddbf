// The editor window: a formatting toolbar over a rich-text control, driven by the editor component,
// that edits the RTF passed in and gives back the text to keep (the edited one on Save or when the
// user brings the changes back, otherwise the one passed in).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::size_t kEditorBufferSize = 100000; // the editor's LOC:RTF

// Texts of the window.
inline constexpr const char* kEditorHeader = "Create, Edit, Save RTF to use";
inline constexpr const char* kChangedQuestion =
    "The RTF has changed.  Do you want to bring changes back to the main window?";
inline constexpr const char* kChangedCaption = "RTF has changed";
inline constexpr const char* kTooLongCaption = "RTF too long";

// The message shown when the edited RTF (`length` bytes) cannot be given back because at most
// `room` bytes fit.
std::string tooLongMessage(std::size_t length, std::size_t room);

// Runs the editor window on `rtf` (trailing blanks are not part of it) with `title` as the
// document's title; returns when the window has closed. The caller keeps at most `capacity` bytes:
// a document that does not fit is never given back cut, the window says so and stays open instead.
std::string RTFEditor(std::string_view rtf, std::string_view title, std::size_t capacity = kEditorBufferSize);

// Whether two RTF texts are the same once trailing blanks are dropped and letter case ignored.
bool sameRtf(std::string_view a, std::string_view b);

} // namespace shell
