// rtf_generate BYTES OUTPUT: writes a generated word-processor-shaped RTF document.
#include "bench/rtf_generator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rtf_generate BYTES OUTPUT\n");
        return 1;
    }
    std::size_t bytes = std::strtoull(argv[1], nullptr, 10);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << benchsupport::makeWordProcessorRtf(bytes);
    return out ? 0 : 2;
}
