// Moving a FormatRecord to and from the engine's character-format record, and the style word the
// runtime's font properties use. Every character-format object reads and applies through these.
#pragma once

#include "richtext/format_interfaces.h"
#include "richtext/rich_text_edit.h"

#include <cstdint>
#include <string_view>

namespace richtext {

// Masks the format objects apply with.
inline constexpr std::uint32_t kEffectsMask = 0x44037FFF; // every effect, both automatic colours
inline constexpr std::uint32_t kStyleMask = 0x00437FFF;   // weight and the effect bits
inline constexpr std::uint32_t kFontAffectingEffects =
    0x4000000E; // auto colour, italic, underline, strikeout

// Style-word bits beside the weight (bits 0 to 10).
inline constexpr int kStyleWeightMask = 0x07FF;
inline constexpr int kStyleFixedPitch = 0x0800;
inline constexpr int kStyleItalic = 0x1000;
inline constexpr int kStyleUnderline = 0x2000;
inline constexpr int kStyleStrikeout = 0x4000;

// Reads the format of `scope` with kFullFormatMask. When no attribute is uniform the record is
// cleared. Returns the engine's mask of uniform attributes (0 then).
std::uint32_t readFormat(EngineHandle engine, FormatScope scope, FormatRecord& record);
// Applies the masked parts of `record`; an empty mask does nothing and fails.
bool applyFormat(EngineHandle engine, FormatScope scope, const FormatRecord& record, std::uint32_t mask);

// The record's style word: weight | fixed pitch | italic | underline | strikeout.
int styleWord(const FormatRecord& record);
// Copies a face name into the record, cut at a character boundary to fit.
void setFaceName(FormatRecord& record, std::string_view name);

} // namespace richtext
