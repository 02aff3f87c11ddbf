// The code-text generator on its worst case: a full document buffer of opening braces.
#include "shell/code_text.h"

#include <benchmark/benchmark.h>

static void BM_MakeCodeText(benchmark::State& state) {
    const std::string source(shell::kRtfBufferSize, '{');
    for (auto _ : state) {
        std::string code = shell::MakeCodeText(source);
        benchmark::DoNotOptimize(code.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.size()));
}
BENCHMARK(BM_MakeCodeText);
