// HTML from the clipboard or a drop (browsers, mail programs, office programs) as a document model:
// its text with basic formatting only (bold, italic, underline, strike-through, raised and lowered
// text, headings, paragraphs, line breaks, list items and table cells, from elements or from their
// inline styles), read in one pass. Scripts, styles and everything else that is not text are left
// out and never run; nothing is fetched.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <string_view>

namespace richedit {

// `html` is UTF-8; text takes the face and size of `charFormat` with the HTML's own formatting on
// top (none of the effects of the place it goes to), paragraphs take
// `paraFormat`. Malformed HTML reads as far as it makes sense; time and memory go with its size.
rtf::Document htmlModel(std::string_view html, const rtf::CharFormat& charFormat,
                        const rtf::ParaFormat& paraFormat);

} // namespace richedit
