// What the format and document objects need of the runtime's side of their control, beyond
// IRichTextControl: the runtime font's colour and setting the runtime font (so the control's font
// properties stay equal to the default format), announcing a written variable, and the control's
// own text. RichTextControl implements it beside IRichTextControl; the objects find it with
// controlRuntime() and, for a control without it, do without (noted at each operation).
#pragma once

#include "richtext/rich_text_control.h"

#include "platform/window_description.h"

#include <cstdint>
#include <string>

namespace richtext {

class IControlRuntime {
public:
    // Colour of the control's runtime font, 0x00BBGGRR or a system colour; kAutomaticColor when it
    // has none. Without the runtime side: automatic.
    virtual std::int32_t RuntimeFontColor() = 0;
    // Makes `font` (face, points, style word, colour, character set) the control's runtime font.
    // It must not be handed back to the default format (the format is where it came from).
    virtual void SetRuntimeFont(const platform::FontDesc& font) = 0;
    // The document wrote the bound variable: other controls showing it display it anew. The
    // control itself does not reload from it.
    virtual void VariableChanged() = 0;
    // The control's own text attribute; names an untitled document for embedded objects.
    virtual std::string ControlText() = 0;

protected:
    ~IControlRuntime() = default;
};

// The runtime side of `control`, or null when the control does not have one.
inline IControlRuntime* controlRuntime(IRichTextControl& control) {
    return dynamic_cast<IControlRuntime*>(&control);
}

} // namespace richtext
