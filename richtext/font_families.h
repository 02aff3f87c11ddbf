// The face list as a user reads it and documents name faces: one row per family under the name
// other programs write (without the foundry Qt adds when two foundries make a family), with the
// technology that best describes the family's fonts. Kept apart from the font database so that the
// folding can be checked on any set of fonts, not only the ones installed here.
#pragma once

#include "richtext/host_types.h"

#include <string>
#include <string_view>

namespace richtext {

// "Nimbus Sans [urw]" -> "Nimbus Sans": Qt's name for a family several foundries make, as fontconfig
// and documents name it. A name without such a suffix comes back unchanged.
std::string familyWithoutFoundry(std::string_view family);

// The technology byte of one font file from fontconfig's format ("TrueType", "CFF", "Type 1",
// "PCF", ...), its capabilities ("otlayout:latn ...") and whether it is an outline font. Every
// outline font carries the TrueType bit, so that it is marked as scalable in the list.
std::uint8_t fontTechnology(std::string_view format, std::string_view capability, bool outline);

// Adds `faceName` (already cut to a face name's length) to a face-ordered queue, or, when a row of
// that name in any letter case is there, keeps whichever technology is the better one.
void addFace(FontFamilyQueue& queue, std::string_view faceName, std::uint8_t technology);

} // namespace richtext
