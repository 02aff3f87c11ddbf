// What the edit object and its companions (the selection, the scroll bars, the page layout) need of
// the control beyond its public interface: the document, the change count, the look attributes, the
// engine window's style and the control's place on its owner window. It is given to the edit object
// when the object is made, so that any stand-in for the control serves it whole and no request is
// dropped for want of the concrete control.
#pragma once

#include <cstdint>

namespace richtext {

class IRichTextDocument;

// Control attributes (the runtime's bits for this control).
namespace Attribute {
inline constexpr std::uint32_t HScroll = 0x0001;
inline constexpr std::uint32_t VScroll = 0x0002;
inline constexpr std::uint32_t JustifyMask = 0x001C;
inline constexpr std::uint32_t JustifyRight = 0x0008;
inline constexpr std::uint32_t JustifyCenter = 0x0010;
inline constexpr std::uint32_t Bit40 = 0x0040;
inline constexpr std::uint32_t Boxed = 0x0200;
inline constexpr std::uint32_t Bit400 = 0x0400;
inline constexpr std::uint32_t Transparent = 0x1000;
inline constexpr std::uint32_t Flat = 0x4000;
} // namespace Attribute

// Window-style bits of the engine window that the scroll bars follow.
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;

// A control's place on its owner window, in the runtime's units.
struct ControlPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class IEditHost {
public:
    // The control's current document.
    virtual IRichTextDocument& document() = 0;
    // Nonzero means modified.
    virtual std::int32_t changeCount() const = 0;

    // The control's attributes (Attribute bits) and showing them anew.
    virtual std::uint32_t attributes() const = 0;
    virtual void setAttribute(std::uint32_t bit, bool on) = 0;
    virtual void applyTransparency() = 0;

    // The engine window's style bits (WS_HSCROLL, WS_VSCROLL) and the runtime's layout of the
    // control, redone after a scroll bar came or went.
    virtual std::uint32_t windowStyle() const = 0;
    virtual void setWindowStyle(std::uint32_t bit, bool on) = 0;
    virtual void refreshLayout() = 0;

    virtual ControlPlace place() const = 0;
    virtual void setPlace(const ControlPlace& place) = 0;

protected:
    ~IEditHost() = default;
};

} // namespace richtext
