#include "richtext/document_formats.h"

#include "platform/dialogs.h"
#include "richedit/richedit_constants.h"

#include <cstring>

namespace richtext {

using richedit::SF_RTF;
using richedit::SF_TEXT;

namespace {

constexpr int kRtfFilter = 1;
constexpr int kTextFilter = 2;
constexpr int kAllFilter = 3;

} // namespace

std::uint32_t detectStreamFormat(const char* data, std::size_t length) {
    if (!data || length == 0 || data[0] == '\0') return 0;
    if (length >= 5 && std::memcmp(data, "{\\rtf", 5) == 0) return SF_RTF;
    return SF_TEXT;
}

std::string withDefaultExtension(std::string_view name, int filterIndex) {
    if (filterIndex != kRtfFilter && filterIndex != kTextFilter) return std::string(name);
    if (!name.empty() && name.front() == '"') return std::string(name);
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
        chosen = format;
        break;
    default:
        return 0;
    }
    path = saving ? withDefaultExtension(name, filter) : name;
    return chosen;
}

} // namespace richtext
