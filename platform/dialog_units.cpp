#include "platform/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace platform {

DialogBaseUnits dialogBaseUnits(const QFont& font) {
    QFontMetrics fm(font);
    // The classic average width is measured over the 52 Latin letters, not the font's own figure.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
    DialogBaseUnits units;
    units.x = width > 0 ? width : 1;
    units.y = fm.height() > 0 ? fm.height() : 1;
    return units;
}

DialogBaseUnits systemDialogBaseUnits() {
    return dialogBaseUnits(QApplication::font());
}

int mulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    std::int64_t product = std::int64_t(a) * b;
    std::int64_t half = std::llabs(c) / 2;
    std::int64_t q = (product >= 0) == (c > 0) ? (std::llabs(product) + half) / std::llabs(c)
                                               : -((std::llabs(product) + half) / std::llabs(c));
    // Beyond the int range the result saturates rather than wrapping round to a far-off value.
    return int(std::clamp<std::int64_t>(q, INT_MIN, INT_MAX));
}

int dluToPixelsX(int dlu, DialogBaseUnits units) { return mulDiv(dlu, units.x, 4); }
int dluToPixelsY(int dlu, DialogBaseUnits units) { return mulDiv(dlu, units.y, 8); }
int pixelsToDluX(int pixels, DialogBaseUnits units) { return mulDiv(pixels, 4, units.x); }
int pixelsToDluY(int pixels, DialogBaseUnits units) { return mulDiv(pixels, 8, units.y); }

} // namespace platform
