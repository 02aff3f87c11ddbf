// Writing RTF: a 5 MB word-processor-shaped document, read once, then written again and again.
#include "bench/rtf_generator.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"

#include <benchmark/benchmark.h>

namespace {

// Read once on the first call, before the loop, so the reading is never timed and every pass
// writes the same document.
const rtf::Document& fiveMegabyteDocument() {
    static const rtf::Document document = rtf::readRtf(benchsupport::makeWordProcessorRtf(5u << 20));
    return document;
}

void BM_RtfWrite5MB(benchmark::State& state) {
    const rtf::Document& document = fiveMegabyteDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = rtf::writeRtf(document);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // bytes holds the last pass's output size, so throughput counts written RTF, not the 5 MB
    // input.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_RtfWrite5MB)->Unit(benchmark::kMillisecond);

} // namespace
