// How documents tell their stream format and how the user picks a file and its format: detection
// by the first bytes, and the Load/Save file dialog with its filter, default extensions and result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace richtext {

inline constexpr const char* kDocumentFilter =
    "Rich Text Format (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt|All Documents (*.*)|*.*";

// 0 for no data (missing, empty, or a first byte 0), SF_RTF for data beginning with "{\rtf", else
// SF_TEXT.
std::uint32_t detectStreamFormat(const char* data, std::size_t length);

// File dialog modes.
inline constexpr int kNoDialog = 0;
inline constexpr int kLoadDialog = 1;
inline constexpr int kSaveDialog = 2;

// Asks for a file: "Load" (an open dialog) or "Save" (a save dialog), starting from `path` with the
// filter of `format` preselected (0 counts as SF_RTF). Returns SF_RTF for the first filter, SF_TEXT
// for the second, and 0 when cancelled (path unchanged). With "All Documents" a saved name ending
// .txt or .rtf gives that format, any other name `format`. A saved name without an extension gets
// the chosen filter's. The filters the user picks by name win over the extension typed.
std::uint32_t runFileDialog(int mode, std::string& path, std::uint32_t format);

// The format a file name's extension names (.txt text, .rtf RTF, either case), in place of the low
// two bits of `format`; `format` itself for any other name.
std::uint32_t formatOfName(std::string_view name, std::uint32_t format);

// `name` with ".rtf" (filter 1) or ".txt" (filter 2) appended when its last part has no extension:
// scanning back from the end, a '.' first means it has one, a ':', '\' or '/' first means it has
// none; a name with none of these stays as it is, and so does a quoted name or another filter.
std::string withDefaultExtension(std::string_view name, int filterIndex);

} // namespace richtext
