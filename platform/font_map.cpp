/*
 * Holds the face-substitution table given to Qt, and converts runtime font descriptions, style
 * words and 0x00BBGGRR colours to and from their Qt forms. applyFontDesc installs the
 * substitutions before it sets any family, so a runtime face name is looked up with them in place.
 */
#include "platform/font_map.h"

#include <mutex>

namespace platform {

namespace {

// Kept in face-name order, as faceSubstitutes() promises. Both families go to Qt best first.
constexpr FaceSubstitute kFaceSubstitutes[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans"}, true},
    {"Arial Narrow", {"Liberation Sans Narrow", "Liberation Sans"}, true},
    {"Calibri", {"Carlito", "DejaVu Sans"}, true},
    {"Cambria", {"Caladea", "DejaVu Serif"}, true},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono"}, true},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}, true},
    {"Helvetica", {"Liberation Sans", "DejaVu Sans"}, true},
    {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"}, false},
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}, false},
    {"Tahoma", {"DejaVu Sans", "Liberation Sans"}, false},
    {"Times", {"Liberation Serif", "DejaVu Serif"}, true},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}, true},
    {"Verdana", {"DejaVu Sans", "Liberation Sans"}, false},
};

} // namespace

std::span<const FaceSubstitute> faceSubstitutes() {
    return kFaceSubstitutes;
}

void installFontSubstitutions() {
    static std::once_flag once;
    // call_once ensures the table is inserted only once, even when several threads get here
    // together.
    std::call_once(once, [] {
        for (const FaceSubstitute& s : kFaceSubstitutes)
            QFont::insertSubstitutions(s.face, {s.families[0], s.families[1]});
    });
}

int fontStyleOf(const QFont& font) {
    // The weight fills the low bits and the flags are ORed above it, so a bold italic font gives
    // 700 | kFontItalic.
    int style = int(font.weight());
    if (font.italic()) style |= kFontItalic;
    if (font.underline()) style |= kFontUnderline;
    if (font.strikeOut()) style |= kFontStrikeout;
    return style;
}

void setFontStyle(QFont& font, int style) {
    int weight = style & kFontWeightMask;
    // A weight outside 100..900, such as the 0 of a style word made of flags only, becomes
    // kFontWeightNormal.
    font.setWeight(QFont::Weight(weight >= 100 && weight <= 900 ? weight : kFontWeightNormal));
    font.setItalic(style & kFontItalic);
    font.setUnderline(style & kFontUnderline);
    font.setStrikeOut(style & kFontStrikeout);
}

QFont applyFontDesc(const QFont& base, const FontDesc& desc) {
    installFontSubstitutions();
    QFont font = base;
    if (!desc.name.empty()) font.setFamily(QString::fromStdString(desc.name));
    // An empty name, a size of 0 or less, and a style of 0 each keep the base font's value for
    // that part.
    if (desc.size > 0) font.setPointSize(desc.size);
    if (desc.style != 0) setFontStyle(font, desc.style);
    return font;
}

QColor colorFromRuntime(int bgr) {
    // Any value with bit 31 set is treated as no colour. 0x00FF8000 gives red 0x00, green 0x80,
    // blue 0xFF.
    if (bgr == kColorNone || (bgr & 0x80000000)) return QColor();
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int colorToRuntime(const QColor& color) {
    if (!color.isValid()) return kColorNone;
    // Alpha is dropped; only the three 8-bit channels are packed.
    return (color.blue() << 16) | (color.green() << 8) | color.red();
}

} // namespace platform
