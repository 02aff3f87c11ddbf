/*
 * Asks the offer about the format's reading types in order and returns the first it holds.
 */
#include "base/clipboard_offer.h"

#include "base/clipboard_formats.h"

namespace base {

std::string offeredMimeType(std::uint32_t format, const OfferHolds& holds) {
    for (std::string& type : clipboardMimeTypesForReading(format))
        if (holds(type)) return std::move(type);
    return {};
}

} // namespace base
