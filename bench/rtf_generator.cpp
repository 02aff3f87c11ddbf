#include "bench/rtf_generator.h"

namespace benchsupport {

// Placeholder until the full generator lands: a valid minimal document of the requested size.
std::string makeWordProcessorRtf(std::size_t approxBytes, unsigned) {
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
    while (out.size() < approxBytes)
        out += "Some plain text in a paragraph.\\par\r\n";
    out += "}";
    return out;
}

} // namespace benchsupport
