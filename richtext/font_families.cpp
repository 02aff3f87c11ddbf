#include "richtext/font_families.h"

#include "base/ascii.h"

#include <algorithm>

namespace richtext {

namespace {

// Face-name order: letters without regard to case. Names that differ only in case are one face.
bool faceBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(base::lowerAscii(x)) <
               static_cast<unsigned char>(base::lowerAscii(y));
    });
}

// Which of a family's technologies names it: the one a document set in it is most likely drawn
// with, the richest outline first and bitmaps last.
int technologyRank(std::uint8_t technology) {
    if (technology & kTrueTypeOpenType) return 6;
    if (technology & kPostScriptOpenType) return 5;
    if (technology & kType1Font) return 3;
    if (technology & kTrueTypeFontType) return 4;
    if (technology & kDeviceFontType) return 2;
    if (technology & kRasterFontType) return 1;
    return 0;
}

} // namespace

std::string familyWithoutFoundry(std::string_view family) {
    const std::size_t bracket = family.rfind(" [");
    if (bracket != std::string_view::npos && bracket > 0 && family.back() == ']')
        family = family.substr(0, bracket);
    return std::string(family);
}

std::uint8_t fontTechnology(std::string_view format, std::string_view capability, bool outline) {
    if (format == "TrueType") {
        std::uint8_t type = kTrueTypeFontType;
        if (capability.find("otlayout:") != std::string_view::npos) type |= kTrueTypeOpenType;
        return type;
    }
    if (format == "CFF") return kTrueTypeFontType | kPostScriptOpenType;
    // A Type 1 font scales like the others; the list has no mark of its own for it.
    if (format == "Type 1") return kTrueTypeFontType | kType1Font;
    return outline ? kTrueTypeFontType : kRasterFontType;
}

void addFace(FontFamilyQueue& queue, std::string_view faceName, std::uint8_t technology) {
    auto at = std::lower_bound(
        queue.begin(), queue.end(), faceName,
        [](const FontFamilyRow& row, std::string_view n) { return faceBefore(row.faceName, n); });
    if (at != queue.end() && base::equalNoCase(at->faceName, faceName)) {
        if (technologyRank(technology) > technologyRank(at->type)) at->type = technology;
        return;
    }
    queue.insert(at, FontFamilyRow{std::string(faceName), 0, technology});
}

} // namespace richtext
