#include "platform/icon_map.h"

#include "base/ascii.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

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
    // The program's own icon, as installed (or carried) under its application ID.
    {"RO-MX1_NOTEBOOK-PEN.ICO", SCRIVLET_APP_ID ",x-office-document,accessories-text-editor"},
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

// Our own icon before it is installed into the hicolor theme: the program carries it.
QIcon resourceIcon(const QString& name) {
    QIcon icon;
    for (const char* size : {"48x48", "128x128"}) {
        const QString path = QStringLiteral(":/icons/hicolor/%1/apps/%2.png").arg(QLatin1String(size), name);
        if (QFile::exists(path)) icon.addFile(path);
    }
    return icon;
}

// The desktop's icon theme by name. Without a theme of the desktop's own (a headless run, a bare
// window manager) the Adwaita theme the setup installs stands in, as hicolor holds no action icons. Adwaita
// ships some action icons only as "<name>-symbolic.symbolic.png", a name of its own.
QIcon themeIcon(const QString& name) {
    static const bool themeChosen = [] {
        // A platform without a desktop (offscreen) searches only the program's resources: add the
        // desktop's standard icon folders, $XDG_DATA_DIRS/icons.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!paths.contains(dir)) paths << dir;
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)themeChosen;
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) icon = QIcon::fromTheme(name + QStringLiteral("-symbolic.symbolic"));
    if (icon.isNull()) icon = resourceIcon(name);
    return icon;
}

// A picture drawn by `paint` on a 16 by 16 grid, at every scale a screen may ask for, so that it is
// sharp at 2x rather than a 16-pixel picture blown up.
template <class Paint> QIcon drawnIcon(Paint paint) {
    QIcon icon;
    for (int scale : {1, 2, 3}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.scale(scale, scale);
        paint(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon drawnSwatch(unsigned rgb) {
    return drawnIcon([rgb](QPainter& painter) {
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
        painter.setBrush(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        painter.drawRect(QRectF(1.5, 2.5, 13, 11));
    });
}

QIcon drawnFontMark(const FontMark& mark) {
    return drawnIcon([&mark](QPainter& painter) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(std::strlen(mark.letters) > 1 ? 10 : 13);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor((mark.rgb >> 16) & 0xFF, (mark.rgb >> 8) & 0xFF, mark.rgb & 0xFF));
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(mark.letters));
    });
}

// A neutral mark with the name's first letter, for names nothing else covers.
QIcon drawnMark(std::string_view name) {
    std::string_view letters = name.substr(name.starts_with('~') ? 1 : 0, 1);
    const QString letter = QString::fromUtf8(letters.data(), int(letters.size())).toUpper();
    return drawnIcon([&letter](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0x30, 0x50, 0x80));
        painter.setBrush(QColor(0xD8, 0xE4, 0xF4));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    });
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
