// Window descriptions: the declarative data a window is built from (title, size and position in
// dialog units, font, icon, flags, and the controls in declaration order). Controls are numbered
// from 1 in declaration order, children depth-first where they appear; 0 means no control.
#pragma once

#include "platform/runtime_ids.h"

#include <QByteArray>
#include <QString>

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kNotGiven = INT_MIN;

struct FontDesc {
    std::string name;       // empty: inherit
    int size = 0;           // points; 0: inherit
    int style = 0;          // weight | kFontItalic ...; 0: inherit
    int color = kColorNone; // 0x00BBGGRR
    int charset = -1;       // -1: inherit

    bool operator==(const FontDesc&) const = default;
};

struct ControlDesc {
    ControlKind kind = ControlKind::None;
    std::string use; // "?EDITBUTTON"
    int number = 0;
    int parent = 0; // the sheet, tab, option or group holding it; 0 for the window
    int x = kNotGiven, y = kNotGiven, width = kNotGiven, height = kNotGiven;
    std::string text;
    FontDesc font;
    std::string icon;
    std::string tip;
    std::string msg;
    std::string picture;                         // display picture, e.g. "@s100"
    std::string from;                            // list rows, "a|b|#2|c"
    std::string format;                          // list column format
    std::string value;                           // a radio's value
    std::string cursor;                          // mouse cursor name over the control
    int fill = kColorNone;                       // panel or box fill
    int color = kColorNone;                      // box border, control background
    int drop = 0;                                // rows shown when a list drops down
    int dropWidth = 0;                           // dialog units
    int rangeLow = 0, rangeHigh = 100, step = 1; // spin boxes
    int key = 0;           // a button's key (Qt key code with modifiers): it presses the button; 0 none
    int length = 0;        // an entry's most characters; 0: no limit of its own
    bool variable = false; // shows its bound variable rather than a fixed text
    bool hidden = false;
    bool disabled = false;
    bool isDefault = false;
    bool vscroll = false;
    bool hscroll = false;
    bool readOnly = false;
    bool boxed = false;
    bool flat = false;
    bool wizard = false;
    bool transparent = false;
    bool grow = false; // on a report: the control may grow to take all its contents
    std::vector<int> children;
};

struct WindowDesc {
    std::string label; // the stored window's name
    std::string title;
    int x = kNotGiven, y = kNotGiven, width = 0, height = 0;
    FontDesc font;
    std::string icon;
    bool resizable = false;
    bool systemMenu = true;
    bool maximizeBox = false;
    // A report's page rather than a window: its controls render into the report's output.
    bool report = false;
    int color = kColorNone;
    std::vector<ControlDesc> controls; // controls[n - 1] is control n

    const ControlDesc* control(int number) const;
    // The number of a control by its use-name ("?LOC:RTF"), 0 when there is none.
    int numberOf(std::string_view use) const;
};

// Parses a description; on failure returns nothing and, when given, sets *error to a message
// naming the fault.
std::optional<WindowDesc> parseWindowDescription(const QByteArray& json, std::string* error = nullptr);
// Loads ":/windows/<name>.json" (or any path given with a ':' or '/').
std::optional<WindowDesc> loadWindowDescription(const QString& nameOrPath, std::string* error = nullptr);

// A key as descriptions name it ("Insert", "Ctrl+Enter", "Esc", "Ctrl+Delete", "F2", "Alt+X") to
// a Qt key code with modifiers; 0 for a name it does not know.
int parseKeyName(std::string_view name);

// A numeric picture ("N-_6": a signed whole number of at most six digits): whether it takes a
// sign, and its most digits; false for any other picture.
struct NumberPicture {
    bool isSigned = false;
    int digits = 0;
};
std::optional<NumberPicture> parseNumberPicture(std::string_view picture);

// Colour from "#RRGGBB" to 0x00BBGGRR; kColorNone for anything else.
int parseColor(std::string_view text);

} // namespace platform
