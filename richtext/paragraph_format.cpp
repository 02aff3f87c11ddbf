/*
 * Applies and reads the selection's paragraph formatting through the engine's paragraph-format
 * record. Each entry point first needs both the edit object's engine window and the control's
 * window. It then builds a record whose mask names only the fields it touches, and sends or reads
 * that record. Writes notify the sink with the ParaFormat flag. Indents are converted between the
 * caller's unit and twips, with kDefaultUnit resolved to the edit object's unit first.
 */
#include "richtext/paragraph_format.h"

#include "richtext/rich_text_control.h"

#include "richedit/rich_edit_engine.h"

namespace richtext {

using namespace richedit;

namespace {

bool hasWindow(IRichTextControl& control, IRichTextEdit& edit) {
    return edit.GetHwnd() && control.HasWindow();
}

// Alignment reads and writes need the engine's advanced typography.
void ensureTypography(EngineHandle engine) {
    // The set call masks only the advanced-typography bit, so the engine's other typography
    // options stay as they are.
    if (engine->getTypographyOptions() != TO_ADVANCEDTYPOGRAPHY)
        engine->setTypographyOptions(TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY);
}

// The size field tells the engine which record layout it was given; the mask limits which fields
// it reads or fills.
ParaFormat2 paraRecord(std::uint32_t mask) {
    ParaFormat2 pf;
    pf.cbSize = kParaFormat2Size;
    pf.dwMask = mask;
    return pf;
}

} // namespace

int resolveUnit(IRichTextEdit& edit, int unit) {
    return unit == kDefaultUnit ? edit.GetUnit() : unit;
}

void setParagraphAlignment(IRichTextControl& control, IRichTextEdit& edit, int alignment) {
    if (!hasWindow(control, edit)) return;
    EngineHandle engine = edit.GetHwnd();
    ensureTypography(engine);
    ParaFormat2 pf = paraRecord(PFM_ALIGNMENT);
    // Only the four alignments the engine knows; 0 and negative values would name none of them.
    pf.wAlignment = (alignment >= PFA_LEFT && alignment <= PFA_JUSTIFY) ? std::uint16_t(alignment) : PFA_LEFT;
    // The sink hears of the change only when the engine accepted the record.
    if (engine->setParaFormat(pf)) control.NotifySink(NotifyFlag::ParaFormat);
}

int paragraphAlignment(IRichTextControl& control, IRichTextEdit& edit) {
    if (!hasWindow(control, edit)) return PFA_LEFT;
    EngineHandle engine = edit.GetHwnd();
    ensureTypography(engine);
    ParaFormat2 pf = paraRecord(PFM_ALIGNMENT);
    engine->getParaFormat(pf);
    return pf.wAlignment;
}

int setParagraphNumbering(IRichTextControl& control, IRichTextEdit& edit, int numbering) {
    if (!hasWindow(control, edit)) return -1;
    EngineHandle engine = edit.GetHwnd();
    ParaFormat2 pf = paraRecord(PFM_NUMBERING);
    // Engine 3.0 gets the value as given; any other version gets a bullet for any nonzero value
    // (for example, 2 becomes PFN_BULLET), and 0 stays 0.
    const int sent =
        control.EngineVersion() == kEngineVersion30 ? numbering : (numbering != 0 ? PFN_BULLET : 0);
    pf.wNumbering = std::uint16_t(sent);
    // Arabic numbering also sends its start value, so the list begins at 1.
    if (sent == PFN_ARABIC) {
        pf.dwMask |= PFM_NUMBERINGSTART;
        pf.wNumberingStart = 1;
    }
    // Unlike alignment and indents, the sink is notified whether or not the engine took the
    // record.
    engine->setParaFormat(pf);
    control.NotifySink(NotifyFlag::ParaFormat);
    return std::uint16_t(sent);
}

int paragraphNumbering(IRichTextControl& control, IRichTextEdit& edit) {
    if (!hasWindow(control, edit)) return 0;
    ParaFormat2 pf = paraRecord(PFM_NUMBERING);
    edit.GetHwnd()->getParaFormat(pf);
    return pf.wNumbering;
}

void setParagraphIndents(IRichTextControl& control, IRichTextEdit& edit, std::int32_t offset,
                         std::int32_t right, std::int32_t start, int unit) {
    if (!hasWindow(control, edit)) return;
    unit = resolveUnit(edit, unit);
    ParaFormat2 pf = paraRecord(0);
    // A value of kNotGiven stays out of the mask, so the engine keeps that indent unchanged.
    if (offset != kNotGiven) {
        pf.dxOffset = unitToTwips(offset, unit);
        pf.dwMask |= PFM_OFFSET;
    }
    if (right != kNotGiven) {
        pf.dxRightIndent = unitToTwips(right, unit);
        pf.dwMask |= PFM_RIGHTINDENT;
    }
    if (start != kNotGiven) {
        pf.dxStartIndent = unitToTwips(start, unit);
        pf.dwMask |= PFM_STARTINDENT;
    }
    // When nothing was given, there is no engine call and no notification.
    if (pf.dwMask == 0) return;
    if (edit.GetHwnd()->setParaFormat(pf)) control.NotifySink(NotifyFlag::ParaFormat);
}

std::uint32_t paragraphIndents(IRichTextControl& control, IRichTextEdit& edit, std::int32_t* offset,
                               std::int32_t* right, std::int32_t* start, int unit) {
    if (!hasWindow(control, edit)) return 0;
    std::uint32_t mask = 0;
    if (offset) mask |= PFM_OFFSET;
    if (right) mask |= PFM_RIGHTINDENT;
    if (start) mask |= PFM_STARTINDENT;
    unit = resolveUnit(edit, unit);
    ParaFormat2 pf = paraRecord(mask);
    // When the mask is 0 or the engine refuses the read, the outputs are left untouched, but the
    // mask of requested outputs is still returned.
    if (mask == 0 || edit.GetHwnd()->getParaFormat(pf) == 0) return mask;
    if (offset) *offset = twipsToUnit(pf.dxOffset, unit);
    if (right) *right = twipsToUnit(pf.dxRightIndent, unit);
    if (start) *start = twipsToUnit(pf.dxStartIndent, unit);
    return mask;
}

} // namespace richtext
