// Paragraph formatting of the selected paragraphs: alignment, numbering and indents. The edit
// object's slots (SetAlignment, GetAlignment, SetNumbering, GetNumbering, SetIndents, GetIndents)
// call these with the control it was initialised with and itself; without an engine window they
// send nothing and answer neutrally.
#pragma once

#include "richtext/rich_text_edit.h"

#include <cstdint>

namespace richtext {

class IRichTextControl;

// Alignments 1 left, 2 right, 3 centre, 4 justify; anything else sets left. Notify(8) when the
// engine took it.
void setParagraphAlignment(IRichTextControl& control, IRichTextEdit& edit, int alignment);
// 1 without a window.
int paragraphAlignment(IRichTextControl& control, IRichTextEdit& edit);

// Sends the numbering (engine 2.0 knows only bullets: any nonzero value becomes 1; arabic numbers
// start at 1) and notifies Notify(8). Returns the value sent, which the edit object keeps as its
// `numbering`; -1 without a window (keep the old one).
int setParagraphNumbering(IRichTextControl& control, IRichTextEdit& edit, int numbering);
// The engine's numbering of the selection, for the edit object to keep; 0 without a window.
int paragraphNumbering(IRichTextControl& control, IRichTextEdit& edit);

// Indents in `unit` (kDefaultUnit: the edit object's); kNotGiven leaves a value alone. Notify(8)
// when the engine took them.
void setParagraphIndents(IRichTextControl& control, IRichTextEdit& edit, std::int32_t offset,
                         std::int32_t right, std::int32_t start, int unit);
// Fills the non-null outputs (left untouched when the engine refuses) and returns their mask
// (PFM_OFFSET, PFM_RIGHTINDENT, PFM_STARTINDENT); 0 without a window.
std::uint32_t paragraphIndents(IRichTextControl& control, IRichTextEdit& edit, std::int32_t* offset,
                               std::int32_t* right, std::int32_t* start, int unit);

// A unit argument made concrete: kDefaultUnit becomes the edit object's unit.
int resolveUnit(IRichTextEdit& edit, int unit);

} // namespace richtext
