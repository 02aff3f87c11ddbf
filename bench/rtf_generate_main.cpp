// rtf_generate [--shape NAME] BYTES OUTPUT: writes a generated document of about BYTES bytes, shaped
// like word-processor output or, with --shape, like one of the costly inputs (fields, tabs, fonts,
// paragraphs, linefeeds, pictures; see costly_documents.h).
#include "bench/costly_documents.h"
#include "bench/rtf_generator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
    int arg = 1;
    bool costly = false;
    benchsupport::CostlyShape shape{};
    if (argc > 2 && std::strcmp(argv[1], "--shape") == 0) {
        if (!benchsupport::costlyShapeFromName(argv[2], shape)) {
            std::fprintf(stderr, "rtf_generate: no shape named %s\n", argv[2]);
            return 1;
        }
        costly = true;
        arg = 3;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: rtf_generate [--shape NAME] BYTES OUTPUT\n");
        return 1;
    }
    const std::size_t bytes = std::strtoull(argv[arg], nullptr, 10);
    std::ofstream out(argv[arg + 1], std::ios::binary | std::ios::trunc);
    out << (costly ? benchsupport::makeCostlyDocument(shape, bytes) : benchsupport::makeWordProcessorRtf(bytes));
    return out ? 0 : 2;
}
