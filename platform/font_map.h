// Runtime fonts (face name, point size, style word of weight and bits, 0x00BBGGRR colour,
// character set) on Qt fonts. Face names the windows use resolve through fontconfig to the
// metric-compatible families installed with the program.
#pragma once

#include "platform/window_description.h"

#include <QColor>
#include <QFont>

namespace platform {

// Registers the substitutions for the classic face names once per process.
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
