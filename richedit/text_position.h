// Character positions inside the engine: the position type, its two special values, a selection
// that remembers which end the caret is at, and the one clamp.
//
// The engine's message interface (CharRange, int arguments) gives -1 a meaning per message: the end
// of the text, the caret's line, the selection's start, "not found", "no room", "collapse the
// selection". Those meanings stay at the interface; each operation turns its arguments into the
// values below once, on entry, and the code behind it never sees a bare -1.
#pragma once

#include <algorithm>
#include <cassert>
#include <climits>

namespace richedit {

// A place between two characters, counted in UTF-16 code units from the start of the text. A
// paragraph break counts one, an embedded object one.
using TextPos = int;

// No position at all: nothing found, no character under a point, no such object.
inline constexpr TextPos kNoPos = -1;

// Past every text: clamped, it is the end of the text, whatever its length.
inline constexpr TextPos kTextEnd = INT_MAX;

// p moved into [0, length]. kTextEnd and anything past the end give length; anything before the
// start, kNoPos included, gives 0.
constexpr TextPos clampPos(TextPos p, int length) {
    assert(length >= 0);
    return std::clamp(p, TextPos(0), length);
}

// A message's end position: -1 (or any negative) there means the end of the text.
constexpr TextPos endFromMessage(int cp) {
    return cp < 0 ? kTextEnd : cp;
}

// A selection as the user or the program made it: the anchor stays where it began and the caret is
// where it was extended to, so the two may come in either order. first()/last() give the ordered
// view that ranges and the message interface use.
struct Selection {
    TextPos anchor = 0;
    TextPos caret = 0;

    static constexpr Selection at(TextPos p) { return Selection{p, p}; }

    constexpr TextPos first() const { return std::min(anchor, caret); }
    constexpr TextPos last() const { return std::max(anchor, caret); }
    constexpr int length() const { return last() - first(); }
    constexpr bool empty() const { return anchor == caret; }
    // The same characters, whichever end the caret is at.
    constexpr bool sameRange(const Selection& other) const {
        return first() == other.first() && last() == other.last();
    }
    // Both ends clamped into a text of that length; the direction is kept.
    constexpr Selection clamped(int length) const {
        return Selection{clampPos(anchor, length), clampPos(caret, length)};
    }

    bool operator==(const Selection&) const = default;
};

} // namespace richedit
