/*
 * Copies character formats between the host's FormatRecord and the engine's CharFormat2 record.
 * readFormat fills a record using the full mask, and applyFormat sends back only the masked parts.
 * Colours are made plain on the way in. On the way out, a colour the record's effects mark as
 * automatic is left unset. styleWord and setFaceName derive or fill single record fields for the
 * format objects.
 */
#include "richtext/format_record_io.h"

#include "richtext/format_colors.h"

#include "base/utf8.h"
#include "platform/fixed_text.h"
#include "richedit/rich_edit_engine.h"

#include <cstring>

namespace richtext {

using namespace richedit;

namespace {

constexpr std::uint8_t kFixedPitchBits = 1; // FIXED_PITCH in the low two bits of bPitchAndFamily

} // namespace

std::uint32_t readFormat(EngineHandle engine, FormatScope scope, FormatRecord& record) {
    CharFormat2 cf;
    cf.cbSize = kCharFormat2Size;
    cf.dwMask = kFullFormatMask;
    // With no engine, the uniform mask is 0. The record then ends up cleared, exactly as for a
    // read where nothing is uniform.
    const std::uint32_t uniform = engine ? engine->getCharFormat(std::uint32_t(scope), cf) : 0;
    record = FormatRecord{};
    if (uniform == 0) return 0;
    // Attributes mixed across the selection keep whatever value the engine reports.
    std::memcpy(record.faceName, cf.szFaceName, sizeof record.faceName);
    // The engine's name may fill all 32 bytes, so the last byte is forced to a terminator and the
    // record always holds a terminated string.
    record.faceName[sizeof record.faceName - 1] = '\0';
    record.height = cf.yHeight;
    record.weight = cf.wWeight;
    record.textColor = plainColor(std::int32_t(cf.crTextColor));
    record.backColor = plainColor(std::int32_t(cf.crBackColor));
    record.effects = cf.dwEffects;
    record.charSet = cf.bCharSet;
    // For example, a pitch byte of 0x31 has low bits 1 and gives fixedPitch 1, while 0x22 has low
    // bits 2 and gives 0.
    record.fixedPitch = (cf.bPitchAndFamily & 3) == kFixedPitchBits ? 1 : 0;
    return uniform;
}

bool applyFormat(EngineHandle engine, FormatScope scope, const FormatRecord& record, std::uint32_t mask) {
    if (!engine || mask == 0) return false;
    CharFormat2 cf;
    cf.cbSize = kCharFormat2Size;
    cf.dwMask = mask;
    if (mask & CFM_FACE) std::memcpy(cf.szFaceName, record.faceName, sizeof cf.szFaceName);
    if (mask & CFM_SIZE) cf.yHeight = record.height;
    if (mask & CFM_WEIGHT) cf.wWeight = std::uint16_t(record.weight);
    // An automatic colour leaves crTextColor unset, and the CFE_AUTOCOLOR bit sent with the
    // effects carries it instead; the background colour works the same way.
    if ((mask & CFM_COLOR) && !(record.effects & CFE_AUTOCOLOR)) cf.crTextColor = ColorRef(record.textColor);
    if ((mask & CFM_BACKCOLOR) && !(record.effects & CFE_AUTOBACKCOLOR))
        cf.crBackColor = ColorRef(record.backColor);
    if (mask & kEffectsMask) cf.dwEffects = record.effects & kEffectsMask;
    if (mask & CFM_CHARSET) cf.bCharSet = record.charSet;
    cf.bPitchAndFamily = record.fixedPitch ? kFixedPitchBits : 0;
    return engine->setCharFormat(std::uint32_t(scope), cf);
}

int styleWord(const FormatRecord& record) {
    // Weights up to 2047 fit in the low 11 bits. For example, weight 700 with italic and underline
    // gives 0x2BC | 0x1000 | 0x2000 = 0x32BC.
    int style = record.weight & kStyleWeightMask;
    if (record.fixedPitch) style |= kStyleFixedPitch;
    if (record.effects & CFE_ITALIC) style |= kStyleItalic;
    if (record.effects & CFE_UNDERLINE) style |= kStyleUnderline;
    if (record.effects & CFE_STRIKEOUT) style |= kStyleStrikeout;
    return style;
}

void setFaceName(FormatRecord& record, std::string_view name) {
    // The cut is at most 31 bytes and never splits a UTF-8 character, so the zeroed array always
    // keeps a terminator.
    const std::size_t n = base::utf8CutLength(name, sizeof record.faceName - 1);
    std::memset(record.faceName, 0, sizeof record.faceName);
    std::memcpy(record.faceName, name.data(), n);
}

} // namespace richtext
