// How a program makes the rich-text control the runtime's kind for rich-text controls: the one call
// start-up needs, apart from the control's class.
#pragma once

#include "platform/control_factory.h"

namespace richtext {

// Makes RichTextControl the runtime's rich-text kind for every window opened from now on.
// Returns the maker it replaced (a caller may put it back with platform::registerControlKind).
platform::ControlMaker registerRichTextControlKind();

} // namespace richtext
