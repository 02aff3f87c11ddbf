/*
 * Builds the code-view text by writing each "{" of the source twice, after trailing blanks are
 * dropped, and cut to kCodeBufferSize bytes; RefreshCodeViews fills both code views from the RTF
 * buffer.
 */
#include "shell/code_text.h"

#include "base/utf8.h"

#include <algorithm>

namespace shell {

std::string MakeCodeText(std::string_view source) {
    source = platform::trimTrailingBlanks(source);
    std::string code;
    // Reserves one extra byte per brace: a 10-byte source with 2 braces reserves 12, never more
    // than the cap.
    code.reserve(std::min(source.size() + std::size_t(std::count(source.begin(), source.end(), '{')),
                          kCodeBufferSize));
    for (char c : source) {
        code += c;
        if (c == '{') code += '{';
    }
    base::utf8Truncate(code, kCodeBufferSize);
    return code;
}

void RefreshCodeViews(const platform::FixedText& rtf, platform::FixedText& text, platform::FixedText& code) {
    text.assign(rtf.value());
    code.assign(MakeCodeText(text.value()));
}

} // namespace shell
