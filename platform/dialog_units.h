// Dialog units: the font-relative measure in which window descriptions give positions and sizes.
// One horizontal unit is a quarter of the font's average character width, one vertical unit an
// eighth of its height, as the runtime this layer replaces defines them.
#pragma once

#include <QFont>

namespace platform {

struct DialogBaseUnits {
    int x = 8;  // average character width, pixels
    int y = 16; // character height, pixels
};

// Base units of a font (the window's font for its controls).
DialogBaseUnits dialogBaseUnits(const QFont& font);
// Base units of the system's default dialog font.
DialogBaseUnits systemDialogBaseUnits();

// Conversions; pixel results round to nearest, like MulDiv.
int dluToPixelsX(int dlu, DialogBaseUnits units);
int dluToPixelsY(int dlu, DialogBaseUnits units);
int pixelsToDluX(int pixels, DialogBaseUnits units);
int pixelsToDluY(int pixels, DialogBaseUnits units);

// MulDiv: a * b / c rounded to nearest in 64 bits, saturated to the int range; -1 when c is 0.
int mulDiv(int a, int b, int c);

} // namespace platform
