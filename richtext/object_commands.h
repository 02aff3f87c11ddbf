// Insert Object and Paste Special for a rich-text control: the runtime's dialogs, then the object
// or the chosen clipboard format goes in at the selection through the engine's object interface.
#pragma once

#include "platform/object_dialogs.h"

#include <vector>

namespace richtext {

class IRichTextControl;

// True when an object was inserted. A file that cannot be read is told to the user and inserts
// nothing; a cancelled dialog inserts nothing.
bool insertObjectWithDialog(IRichTextControl& control);

// True when the dialog ran to an end (pasted, or cancelled: nothing pasted); false when it could
// not be shown (no clipboard, or none of its formats), so that the caller pastes as usual.
bool pasteSpecialWithDialog(IRichTextControl& control);

// The entries Paste Special offers, in order; formats that could not be registered are left out.
std::vector<platform::PasteEntry> pasteSpecialEntries();

} // namespace richtext
