// An embedded object's verbs: the desktop's applications for its MIME type, the default one first.
// Running one opens a private copy of the object's data with that application and reads the copy
// back into the document whenever the application saves it; the copies go with the control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace richtext {

class IRichTextControl;

// The verbs of the object the selection holds (exactly one object selected), as menu texts; empty
// when no object is selected or the desktop has no application for its type.
std::vector<std::string> selectedObjectVerbs(IRichTextControl& control);

// Runs verb `verb` of the selected object: 0 (S_OK) when the application started; 0x80004003
// (E_POINTER) without a window or edit object; 0x80040181 (no such verb) for a verb out of range;
// 0x80004005 (E_FAIL) when there is no selected object or the copy or the application failed.
std::int32_t runSelectedObjectVerb(IRichTextControl& control, int verb);

} // namespace richtext
