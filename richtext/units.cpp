// Measurement conversions of the host: MulDiv as callers of the engine know it, rounded to nearest.
#include "richtext/host_types.h"

#include <cstdlib>
#include <limits>

namespace richtext {

// Rounds half away from zero: the magnitude is (|n·num| + |den|/2) / |den|, and the sign comes
// from the operands. For example, mulDiv(5, 1, 2) gives 3 and mulDiv(-5, 1, 2) gives -3. The
// product is taken in 64 bits; a zero denominator or a result outside int32 gives -1.
std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    const std::int64_t magnitude =
        (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    const std::int64_t result = ((product < 0) != (denominator < 0)) ? -magnitude : magnitude;
    if (result > std::numeric_limits<std::int32_t>::max() ||
        result < std::numeric_limits<std::int32_t>::min())
        return -1;
    return std::int32_t(result);
}

// 1440 twips are 2540 hundredths of a millimetre or 1000 thousandths of an inch, so 1440 becomes
// 2540 or 1000. Any other unit passes through as twips.
std::int32_t twipsToUnit(std::int32_t twips, int unit) {
    switch (unit) {
    case kHundredthsMm:
        return mulDiv(twips, 254, 144);
    case kThousandthsInch:
        return mulDiv(twips, 100, 144);
    default:
        return twips;
    }
}

// This is the inverse of twipsToUnit: 2540 hundredths of a millimetre or 1000 thousandths of an
// inch become 1440 twips.
std::int32_t unitToTwips(std::int32_t value, int unit) {
    switch (unit) {
    case kHundredthsMm:
        return mulDiv(value, 144, 254);
    case kThousandthsInch:
        return mulDiv(value, 144, 100);
    default:
        return value;
    }
}

} // namespace richtext
