// Numbered and bulleted lists as RTF has them: the number formats of \levelnfc, the labels a
// paragraph shows, the bullets of symbol fonts, and the writer's plan of which list table entry
// (\ls) each numbered paragraph goes in and which label it shows.
//
// Plain C++; shared by the reader (formats and bullets in) and the writer (lists and labels out).
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

inline constexpr std::int32_t kMaxListLevel = 8; // levels run 0 to 8, as \ilvl has them

// \levelnfc values and the numbering kinds they stand for; kinds the engine has no form of read as
// Arabic numbers, 255 (no number) as none.
Numbering numberingFromNfc(std::int32_t nfc);
std::int32_t nfcOf(Numbering numbering);

// The number as a label shows it: "4", "d", "IV". Letters past "z" double ("aa"); Roman numbers
// from 1 to 4999, Arabic otherwise.
std::string numberText(Numbering kind, int n);

// What goes before and after the number for a numbering style.
std::string_view numberPrefix(NumberingStyle style);
std::string_view numberSuffix(NumberingStyle style);

// The Unicode bullet a symbol font's code stands for (Symbol's 0xB7 is "•", Wingdings' 0xA7 "▪"),
// also when written as its private-use alias U+F0xx. Codes of other fonts stand for themselves;
// what is no printable character becomes "•".
std::uint32_t bulletFromFontCode(std::string_view face, std::uint32_t code);

// A level of a list as the list table writes it.
struct ListLevelFormat {
    bool used = false; // some paragraph is at this level; other levels are written with defaults
    Numbering numbering = Numbering::Arabic;
    NumberingStyle style = NumberingStyle::Period;
    std::int32_t start = 1;
    std::uint32_t bulletChar = 0x2022;
    std::int32_t firstIndent = -360;
    std::int32_t leftIndent = 0;
    std::string levelText; // as ParaFormat::levelText
};

struct PlannedList {
    std::array<ListLevelFormat, kMaxListLevel + 1> levels{};
    std::int32_t deepest = 0; // the deepest level a paragraph uses
    std::int32_t listId = 0;  // the paragraphs' listId; 0 for a run numbered on its own
};

// Decides, paragraph by paragraph in document order, which written list a numbered paragraph
// belongs to and the number it shows. Paragraphs of one list (listId) stay in one written list
// while their levels agree with it; paragraphs numbered on their own (listId 0) form one written
// list per run of consecutive paragraphs numbered alike, so that list-table readers, which carry a
// list's count across other paragraphs, count them as \pn readers do. Levels count as word
// processors count them: a paragraph restarts every deeper level of its list.
//
// The writer runs one plan over the formats for the tables and a second one over the body; the
// same paragraphs in the same order give the same answers.
class ListPlan {
public:
    struct Place {
        int list = 0; // 1-based written list (also its \ls and \listid); 0 when not numbered
        int level = 0;
        int number = 0;   // the number the label shows
        int runStart = 0; // the number of the first paragraph of the run of consecutive paragraphs
                          // at this list and level: the \pnstart a \pn reader needs to count alike
        // The number each level up to this one shows here: a label such as "2.1." names its
        // parents' current numbers (a level not met yet counts as its start).
        std::array<int, kMaxListLevel + 1> numbers{};
    };

    Place add(const ParaFormat& format);
    const std::vector<PlannedList>& lists() const { return m_lists; }
    // The number (\ls and \listid) each written list goes out as: the first list of a listId keeps
    // it, so that reading the output gives the paragraphs their listId back; the others take the
    // smallest numbers left.
    std::vector<std::int32_t> numbers() const;

private:
    struct Counting {
        std::array<int, kMaxListLevel + 1> next{}; // 0: the level starts afresh
        std::array<int, kMaxListLevel + 1> shown{};
        std::array<bool, kMaxListLevel + 1> met{}; // shown holds a number
    };
    int newList();

    std::vector<PlannedList> m_lists;
    std::vector<Counting> m_counts;
    std::unordered_map<std::int32_t, int> m_byListId;
    Place m_previous;
    ParaFormat m_previousFormat; // of the previous paragraph when it was numbered on its own
    bool m_previousOnItsOwn = false;
};

// The label of a paragraph at a number: "(iv)", "b.", or the bullet.
std::string listLabel(const ParaFormat& format, int number);
// The label of a paragraph where the plan placed it: as above, or its level text filled in with the
// numbers of its level and its parents, each in its own level's kind ("2.b.", "IV-1").
std::string listLabel(const ParaFormat& format, const ListPlan::Place& place, const PlannedList& list);

// The level text a numbering style says for a level: prefix, the level's placeholder, suffix.
std::string styleLevelText(NumberingStyle style, int level);
// The 1-based character positions of a level text's placeholders, as \levelnumbers lists them.
std::vector<std::uint8_t> levelNumberPositions(std::u32string_view text);

} // namespace rtf
