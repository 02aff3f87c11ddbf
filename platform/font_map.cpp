#include "platform/font_map.h"

#include <mutex>

namespace platform {

void installFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
        QFont::insertSubstitutions("Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"});
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
        QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans"});
        QFont::insertSubstitutions("Verdana", {"DejaVu Sans", "Liberation Sans"});
        QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
        QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
    });
}

int fontStyleOf(const QFont& font) {
    int style = int(font.weight());
    if (font.italic()) style |= kFontItalic;
    if (font.underline()) style |= kFontUnderline;
    if (font.strikeOut()) style |= kFontStrikeout;
    return style;
}

void setFontStyle(QFont& font, int style) {
    int weight = style & kFontWeightMask;
    font.setWeight(QFont::Weight(weight >= 100 && weight <= 900 ? weight : kFontWeightNormal));
    font.setItalic(style & kFontItalic);
    font.setUnderline(style & kFontUnderline);
    font.setStrikeOut(style & kFontStrikeout);
}

QFont applyFontDesc(const QFont& base, const FontDesc& desc) {
    installFontSubstitutions();
    QFont font = base;
    if (!desc.name.empty()) font.setFamily(QString::fromStdString(desc.name));
    if (desc.size > 0) font.setPointSize(desc.size);
    if (desc.style != 0) setFontStyle(font, desc.style);
    return font;
}

QColor colorFromRuntime(int bgr) {
    if (bgr == kColorNone || (bgr & 0x80000000)) return QColor();
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int colorToRuntime(const QColor& color) {
    if (!color.isValid()) return kColorNone;
    return (color.blue() << 16) | (color.green() << 8) | color.red();
}

} // namespace platform
