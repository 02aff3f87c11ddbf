// Printing a control's text as one print job: the page rectangle from the program's page layout,
// the device's and the printer's paper, and the page loop that measures a page, draws it and moves
// on until the text is out.
#pragma once

#include <QRect>

#include <cstdint>
#include <string_view>

class QPaintDevice;

namespace richedit {
class IRichEditEngine;
}

namespace richtext {

class IPageLayout;

// The result of a page whose margins leave no room on the paper: no job is started.
inline constexpr int kNoRoomOnPage = 22; // EINVAL

// Paper size and margins in twips; kNotGiven where the source does not say.
struct PageValues {
    std::int32_t width;
    std::int32_t height;
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

PageValues pageValuesOf(IPageLayout& layout);
// The current printer's paper size; its margins are not given.
PageValues printerPaper();

// The rectangle the text goes in, in twips from the paper's top-left corner. The paper is the
// program's, else the device's, else `printerPaper`; each margin the program's, else the device's,
// else 0. Empty when the margins leave no room.
QRect printableRect(const PageValues& program, const PageValues& device, const PageValues& printerPaper);

// Prints characters 0 to `total` of the engine's text on the current printer as the job
// `jobName`, page by page into `page`; `target` is the device the text was laid out for. Returns 0
// or the system's error number. The engine's page cache is cleared before and after.
int printPages(richedit::IRichEditEngine& engine, QPaintDevice* target, std::string_view jobName,
               const QRect& page, std::int32_t total);

} // namespace richtext
