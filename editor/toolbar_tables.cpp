/*
 * Lookups over the toolbar tables: the row for a colour or a font size, the colour a row stands
 * for, tips for disabled buttons, and icon numbers for font types.
 */
#include "editor/toolbar_tables.h"

#include "richtext/host_types.h"

namespace editor {

int colourRow(std::int32_t colour) {
    // Row 1 (Black, 0) is skipped, so black and every unknown colour fall through to row 1, and -1
    // gives 17; 0x0000FF gives row 10.
    for (int row = 2; row <= 16; ++row)
        if (ToolbarColours[row - 1].colour == colour) return row;
    return colour == richtext::kAutomaticColor ? kAutomaticColourRow : 1;
}

std::int32_t rowColour(int row) {
    // Row 17 and any row outside 1 to 16 give the automatic colour.
    return row >= 1 && row <= 16 ? ToolbarColours[row - 1].colour : richtext::kAutomaticColor;
}

int fontSizeRow(std::int32_t points) {
    // For example, 12 points sits at index 4, which is row 5.
    for (std::size_t i = 0; i < kFontSizeRows.size(); ++i)
        if (kFontSizeRows[i] == points) return int(i) + 1;
    return 1;
}

std::string_view disabledReason(int index) {
    switch (index) {
    case 11: // Cut
    case 12: // Copy
        return "select some text first";
    case 13:
        return "the clipboard holds nothing to paste";
    case 14:
        return "nothing to undo";
    case 15:
        return "nothing to redo";
    default:
        return "not available yet";
    }
}

std::string disabledTip(std::string_view tip, std::string_view reason) {
    std::string text(tip);
    if (reason.empty()) return text;
    // An empty tip gives just "(reason)", with no leading space.
    if (!text.empty()) text += ' ';
    text += '(';
    text += reason;
    text += ')';
    return text;
}

std::uint8_t fontTypeIcon(std::uint8_t technology, std::uint8_t current) {
    // The bits are tested in the order device, raster, TrueType, so a face with several bits set
    // gets the first one that matches.
    if (technology & richtext::kDeviceFontType) return 1;
    if (technology & richtext::kRasterFontType) return 2;
    if (technology & richtext::kTrueTypeFontType) return (technology & richtext::kTrueTypeOpenType) ? 4 : 3;
    return current;
}

} // namespace editor
