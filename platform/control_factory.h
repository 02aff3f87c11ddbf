// Which class the runtime constructs for a control kind. Later layers register their own kinds
// (the rich-text host replaces the rich-text slot) without this layer knowing them.
#pragma once

#include "platform/control.h"

#include <functional>
#include <memory>

namespace platform {

using ControlMaker = std::function<std::unique_ptr<Control>(Window&, const ControlDesc&)>;

// Registers the maker for a kind; an empty maker restores the built-in one. Returns the maker that
// was registered before (empty when it was the built-in one), so a caller can put it back.
// Registration is process-wide and takes effect for windows opened afterwards; a layer registers
// its kinds at start-up, on the GUI thread, before its first window opens. A maker that returns
// null leaves that control to the built-in kind.
ControlMaker registerControlKind(ControlKind kind, ControlMaker maker);
// A new control of the description's kind; never null for a known kind.
std::unique_ptr<Control> makeControl(Window& window, const ControlDesc& desc);

// Registers a maker for as long as the object lives (tests, stand-ins).
class ScopedControlKind {
public:
    ScopedControlKind(ControlKind kind, ControlMaker maker)
        : m_kind(kind), m_previous(registerControlKind(kind, std::move(maker))) {}
    ~ScopedControlKind() { registerControlKind(m_kind, m_previous); }
    ScopedControlKind(const ScopedControlKind&) = delete;
    ScopedControlKind& operator=(const ScopedControlKind&) = delete;

private:
    ControlKind m_kind;
    ControlMaker m_previous;
};

} // namespace platform
