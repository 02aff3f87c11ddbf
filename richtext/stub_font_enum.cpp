// Stand-in font lists until the real enumeration lands: no rows. Delete this file when
// font_enum.cpp defines these.
#include "richtext/format_interfaces.h"

namespace richtext {

void enumFontFamilies(IRichTextControl&, FontFamilyQueue&) {}
void enumFontScripts(IRichTextControl&, FontScriptQueue&, const char*) {}

} // namespace richtext
