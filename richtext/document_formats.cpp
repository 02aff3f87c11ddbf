/*
 * Decides a document's stream format from a file name's extension or a stream's first bytes, and
 * runs the Load/Save file dialog. runFileDialog preselects the filter that matches the format and
 * lets the platform dialog change the name and the filter. It then turns the chosen filter into a
 * format, using formatOfName for "All Documents", and gives a saved name its default extension
 * through withDefaultExtension.
 */
#include "richtext/document_formats.h"

#include "platform/dialogs.h"
#include "richedit/richedit_constants.h"

#include <cstring>

namespace richtext {

using richedit::SF_RTF;
using richedit::SF_TEXT;

namespace {

// One-based indices of the entries in kDocumentFilter, as the dialog reads and returns them
// through its filter pointer.
constexpr int kRtfFilter = 1;
constexpr int kTextFilter = 2;
constexpr int kAllFilter = 3;

} // namespace

std::uint32_t formatOfName(std::string_view name, std::uint32_t format) {
    const std::size_t cut = name.find_last_of("/\\:");
    const std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
    const std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos) return format;
    std::string extension(last.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // Only the low two bits change, so the other bits of `format` pass through: "Note.TXT" keeps
    // them and gains SF_TEXT.
    if (extension == "txt") return (format & ~3u) | SF_TEXT;
    if (extension == "rtf") return (format & ~3u) | SF_RTF;
    return format;
}

std::uint32_t detectStreamFormat(const char* data, std::size_t length) {
    if (!data || length == 0 || data[0] == '\0') return 0;
    if (length >= 5 && std::memcmp(data, "{\\rtf", 5) == 0) return SF_RTF;
    return SF_TEXT;
}

std::string withDefaultExtension(std::string_view name, int filterIndex) {
    if (filterIndex != kRtfFilter && filterIndex != kTextFilter) return std::string(name);
    if (!name.empty() && name.front() == '"') return std::string(name);
    // Example: "C:\docs\note" meets '\' before any '.' and becomes "C:\docs\note.rtf" with filter
    // 1, while "note.v1" meets '.' first and stays as it is.
    for (std::size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '.') break;
        if (c == ':' || c == '\\' || c == '/')
            return std::string(name) + (filterIndex == kRtfFilter ? ".rtf" : ".txt");
    }
    return std::string(name);
}

std::uint32_t runFileDialog(int mode, std::string& path, std::uint32_t format) {
    if (mode == kNoDialog) return 0;
    if (format == 0) format = SF_RTF;
    int filter = (format & 3) == SF_TEXT ? kTextFilter : kRtfFilter;
    std::string name = path;
    const bool saving = mode != kLoadDialog;
    if (!platform::fileDialog(saving ? "Save" : "Load", name, kDocumentFilter,
                              saving ? platform::FileFlag::Save : platform::FileFlag::Open, &filter))
        return 0;
    std::uint32_t chosen = 0;
    switch (filter) {
    case kRtfFilter:
        chosen = SF_RTF;
        break;
    case kTextFilter:
        chosen = SF_TEXT;
        break;
    case kAllFilter:
        // All documents: a name ending .txt or .rtf says what it is; any other keeps the format.
        chosen = saving ? formatOfName(name, format) : format;
        break;
    default:
        // A filter index outside the three counts as cancelled, so path is left unchanged.
        return 0;
    }
    path = saving ? withDefaultExtension(name, filter) : name;
    return chosen;
}

} // namespace richtext
