// Makes RTF documents shaped like word-processor output (font and colour tables, alignment, indents,
// tabs, runs in bold/italic/underline/colours/highlight/sizes, \'xx and \uN, bullets) for benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace benchsupport {

// A deterministic document of roughly approxBytes bytes (never less).
std::string makeWordProcessorRtf(std::size_t approxBytes, unsigned seed = 1);

} // namespace benchsupport
