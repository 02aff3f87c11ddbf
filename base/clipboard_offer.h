// Reading a clipboard offer by format number: which of the MIME types a format is read from an
// offer holds. The offer itself belongs to the layer that owns a clipboard (the runtime's, the
// engine's); it is asked one type at a time, best first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace base {

// Whether the offer holds data under one MIME type.
using OfferHolds = std::function<bool(const std::string& mimeType)>;

// The first of `format`'s reading types that the offer holds; "" when it holds none of them.
std::string offeredMimeType(std::uint32_t format, const OfferHolds& holds);

} // namespace base
