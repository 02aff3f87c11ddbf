#include "platform/icon_map.h"

#include "base/ascii.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace platform {

namespace {

struct IconEntry {
    const char* name;       // upper case
    const char* themeNames; // comma-separated, tried in order
};

constexpr std::array<IconEntry, 33> kIcons = {{
    {"RO-MX2_PEN.ICO", "document-edit,accessories-text-editor"},
    {"RO-MX2_DOOR-2.ICO", "application-exit,system-log-out"},
    {"RO-MX2_HAND-PEN.ICO", "accessories-text-editor,document-edit"},
    {"RO-MX1_NOTEBOOK-PEN.ICO", "x-office-document,accessories-text-editor"},
    {"NEW.ICO", "document-new"},
    {"OPEN.ICO", "document-open"},
    {"SAVE.ICO", "document-save"},
    {"PRINT.ICO", "document-print"},
    {"RFIND.ICO", "edit-find"},
    {"RREPLACE.ICO", "edit-find-replace"},
    {"CUT.ICO", "edit-cut"},
    {"COPY.ICO", "edit-copy"},
    {"PASTE.ICO", "edit-paste"},
    {"UNDO.ICO", "edit-undo"},
    {"REDO.ICO", "edit-redo"},
    {"TABSTOP.ICO", "go-last,format-indent-more"},
    {"PARA.ICO", "format-indent-more"},
    {"JUSTLFT.ICO", "format-justify-left"},
    {"JUSTCTR.ICO", "format-justify-center"},
    {"JUSTRT.ICO", "format-justify-right"},
    {"JUSTJUST.ICO", "format-justify-fill"},
    {"BULLETS.ICO", "view-list-bullet,format-unordered-list"},
    {"~SBULLETS.ICO", "view-list-ordered,format-ordered-list"},
    {"BOLD.ICO", "format-text-bold"},
    {"ITALIC.ICO", "format-text-italic"},
    {"UNDRLINE.ICO", "format-text-underline"},
    {"PRINTER.ICO", "printer,document-print"},
    {"TRUETYPE.ICO", "font-x-generic,preferences-desktop-font"},
    {"OPENTYPE.ICO", "font-x-generic,preferences-desktop-font"},
    {"BITMAP.ICO", "image-x-generic"},
    {"~COLOR.ICO", "color-select,preferences-color"},
    {"~BCOLOR.ICO", "preferences-color,color-select"},
    {"~PRNFONT.ICO", "printer,document-print"},
}};

// Marks of font technologies, drawn: the letters a font list shows beside a face.
struct FontMark {
    const char* name;
    const char* letters;
    unsigned rgb;
};

constexpr std::array<FontMark, 3> kFontMarks = {{
    {"~BMPFONT.ICO", "a", 0x606060},
    {"~TTFFONT.ICO", "TT", 0x1A5FB4},
    {"~OPENFONT.ICO", "O", 0x26A269},
}};

struct Swatch {
    const char* name;
    unsigned rgb;
};

constexpr std::array<Swatch, 17> kSwatches = {{
    {"~BLACK.BMP", 0x000000},
    {"~MAROON.BMP", 0x800000},
    {"~GREEN.BMP", 0x008000},
    {"~OLIVE.BMP", 0x808000},
    {"~NAVY.BMP", 0x000080},
    {"~PURPLE.BMP", 0x800080},
    {"~TEAL.BMP", 0x008080},
    {"~GRAY.BMP", 0x808080},
    {"~SILVER.BMP", 0xC0C0C0},
    {"~RED.BMP", 0xFF0000},
    {"~LIME.BMP", 0x00FF00},
    {"~YELLOW.BMP", 0xFFFF00},
    {"~BLUE.BMP", 0x0000FF},
    {"~FUCHSIA.BMP", 0xFF00FF},
    {"~FUSCHIA.BMP", 0xFF00FF}, // the spelling the colour lists use
    {"~AQUA.BMP", 0x00FFFF},
    {"~WHITE.BMP", 0xFFFFFF},
}};

// Names are matched in any ASCII letter case, so the cache keeps one picture per folded name.
std::string foldedName(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), base::lowerAscii);
    return out;
}

// Theme icons are looked up in the installed theme folders directly as well, since the theme
// ships its action icons as "<name>-symbolic.symbolic.png" files only.
QIcon themeIcon(const QString& name) {
    QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) return icon;
    QIcon built;
    QStringList roots = QIcon::themeSearchPaths();
    roots << "/usr/share/icons";
    for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("hicolor")}) {
        for (const QString& root : roots) {
            QDir dir(root + "/" + theme);
            if (!dir.exists()) continue;
            for (const QString& size : dir.entryList({"*x*"}, QDir::Dirs)) {
                QDir sizeDir(dir.filePath(size));
                for (const QString& context : sizeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    for (const QString& file : {name + ".png", name + "-symbolic.symbolic.png"}) {
                        QString path = sizeDir.filePath(context + "/" + file);
                        if (QFileInfo::exists(path)) built.addFile(path);
                    }
                }
            }
            if (!built.isNull()) return built;
        }
    }
    return built;
}

QIcon drawnSwatch(unsigned rgb) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    painter.drawRect(1, 2, 13, 11);
    return QIcon(pixmap);
}

QIcon drawnFontMark(const FontMark& mark) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setFamily(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(std::strlen(mark.letters) > 1 ? 10 : 13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor((mark.rgb >> 16) & 0xFF, (mark.rgb >> 8) & 0xFF, mark.rgb & 0xFF));
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(mark.letters));
    return QIcon(pixmap);
}

// A neutral mark with the name's first letter, for names nothing else covers.
QIcon drawnMark(std::string_view name) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x30, 0x50, 0x80));
    painter.setBrush(QColor(0xD8, 0xE4, 0xF4));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    std::string_view letters = name.substr(name.starts_with('~') ? 1 : 0, 1);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter,
                     QString::fromUtf8(letters.data(), int(letters.size())).toUpper());
    return QIcon(pixmap);
}

} // namespace

bool swatchColor(std::string_view name, unsigned& rgb) {
    for (const Swatch& s : kSwatches)
        if (base::equalNoCase(name, s.name)) {
            rgb = s.rgb;
            return true;
        }
    return false;
}

std::vector<QString> themeNamesFor(std::string_view name) {
    for (const IconEntry& e : kIcons)
        if (base::equalNoCase(name, e.name)) {
            std::vector<QString> names;
            for (const QString& n : QString::fromLatin1(e.themeNames).split(','))
                names.push_back(n);
            return names;
        }
    return {};
}

bool hasThemeIcon(std::string_view name) {
    for (const QString& theme : themeNamesFor(name))
        if (!themeIcon(theme).isNull()) return true;
    return false;
}

QIcon iconFor(std::string_view name) {
    static QHash<QString, QIcon> cache;
    QString key = QString::fromStdString(foldedName(name));
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QIcon icon;
    unsigned rgb = 0;
    if (swatchColor(name, rgb)) icon = drawnSwatch(rgb);
    for (const FontMark& mark : kFontMarks)
        if (icon.isNull() && base::equalNoCase(name, mark.name)) icon = drawnFontMark(mark);
    for (const QString& theme : themeNamesFor(name)) {
        if (!icon.isNull()) break;
        icon = themeIcon(theme);
    }
    if (icon.isNull()) icon = drawnMark(name.empty() ? std::string_view("?") : name);
    cache.insert(key, icon);
    return icon;
}

} // namespace platform
