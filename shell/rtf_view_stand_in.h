// STAND-IN for the rich-text host control: until the host control arrives, the main window's
// ?LOC:RTF shows its bound variable as plain read-only text. The host control replaces it by
// registering its own maker for the rich-text kind.
#pragma once

#include "platform/controls.h"

namespace shell {

class RtfViewStandIn : public platform::TextControl {
public:
    RtfViewStandIn(platform::Window& window, const platform::ControlDesc& desc);
    bool isStandIn() const { return true; }
};

// The maker to register for ControlKind::RichText while the stand-in is in use.
std::unique_ptr<platform::Control> makeRtfViewStandIn(platform::Window& window,
                                                      const platform::ControlDesc& desc);

} // namespace shell
