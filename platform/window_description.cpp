/*
 * Turns a JSON window description into a WindowDesc. loadWindowDescription resolves a name to a
 * path and reads the file, and parseWindowDescription reads the window's own fields. parseControls
 * then walks the nested "controls" arrays depth-first, numbering each control as it appends it.
 * Small readers (str, color, font, fontStyle, at) convert single JSON values and fall back to the
 * header's defaults when a value is absent or of the wrong type. parseColor, parseKeyName and
 * parseNumberPicture are the text formats these readers share with callers, and the first failing
 * control stops the whole parse.
 */
#include "platform/window_description.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <Qt>

#include <algorithm>

namespace platform {

// Control numbers start at 1, so number n lives at controls[n - 1]; 0, negatives and numbers past
// the end give null.
const ControlDesc* WindowDesc::control(int number) const {
    if (number < 1 || number > int(controls.size())) return nullptr;
    return &controls[number - 1];
}

int WindowDesc::numberOf(std::string_view use) const {
    // The first control with that use wins. Controls with an empty use are skipped, so asking for
    // an empty use returns 0.
    for (const ControlDesc& c : controls)
        if (!c.use.empty() && c.use == use) return c.number;
    return 0;
}

int parseColor(std::string_view text) {
    // Only exactly seven characters starting with '#' pass, so "#abc" or "112233" give kColorNone.
    if (text.size() != 7 || text[0] != '#') return kColorNone;
    int rgb = 0;
    for (char c : text.substr(1)) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return kColorNone;
        rgb = rgb * 16 + digit;
    }
    // The hex digits read as 0xRRGGBB and are swapped to 0x00BBGGRR: "#112233" gives rgb 0x112233,
    // then r 0x11, g 0x22 and b 0x33, and the result is 0x332211.
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (b << 16) | (g << 8) | r;
}

int parseKeyName(std::string_view name) {
    static const struct {
        std::string_view name;
        int key;
    } kKeys[] = {
        {"Insert", Qt::Key_Insert}, {"Delete", Qt::Key_Delete}, {"Esc", Qt::Key_Escape},
        {"Escape", Qt::Key_Escape}, {"Enter", Qt::Key_Return},  {"Return", Qt::Key_Return},
        {"Tab", Qt::Key_Tab},       {"Space", Qt::Key_Space},   {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},       {"PgUp", Qt::Key_PageUp},   {"PgDn", Qt::Key_PageDown},
    };
    int modifiers = 0;
    // Each word before a '+' must be Ctrl, Shift or Alt, or the whole name fails. A '+' that ends
    // the name is not taken as a separator: the loop stops and leaves it in the key word.
    while (true) {
        const std::size_t plus = name.find('+');
        if (plus == std::string_view::npos || plus + 1 == name.size()) break;
        const std::string_view word = name.substr(0, plus);
        if (word == "Ctrl")
            modifiers |= int(Qt::ControlModifier);
        else if (word == "Shift")
            modifiers |= int(Qt::ShiftModifier);
        else if (word == "Alt")
            modifiers |= int(Qt::AltModifier);
        else
            return 0;
        name.remove_prefix(plus + 1);
    }
    for (const auto& k : kKeys)
        if (k.name == name) return k.key | modifiers;
    // A single capital letter or digit is its own Qt key code, which equals its character code;
    // lowercase letters are not accepted.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return int(name[0]) | modifiers;
    // F1 to F24 map onto consecutive Qt codes from Key_F1: "F12" gives n 12 and Key_F1 + 11, while
    // "F0", "F25" and "F1x" give 0.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 24) return (Qt::Key_F1 + n - 1) | modifiers;
    }
    return 0;
}

std::optional<NumberPicture> parseNumberPicture(std::string_view picture) {
    // Accepted forms are N or n, an optional '-' for a sign, an optional '_', then one or two
    // digits, in that order. "N-_6" gives signed with 6 digits, "N_-6" fails on the '-', and "N10"
    // fails the 1 to 9 check.
    if (picture.empty() || (picture[0] != 'N' && picture[0] != 'n')) return std::nullopt;
    picture.remove_prefix(1);
    NumberPicture number;
    if (!picture.empty() && picture[0] == '-') {
        number.isSigned = true;
        picture.remove_prefix(1);
    }
    if (!picture.empty() && picture[0] == '_') picture.remove_prefix(1);
    if (picture.empty() || picture.size() > 2) return std::nullopt;
    for (char c : picture) {
        if (c < '0' || c > '9') return std::nullopt;
        number.digits = number.digits * 10 + (c - '0');
    }
    if (number.digits < 1 || number.digits > 9) return std::nullopt;
    return number;
}

namespace {

// An absent or non-string value reads as an empty string.
std::string str(const QJsonObject& o, const char* key) {
    return o.value(key).toString().toStdString();
}

int color(const QJsonValue& v) {
    // A number is taken as already packed, a string goes through parseColor, and anything else
    // means no colour.
    if (v.isDouble()) return v.toInt();
    if (v.isString()) return parseColor(v.toString().toStdString());
    return kColorNone;
}

// "bold italic underline strikeout" or a number.
int fontStyle(const QJsonValue& v) {
    // A number is the packed style as is; anything that is neither a number nor a string is 0,
    // meaning inherit. Words start from the normal weight: bold replaces the weight bits, the
    // others add flags, and unknown words are ignored, so "bold italic" gives the bold weight with
    // kFontItalic.
    if (v.isDouble()) return v.toInt();
    if (!v.isString()) return 0;
    int style = kFontWeightNormal;
    for (const QString& word : v.toString().split(' ', Qt::SkipEmptyParts)) {
        if (word == "bold")
            style = (style & ~kFontWeightMask) | kFontWeightBold;
        else if (word == "italic")
            style |= kFontItalic;
        else if (word == "underline")
            style |= kFontUnderline;
        else if (word == "strikeout")
            style |= kFontStrikeout;
    }
    return style;
}

FontDesc font(const QJsonValue& v) {
    FontDesc f;
    // Without a font object every field keeps its inheriting default.
    if (!v.isObject()) return f;
    QJsonObject o = v.toObject();
    f.name = str(o, "name");
    f.size = o.value("size").toInt(0);
    f.style = fontStyle(o.value("style"));
    f.color = color(o.value("color"));
    f.charset = o.value("charset").toInt(-1);
    return f;
}

// "at": [x, y, w, h] with null for a value not given.
void at(const QJsonValue& v, int& x, int& y, int& w, int& h) {
    QJsonArray a = v.toArray();
    int* fields[4] = {&x, &y, &w, &h};
    // A short array, or a non-number entry such as null, leaves that field at its prior value,
    // which is kNotGiven for a control.
    for (int i = 0; i < 4 && i < a.size(); ++i)
        if (a[i].isDouble()) *fields[i] = a[i].toInt();
}

// Appends the controls of one array and, recursively, their children, so numbers run depth-first:
// a control, then its whole subtree, then its next sibling. parent is 0 for the window's top
// level.
bool parseControls(const QJsonArray& list, int parent, WindowDesc& window, std::string* error) {
    for (const QJsonValue& item : list) {
        QJsonObject o = item.toObject();
        ControlDesc c;
        c.kind = kindFromName(str(o, "kind"));
        if (c.kind == ControlKind::None) {
            // The number in the message is the one this control would have received.
            if (error)
                *error = "unknown control kind \"" + str(o, "kind") + "\" at control " +
                         std::to_string(window.controls.size() + 1);
            return false;
        }
        c.number = int(window.controls.size()) + 1;
        c.parent = parent;
        c.use = str(o, "use");
        at(o.value("at"), c.x, c.y, c.width, c.height);
        c.text = str(o, "text");
        c.font = font(o.value("font"));
        c.icon = str(o, "icon");
        c.tip = str(o, "tip");
        // msg falls back to the tip only when the key is absent; an explicit empty msg stays
        // empty.
        c.msg = o.contains("msg") ? str(o, "msg") : c.tip;
        c.picture = str(o, "picture");
        c.from = str(o, "from");
        c.format = str(o, "format");
        c.value = str(o, "value");
        c.cursor = str(o, "cursor");
        c.fill = color(o.value("fill"));
        c.color = color(o.value("color"));
        c.drop = o.value("drop").toInt(0);
        c.dropWidth = o.value("dropWidth").toInt(0);
        QJsonArray range = o.value("range").toArray();
        // An explicit two-element range wins; otherwise a numeric picture sets the range, and with
        // neither the header's 0 to 100 stays. For "N-3" the loop builds most as 9, 99, then 999,
        // giving -999 to 999, while unsigned "N3" gives 0 to 999.
        if (range.size() == 2) {
            c.rangeLow = range[0].toInt();
            c.rangeHigh = range[1].toInt();
        } else if (auto number = parseNumberPicture(c.picture)) {
            // A spin box takes what its picture can show.
            int most = 0;
            for (int i = 0; i < number->digits; ++i)
                most = most * 10 + 9;
            c.rangeLow = number->isSigned ? -most : 0;
            c.rangeHigh = most;
        }
        if (o.contains("key")) {
            c.key = parseKeyName(str(o, "key"));
            // A key that is given but not recognised is an error, not a silent 0.
            if (c.key == 0) {
                if (error)
                    *error = "unknown key \"" + str(o, "key") + "\" at control " + std::to_string(c.number);
                return false;
            }
        }
        // Negative lengths clamp to 0, meaning no limit.
        c.length = std::max(0, o.value("length").toInt(0));
        c.step = o.value("step").toInt(1);
        c.variable = o.value("variable").toBool();
        c.hidden = o.value("hidden").toBool();
        c.disabled = o.value("disabled").toBool();
        c.isDefault = o.value("default").toBool();
        c.vscroll = o.value("vscroll").toBool();
        c.hscroll = o.value("hscroll").toBool();
        c.readOnly = o.value("readOnly").toBool();
        c.boxed = o.value("boxed").toBool();
        c.flat = o.value("flat").toBool();
        c.wizard = o.value("wizard").toBool();
        c.transparent = o.value("transparent").toBool();
        c.grow = o.value("grow").toBool();
        // The control is appended before its parent's children list and its own children are
        // touched, so its number is already a valid index. The parent is reached by index because
        // push_back may move the vector's elements.
        window.controls.push_back(c);
        if (parent) window.controls[parent - 1].children.push_back(c.number);
        // Any failure deeper down aborts the whole parse at once.
        if (!parseControls(o.value("controls").toArray(), c.number, window, error)) return false;
    }
    return true;
}

} // namespace

std::optional<WindowDesc> parseWindowDescription(const QByteArray& json, std::string* error) {
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Both malformed JSON and a valid document whose top level is an array land here.
    if (!doc.isObject()) {
        if (error)
            *error = "window description is not a JSON object: " + parseError.errorString().toStdString();
        return std::nullopt;
    }
    QJsonObject o = doc.object();
    WindowDesc w;
    w.label = str(o, "label");
    w.title = str(o, "title");
    at(o.value("at"), w.x, w.y, w.width, w.height);
    if (w.width == kNotGiven) w.width = 0;
    if (w.height == kNotGiven) w.height = 0;
    w.font = font(o.value("font"));
    w.icon = str(o, "icon");
    w.resizable = o.value("resizable").toBool();
    // The system menu is on unless it is explicitly turned off; the other flags default to off.
    w.systemMenu = o.value("systemMenu").toBool(true);
    w.maximizeBox = o.value("maximizeBox").toBool();
    w.report = o.value("report").toBool();
    w.color = color(o.value("color"));
    // A control error drops the whole window, so a partly filled description is never returned.
    if (!parseControls(o.value("controls").toArray(), 0, w, error)) return std::nullopt;
    return w;
}

std::optional<WindowDesc> loadWindowDescription(const QString& nameOrPath, std::string* error) {
    // A bare name becomes a resource path, for example "about" gives ":/windows/about.json";
    // anything containing ':' or '/' is used unchanged.
    QString path = nameOrPath.contains(':') || nameOrPath.contains('/')
                       ? nameOrPath
                       : QStringLiteral(":/windows/%1.json").arg(nameOrPath);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = "cannot open window description " + path.toStdString();
        return std::nullopt;
    }
    return parseWindowDescription(file.readAll(), error);
}

} // namespace platform
