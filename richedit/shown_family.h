// The font family Qt is given for a face name that a document names. Qt keeps a font of its own for
// every family it meets while laying out, and its font cache sweeps all of them each time it adds one,
// so a document that names thousands of fonts (one per character, say) takes minutes to lay out and
// freezes the window. Qt is given each face as named until a fixed number of distinct faces have been
// handed to it in this process; after that, only faces installed here (or substituted) still go as
// named, and any other shows in the generic family its pitch and family ask for, which is what the font
// matcher would have fallen back to for an unknown name anyway. The document keeps the name.
#pragma once

#include <QString>

#include <cstdint>

namespace richedit {

// Distinct faces handed to Qt as named before the installed ones alone still are.
inline constexpr std::size_t kMaxNamedFaces = 1024;

// The family to give Qt for `face`; `pitchAndFamily` is the font's \fprq (low bits) and family (high
// nibble) as the document gave them.
QString shownFamily(const QString& face, std::uint8_t pitchAndFamily);

// The generic family shown for a face beyond the limit: monospace, serif or sans-serif.
QString genericFamily(std::uint8_t pitchAndFamily);

// Starts counting the faces handed to Qt again, for tests that need the limit from the start.
void forgetNamedFaces();

} // namespace richedit
