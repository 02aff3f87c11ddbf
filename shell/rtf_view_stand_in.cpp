/*
 * Builds a TextControl from a copy of the given description with readOnly set, so the control
 * shows its text but cannot be edited.
 */
#include "shell/rtf_view_stand_in.h"

namespace shell {

namespace {

platform::ControlDesc readOnly(platform::ControlDesc desc) {
    desc.readOnly = true;
    return desc;
}

} // namespace

RtfViewStandIn::RtfViewStandIn(platform::Window& window, const platform::ControlDesc& desc)
    : platform::TextControl(window, readOnly(desc)) {}

std::unique_ptr<platform::Control> makeRtfViewStandIn(platform::Window& window,
                                                      const platform::ControlDesc& desc) {
    return std::make_unique<RtfViewStandIn>(window, desc);
}

} // namespace shell
