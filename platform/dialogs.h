// The runtime's standard dialogs: message boxes, the file dialog and the printer-setup dialog. Each
// asks the scripted user first; with no scripted answer and nobody to answer, it answers Cancel and
// records the request as a failure instead of blocking.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Message box buttons, as bits; the result is one of them.
namespace Button {
inline constexpr int Ok = 1;
inline constexpr int Yes = 2;
inline constexpr int No = 4;
inline constexpr int Abort = 8;
inline constexpr int Retry = 16;
inline constexpr int Ignore = 32;
inline constexpr int Cancel = 64;
inline constexpr int Help = 128;
// Not a button: a scripted user's Escape key or click on the box's close button. The box answers
// what Escape means for it (see message), or stays open when Escape means nothing.
inline constexpr int Escape = 0x10000;
} // namespace Button

// Message box icons, by the system's icon numbers.
namespace MessageIcon {
inline constexpr int None = 0;
inline constexpr int Hand = 32513;
inline constexpr int Question = 32514;
inline constexpr int Exclamation = 32515;
inline constexpr int Asterisk = 32516; // information
} // namespace MessageIcon

// Shows `text` ("|" breaks a line) under `caption`; returns the button chosen. Buttons 0 means Ok;
// a default of 0 means the first button offered. `escapeButton` is what Escape and the close button
// answer; 0 leaves it to the box: Cancel when offered, the button when there is only one. Otherwise
// (Yes and No, say) Escape and closing do nothing: a question whose answers both do something is
// never answered by a key that means "leave it".
int message(std::string_view text, std::string_view caption = {}, int icon = MessageIcon::None,
            int buttons = Button::Ok, int defaultButton = 0, int escapeButton = 0);

// What Escape answers for a box with these buttons: 0 when it does nothing.
int escapeAnswer(int buttons, int escapeButton = 0);

// File dialog flags.
namespace FileFlag {
inline constexpr int Open = 0;
inline constexpr int Save = 1;
inline constexpr int KeepDirectory = 2;
} // namespace FileFlag

// Asks for a file name. `filter` is "description|pattern|description|pattern..." (patterns
// separated by ";"). On success stores the name in `fileName` and, when given, the 1-based index of
// the chosen filter in `*filterIndex` (which also gives the filter to start with), and returns true.
bool fileDialog(std::string_view title, std::string& fileName, std::string_view filter, int flags,
                int* filterIndex = nullptr);

// The printer-setup dialog on the current printer; true when the user confirmed.
bool printerDialog(std::string_view title);

} // namespace platform
