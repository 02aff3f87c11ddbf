/*
 * Chooses the class to construct for each control kind. A process-wide map of registered makers is
 * consulted first, with a switch over the built-in kinds behind it. The map is a function-local
 * static, so it comes into existence on first use from either registerControlKind or makeControl.
 * makeControl falls back to the built-in class when no maker is registered for the kind or when
 * the registered maker returns null.
 */
#include "platform/control_factory.h"

#include "platform/controls.h"

#include <map>

namespace platform {

namespace {

std::map<ControlKind, ControlMaker>& registry() {
    static std::map<ControlKind, ControlMaker> makers;
    return makers;
}

template <typename T> std::unique_ptr<Control> make(Window& window, const ControlDesc& desc) {
    return std::make_unique<T>(window, desc);
}

std::unique_ptr<Control> builtIn(Window& window, const ControlDesc& desc) {
    switch (desc.kind) {
    case ControlKind::String:
        return make<StringControl>(window, desc);
    case ControlKind::Prompt:
        return make<PromptControl>(window, desc);
    case ControlKind::Entry:
        return make<EntryControl>(window, desc);
    case ControlKind::Text:
        return make<TextControl>(window, desc);
    case ControlKind::Button:
        return make<ButtonControl>(window, desc);
    case ControlKind::Option:
        return make<OptionControl>(window, desc);
    case ControlKind::Check:
        return make<CheckControl>(window, desc);
    case ControlKind::Radio:
        return make<RadioControl>(window, desc);
    case ControlKind::List:
        return make<ListControl>(window, desc);
    case ControlKind::DropList:
        return make<DropListControl>(window, desc);
    case ControlKind::Spin:
        return make<SpinControl>(window, desc);
    case ControlKind::Group:
        return make<GroupControl>(window, desc);
    case ControlKind::Sheet:
        return make<SheetControl>(window, desc);
    case ControlKind::Tab:
        return make<TabControl>(window, desc);
    case ControlKind::Panel:
        return make<PanelControl>(window, desc);
    case ControlKind::Box:
        return make<BoxControl>(window, desc);
    case ControlKind::Region:
        return make<RegionControl>(window, desc);
    case ControlKind::Image:
        return make<ImageControl>(window, desc);
    case ControlKind::RichText:
        return make<RichTextSlot>(window, desc);
    // None, and any value outside the listed kinds, yields null.
    case ControlKind::None:
        break;
    }
    return nullptr;
}

} // namespace

ControlMaker registerControlKind(ControlKind kind, ControlMaker maker) {
    auto& makers = registry();
    ControlMaker previous;
    // The old entry is removed first, so an empty maker leaves the kind unregistered and the
    // built-in class answers again.
    if (auto it = makers.find(kind); it != makers.end()) {
        previous = it->second;
        makers.erase(it);
    }
    if (maker) makers[kind] = std::move(maker);
    // This is empty when the built-in class was in effect, so registering it again restores that
    // state.
    return previous;
}

std::unique_ptr<Control> makeControl(Window& window, const ControlDesc& desc) {
    auto& makers = registry();
    if (auto it = makers.find(desc.kind); it != makers.end())
        if (auto control = it->second(window, desc)) return control;
    return builtIn(window, desc);
}

} // namespace platform
