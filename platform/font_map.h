// Runtime fonts (face name, point size, style word of weight and bits, 0x00BBGGRR colour,
// character set) on Qt fonts. Face names the windows use resolve through fontconfig to the
// metric-compatible families installed with the program.
#pragma once

#include "platform/window_description.h"

#include <QColor>
#include <QFont>

#include <span>

namespace platform {

// A face name that documents and window descriptions use, and the installed families drawn in its
// place, best first. With `sameMetrics` the first family has the face's character widths, so text
// set in it breaks its lines where the face would.
struct FaceSubstitute {
    const char* face;
    const char* families[2];
    bool sameMetrics;
};
// Every face with substitutes, in face-name order.
std::span<const FaceSubstitute> faceSubstitutes();
// Registers the substitutions for those face names once per process.
void installFontSubstitutions();
// `base` with the given parts of `desc` applied (parts not given are inherited).
QFont applyFontDesc(const QFont& base, const FontDesc& desc);
// The style word of a font: weight | kFontItalic | kFontUnderline | kFontStrikeout.
int fontStyleOf(const QFont& font);
void setFontStyle(QFont& font, int style);
// 0x00BBGGRR to and from QColor; kColorNone gives an invalid colour.
QColor colorFromRuntime(int bgr);
int colorToRuntime(const QColor& color);

} // namespace platform
