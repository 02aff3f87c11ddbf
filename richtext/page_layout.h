// The page an edit object lays its text out for: paper size and margins, set by the program or taken
// from a device. Printing and wrap mode 3 read it; values not set read back as kNotGiven.
#pragma once

#include "richtext/host_types.h"

#include <cstdint>

namespace richtext {

// Where the page layout's values came from.
namespace PageSource {
inline constexpr int Unknown = 0;
inline constexpr int Program = 1;
inline constexpr int Device = 2;
} // namespace PageSource

// Paper size and margins (the caller's units; kNotGiven for a value not set, passed through
// unconverted). Output pointers may be null.
class IPageLayout {
public:
    // Copies for a cloned edit object and for printing's device values.
    virtual IPageLayout* Clone() = 0;
    virtual void Destroy() = 0;

    virtual void SetPageSize(std::int32_t width, std::int32_t height, int unit) = 0;
    virtual void GetPageSize(std::int32_t* width, std::int32_t* height, int unit) = 0;
    virtual void SetMargins(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                            int unit) = 0;
    virtual void GetMargins(std::int32_t* left, std::int32_t* top, std::int32_t* right, std::int32_t* bottom,
                            int unit) = 0;
    // Replaces every value with the device's (kind 0: the edit object's target kind).
    virtual void LoadFromDevice(int kind) = 0;

    // Not a slot: PageSource of the values.
    virtual int Source() const = 0;

protected:
    virtual ~IPageLayout() = default;
};

} // namespace richtext
