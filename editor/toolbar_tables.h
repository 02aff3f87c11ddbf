// The fixed rows of the formatting toolbar: the names of its controls, the colour of each row of the
// two colour lists, the font-size rows, and the pictures the lists show. Plain data, so that the
// rules that pick a row are tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

// The editor window's toolbar controls (their `use` names) under the editor's indexes 5 to 29, in
// binding order: whoever binds the toolbar binds kToolbarControls[i] to index kFirstToolbarIndex + i.
inline constexpr int kFirstToolbarIndex = 5;
inline constexpr std::array<const char*, 25> kToolbarControls = {
    "?RTFTOOLNEW",         "?RTFTOOLOPEN",           "?RTFTOOLSAVE",          "?RTFTOOLPRINT",
    "?RTFTOOLFIND",        "?RTFTOOLFINDANDREPLACE", "?RTFTOOLCUT",           "?RTFTOOLCOPY",
    "?RTFTOOLPASTE",       "?RTFTOOLUNDO",           "?RTFTOOLREDO",          "?RTFTOOLTABS",
    "?RTFTOOLPARA",        "?RTFTOOLALIGNMENT",      "?RTFTOOLALIGNMENTJUST", "?RTFTOOLBULLETS",
    "?RTFTOOLBULLETSTYLE", "?RTFTOOLFONTNAME",       "?RTFTOOLFONTSIZE",      "?RTFTOOLFONTSCRIPT",
    "?RTFTOOLBOLD",        "?RTFTOOLITALIC",         "?RTFTOOLUNDERLINE",     "?RTFTOOLFONTCOLOR",
    "?RTFTOOLFONTBKCOLOR",
};

// Colours as 0x00BBGGRR; -1 is the automatic colour.
struct ToolbarColour {
    std::string_view text;
    std::string_view picture; // "" for Automatic
    std::int32_t colour;
};

inline constexpr int kColourRows = 17;
inline constexpr int kAutomaticColourRow = 17;

// Rows 1 to 17 of the font-colour and highlight lists.
inline constexpr std::array<ToolbarColour, kColourRows> ToolbarColours = {{
    {"Black", "~BLACK.BMP", 0x000000},
    {"Maroon", "~MAROON.BMP", 0x000080},
    {"Green", "~GREEN.BMP", 0x008000},
    {"Olive", "~OLIVE.BMP", 0x008080},
    {"Navy", "~NAVY.BMP", 0x800000},
    {"Purple", "~PURPLE.BMP", 0x800080},
    {"Teal", "~TEAL.BMP", 0x808000},
    {"Gray", "~GRAY.BMP", 0x808080},
    {"Silver", "~SILVER.BMP", 0xC0C0C0},
    {"Red", "~RED.BMP", 0x0000FF},
    {"Lime", "~LIME.BMP", 0x00FF00},
    {"Yellow", "~YELLOW.BMP", 0x00FFFF},
    {"Blue", "~BLUE.BMP", 0xFF0000},
    {"Fuchia", "~FUSCHIA.BMP", 0xFF00FF},
    {"Aqua", "~AQUA.BMP", 0xFFFF00},
    {"White", "~WHITE.BMP", 0xFFFFFF},
    {"Automatic", "", -1},
}};

// The row that shows a colour: the first of rows 2 to 16 with that colour, 17 for automatic, and
// row 1 (Black) for black and for every colour outside the table.
int colourRow(std::int32_t colour);
// Effect bits by which a character format marks its colours automatic. Its colour getters answer
// automatic colours with the system colour indexes 8 and 5, which are also (nearly black) RGB
// colours, so only these bits tell them apart.
inline constexpr std::uint32_t kAutoColourEffect = 0x40000000;
inline constexpr std::uint32_t kAutoBackColourEffect = 0x04000000;
// The colour a chosen row stands for: rows 1 to 16 their colour, any other row automatic.
std::int32_t rowColour(int row);

// Sizes of the font-size list, rows 1 to 16.
inline constexpr std::array<int, 16> kFontSizeRows = {8,  9,  10, 11, 12, 14, 16, 18,
                                                      20, 22, 24, 26, 28, 36, 48, 72};
// The row of a size; 1 for a size the list does not hold.
int fontSizeRow(std::int32_t points);

// Icons of the font-name list by ICON number 1 to 4 (printer, bitmap, TrueType, OpenType).
inline constexpr std::array<std::string_view, 4> kFontTypeIcons = {"~PRNFONT.ICO", "~BMPFONT.ICO",
                                                                   "~TTFFONT.ICO", "~OPENFONT.ICO"};
// The ICON number for a face's technology bits; `current` when none of the bits 1, 2 or 4 is set.
std::uint8_t fontTypeIcon(std::uint8_t technology, std::uint8_t current);

// Why a toolbar button of an index (5 to 17) is disabled, added to its tip while it is: the reason
// the editor itself disables Cut, Copy, Paste, Undo and Redo, and for every other button, one the
// window declares disabled, that its feature is missing.
std::string_view disabledReason(int index);
// A tip with the reason its control is disabled: "Cut (select some text first)".
std::string disabledTip(std::string_view tip, std::string_view reason);

inline constexpr std::string_view kBulletStyleIcon = "~SBULLETS.ICO";
inline constexpr std::string_view kFontColourIcon = "~color.ico";
inline constexpr std::string_view kHighlightIcon = "~BColor.ico";

// Row height of the font-name and colour lists.
inline constexpr int kListLineHeight = 10;

// The engine version from which justified paragraphs and numbering styles exist.
inline constexpr int kEngineVersion3 = 768;

} // namespace editor
