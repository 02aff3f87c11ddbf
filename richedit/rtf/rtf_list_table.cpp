/*
 * Converts between \levelnfc codes and numbering kinds, writes numbers as letters, Roman numerals
 * or digits, and builds paragraph labels from a kind, a style's prefix and suffix, a bullet, or a
 * level text whose bytes 0 to 8 stand for level numbers. ListPlan::add must be called once per
 * paragraph in document order. For each numbered paragraph it picks a written list, records each
 * level's format the first time that level is used, and keeps per-list counters in which a
 * paragraph restarts every deeper level. numbers() then gives each written list its output id, and
 * the three-argument listLabel renders a label from the Place and PlannedList the plan produced.
 */
#include "richedit/rtf/rtf_list_table.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace rtf {

// Any code not listed, including 0 and negatives, reads as Arabic, so nfcOf(numberingFromNfc(x))
// gives 0 for such x rather than x.
Numbering numberingFromNfc(std::int32_t nfc) {
    switch (nfc) {
    case 1:
        return Numbering::UpperRoman;
    case 2:
        return Numbering::LowerRoman;
    case 3:
        return Numbering::UpperLetter;
    case 4:
        return Numbering::LowerLetter;
    case 23:
        return Numbering::Bullet;
    case 255:
        return Numbering::None;
    default:
        return Numbering::Arabic;
    }
}

std::int32_t nfcOf(Numbering numbering) {
    switch (numbering) {
    case Numbering::UpperRoman:
        return 1;
    case Numbering::LowerRoman:
        return 2;
    case Numbering::UpperLetter:
        return 3;
    case Numbering::LowerLetter:
        return 4;
    case Numbering::Bullet:
        return 23;
    case Numbering::None:
        return 255;
    case Numbering::Arabic:
        break;
    }
    return 0;
}

std::string numberText(Numbering kind, int n) {
    std::string s;
    switch (kind) {
    case Numbering::LowerLetter:
    case Numbering::UpperLetter: {
        // Zero and negative numbers have no letter form, so they fall back to digits.
        if (n <= 0) return std::to_string(n);
        const char base = kind == Numbering::UpperLetter ? 'A' : 'a';
        // Bijective base 26, built from the last letter to the first: for n=28, c=28 puts 'b'
        // ((27)%26=1), then c=27/26=1 puts 'a' in front, giving "ab"; 26 gives "z" and 27 gives
        // "aa".
        for (int c = n; c > 0; c = (c - 1) / 26)
            s.insert(s.begin(), char(base + (c - 1) % 26));
        return s;
    }
    case Numbering::LowerRoman:
    case Numbering::UpperRoman: {
        // The numerals have no symbol above M, so 5000 and up, zero and negatives are written as
        // digits.
        if (n <= 0 || n >= 5000) return std::to_string(n);
        static constexpr int kValues[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        static constexpr const char* kUpper[] = {"M",  "CM", "D",  "CD", "C",  "XC", "L",
                                                 "XL", "X",  "IX", "V",  "IV", "I"};
        // Greedy subtraction over the value table, with the subtractive pairs listed as values of
        // their own: 1994 takes M, CM, XC and IV, giving "MCMXCIV".
        for (int i = 0; i < 13; ++i)
            for (; n >= kValues[i]; n -= kValues[i])
                s += kUpper[i];
        // Every table entry is an uppercase ASCII letter, so shifting each byte by 'a' - 'A' gives
        // the lowercase form.
        if (kind == Numbering::LowerRoman)
            for (char& c : s)
                c = char(c - 'A' + 'a');
        return s;
    }
    default:
        return std::to_string(n);
    }
}

std::string_view numberPrefix(NumberingStyle style) {
    // Only Parens opens with a bracket; numberSuffix gives the matching close.
    return style == NumberingStyle::Parens ? "(" : "";
}

std::string_view numberSuffix(NumberingStyle style) {
    switch (style) {
    case NumberingStyle::Paren:
    case NumberingStyle::Parens:
        return ")";
    case NumberingStyle::Period:
        return ".";
    case NumberingStyle::Plain:
    case NumberingStyle::NoNumber:
        break;
    }
    return "";
}

std::uint32_t bulletFromFontCode(std::string_view face, std::uint32_t code) {
    // Codes from U+F020 to U+F0FF are looked up by their low byte, so Symbol's 0xF0B7 and 0xB7
    // both give U+2022.
    const bool alias = code >= 0xF020 && code <= 0xF0FF;
    const std::uint32_t low = alias ? code & 0xFF : code;
    if (base::equalNoCase(face, "Symbol")) {
        if (low == 0xB7) return 0x2022;
        if (low == 0xA8) return 0x2666; // a diamond
        if (low == 0x6F) return 0x25CB;
    } else if (base::equalNoCase(face, "Wingdings")) {
        switch (low) {
        case 0x6C:
            return 0x25CF; // a large dot
        case 0x6E:
            return 0x25A0; // a black square
        case 0x71:
            return 0x2751;
        case 0x76:
            return 0x2756;
        case 0xA7:
            return 0x25AA; // a small square
        case 0xD8:
            return 0x27A2;
        case 0xFC:
            return 0x2714;
        default:
            break;
        }
    }
    // Reached by unmatched codes and by fonts other than Symbol and Wingdings. Control characters,
    // DEL, 0xB7 itself, private-use codes (which includes any unmatched alias), surrogates and
    // values above U+10FFFF all become U+2022.
    if (code < 0x20 || code == 0x7F || code == 0xB7 || (code >= 0xE000 && code <= 0xF8FF) ||
        code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0x2022;
    return code;
}

std::string listLabel(const ParaFormat& format, int number) {
    std::string label;
    // None gives an empty label, and a bullet gives its character encoded as UTF-8.
    if (format.numbering == Numbering::None) return label;
    if (format.numbering == Numbering::Bullet) {
        base::appendUtf8(label, char32_t(format.bulletChar));
        return label;
    }
    label += numberPrefix(format.numberingStyle);
    // NoNumber keeps the prefix and suffix and drops only the number; Parens with LowerRoman at 4
    // gives "(iv)".
    if (format.numberingStyle != NumberingStyle::NoNumber) label += numberText(format.numbering, number);
    label += numberSuffix(format.numberingStyle);
    return label;
}

std::string styleLevelText(NumberingStyle style, int level) {
    std::string text(numberPrefix(style));
    // The placeholder is the raw byte equal to the level, clamped to 0..8; Period at level 2 gives
    // the byte 2 followed by ".".
    if (style != NumberingStyle::NoNumber) text += char(std::clamp(level, 0, kMaxListLevel));
    text += numberSuffix(style);
    return text;
}

std::vector<std::uint8_t> levelNumberPositions(std::u32string_view text) {
    std::vector<std::uint8_t> positions;
    // Positions are stored as bytes, so only the first 255 characters are scanned; any character
    // up to 8 is a placeholder, and {0,'.',1,'.'} gives {1,3}.
    for (std::size_t i = 0; i < text.size() && i < 255; ++i)
        if (text[i] <= char32_t(kMaxListLevel)) positions.push_back(std::uint8_t(i + 1));
    return positions;
}

std::string listLabel(const ParaFormat& format, const ListPlan::Place& place, const PlannedList& list) {
    const int level = std::clamp(place.level, 0, kMaxListLevel);
    // Without a level text, and for bullets and unnumbered paragraphs, the label is the plain one
    // at this level's number.
    if (format.levelText.empty() || format.numbering == Numbering::None ||
        format.numbering == Numbering::Bullet)
        return listLabel(format, place.numbers[std::size_t(level)]);
    std::string label;
    for (char c : format.levelText) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes above 8, which includes every byte of a multi-byte UTF-8 character, are copied as
        // they are.
        if (byte > unsigned(kMaxListLevel)) {
            label += c;
            continue;
        }
        const int at = int(byte);
        const ListLevelFormat& def = list.levels[std::size_t(at)];
        // The paragraph's own level uses its own kind, and other levels use the kind their first
        // paragraph recorded, or Arabic when the level is unused.
        Numbering kind = at == level ? format.numbering : def.used ? def.numbering : Numbering::Arabic;
        // A bullet or an unnumbered level still has a count; a parent shows it as a number.
        if (kind == Numbering::Bullet || kind == Numbering::None) kind = Numbering::Arabic;
        // Levels up to this one show the plan's current numbers; deeper placeholders show their
        // start. At level 1 with numbers {2,3}, "\0.\1." gives "2.3.", or "b.3." when level 0 is
        // LowerLetter.
        const int number = at <= level ? place.numbers[std::size_t(at)] : def.used ? def.start : 1;
        label += numberText(kind, number);
    }
    return label;
}

// ---- the writer's plan ------------------------------------------------------------------------

namespace {

bool numberedAlike(const ParaFormat& a, const ParaFormat& b) {
    // Indents, level and listId are left out of the comparison: only what changes the label or the
    // count decides whether a run of self-numbered paragraphs goes on.
    return a.numbering == b.numbering && a.numberingStyle == b.numberingStyle &&
           a.numberingStart == b.numberingStart && a.bulletChar == b.bulletChar && a.levelText == b.levelText;
}

bool fits(const ListLevelFormat& level, const ParaFormat& f) {
    // An unused level accepts any format; a used one accepts only the format its first paragraph
    // recorded, with indents not compared.
    return !level.used || (level.numbering == f.numbering && level.style == f.numberingStyle &&
                           level.start == f.numberingStart && level.bulletChar == f.bulletChar &&
                           level.levelText == f.levelText);
}

} // namespace

std::vector<std::int32_t> ListPlan::numbers() const {
    // First pass: the first written list with each nonzero listId keeps that id, while duplicates
    // and 0 stay 0. Second pass: each zero takes the smallest positive number not yet taken. Ids
    // {5,0,5,1} give {5,2,3,1}.
    std::vector<std::int32_t> out(m_lists.size(), 0);
    std::unordered_set<std::int32_t> taken;
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        const std::int32_t id = m_lists[i].listId;
        if (id != 0 && taken.insert(id).second) out[i] = id;
    }
    std::int32_t next = 1;
    for (std::int32_t& number : out) {
        if (number != 0) continue;
        while (taken.count(next))
            ++next;
        number = next;
        taken.insert(next);
    }
    return out;
}

int ListPlan::newList() {
    // Lists and their counters are appended together so the same index reaches both; the 1-based
    // return value is the Place::list value.
    m_lists.emplace_back();
    m_counts.emplace_back();
    return int(m_lists.size());
}

ListPlan::Place ListPlan::add(const ParaFormat& f) {
    // An unnumbered paragraph clears the previous place, so the next numbered paragraph opens a
    // new run and, when it has listId 0, a new written list.
    if (f.numbering == Numbering::None) {
        m_previous = Place{};
        m_previousOnItsOwn = false;
        return m_previous;
    }
    const int level = std::clamp(f.listLevel, 0, kMaxListLevel);
    int list = 0;
    if (f.listId == 0) {
        // Numbered on its own: one list per run of paragraphs numbered alike.
        list = m_previousOnItsOwn && numberedAlike(m_previousFormat, f) ? m_previous.list : newList();
        m_previousOnItsOwn = true;
        m_previousFormat = f;
    } else {
        // When the listId's current written list already uses this level with a different format,
        // a new written list is opened and the listId is remapped to it, so later paragraphs of
        // that listId go to the new one.
        auto it = m_byListId.find(f.listId);
        if (it == m_byListId.end() ||
            !fits(m_lists[std::size_t(it->second - 1)].levels[std::size_t(level)], f))
            it = m_byListId.insert_or_assign(f.listId, newList()).first;
        list = it->second;
        m_previousOnItsOwn = false;
    }
    PlannedList& planned = m_lists[std::size_t(list - 1)];
    planned.listId = f.listId;
    ListLevelFormat& def = planned.levels[std::size_t(level)];
    // Only the first paragraph at a level fixes its format and indents; later paragraphs are only
    // counted.
    if (!def.used) {
        def.used = true;
        def.numbering = f.numbering;
        def.style = f.numberingStyle;
        def.start = f.numberingStart;
        def.bulletChar = f.bulletChar;
        def.firstIndent = f.firstIndent;
        def.leftIndent = f.leftIndent;
        def.levelText = f.levelText;
        planned.deepest = std::max(planned.deepest, level);
    }
    Counting& counts = m_counts[std::size_t(list - 1)];
    int& next = counts.next[std::size_t(level)];
    Place place;
    place.list = list;
    place.level = level;
    // A counter of 0 means the level starts afresh at its recorded start.
    place.number = next != 0 ? next : def.start;
    // 0 marks a level that starts afresh, so a count that reaches it (from a start below 0) skips it.
    next = place.number == INT_MAX ? place.number : place.number + 1 == 0 ? 1 : place.number + 1;
    // Numbering at a level restarts every deeper level and marks it unseen.
    for (std::size_t deeper = std::size_t(level) + 1; deeper < counts.next.size(); ++deeper) {
        counts.next[deeper] = 0;
        counts.met[deeper] = false;
    }
    counts.shown[std::size_t(level)] = place.number;
    counts.met[std::size_t(level)] = true;
    // Parents that no paragraph has reached yet show their start, or 1 when unused.
    for (std::size_t at = 0; at <= std::size_t(level); ++at) {
        const ListLevelFormat& atDef = planned.levels[at];
        place.numbers[at] = counts.met[at] ? counts.shown[at] : atDef.used ? atDef.start : 1;
    }
    // The run goes on only while consecutive paragraphs stay at the same list and level; one at
    // another level in between starts a new run.
    place.runStart =
        m_previous.list == list && m_previous.level == level ? m_previous.runStart : place.number;
    m_previous = place;
    return place;
}

} // namespace rtf
