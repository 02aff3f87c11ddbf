// Colours as the host's callers give them and as the engine takes them. Callers pass -1 for
// automatic, a system colour (high bit set, index in the low 16 bits) or 0x00BBGGRR; the engine only
// ever sees plain 24-bit RGB, so every colour is made plain on its way in and out.
#pragma once

#include <cstdint>

namespace richtext {

// The RGB value of a system colour index (the classic COLOR_ numbers, taken from the application's
// palette); 0 for an index that names no colour.
std::int32_t systemColor(int index);

// A caller's colour as the engine takes it: system colours resolved, RGB values cut to 24 bits.
// Automatic (-1) must be handled by the caller first.
std::int32_t plainColor(std::int32_t color);

} // namespace richtext
