// The engine window's streaming on a 5 MB word-processor document: in (RTF read, document built)
// and out (document extracted, RTF written).
#include "bench/rtf_generator.h"
#include "richedit/rich_edit_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Built on the first call and kept for the process; every benchmark here calls it before its timed
// loop, so generating the 5 MB text is never timed.
const std::string& document5MB() {
    static const std::string rtf = benchsupport::makeWordProcessorRtf(5 << 20);
    return rtf;
}

// The callback copies at most size bytes from pos on and moves pos past them, so with 100 bytes
// left and size 4096, n is 100 and every later call transfers 0. It returns 0 on every call. bytes
// and pos are held by reference, so both must outlive every streamIn that uses the stream.
richedit::EditStream readerOf(const std::string& bytes, std::size_t& pos) {
    richedit::EditStream s;
    s.callback = [&bytes, &pos](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        const std::size_t n = std::min(std::size_t(size), bytes.size() - pos);
        std::copy_n(bytes.data() + pos, n, buffer);
        pos += n;
        *transferred = std::int32_t(n);
        return 0;
    };
    return s;
}

void BM_EngineStreamIn5MB(benchmark::State& state) {
    const std::string& rtf = document5MB();
    richedit::RichEditWindow window;
    // The text limit goes to INT_MAX before any load, so the limit is not what bounds the loaded
    // text.
    window.exLimitText(INT_MAX);
    for (auto _ : state) {
        // pos is reset each iteration, so every load reads the document from its first byte.
        std::size_t pos = 0;
        richedit::EditStream s = readerOf(rtf, pos);
        benchmark::DoNotOptimize(window.streamIn(richedit::SF_RTF, s));
    }
    // Throughput counts the source RTF bytes read in each iteration.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rtf.size()));
}
BENCHMARK(BM_EngineStreamIn5MB)->Unit(benchmark::kMillisecond);

// The host turns automatic URL detection on; every loaded paragraph is then scanned.
void BM_EngineStreamIn5MBWithUrlDetection(benchmark::State& state) {
    const std::string& rtf = document5MB();
    richedit::RichEditWindow window;
    window.exLimitText(INT_MAX);
    window.autoUrlDetect(true);
    for (auto _ : state) {
        std::size_t pos = 0;
        richedit::EditStream s = readerOf(rtf, pos);
        benchmark::DoNotOptimize(window.streamIn(richedit::SF_RTF, s));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rtf.size()));
}
BENCHMARK(BM_EngineStreamIn5MBWithUrlDetection)->Unit(benchmark::kMillisecond);

// The most a load can leave the highlighter: an address in every paragraph. Arg 1 detects them.
void BM_EngineStreamIn1MBOfAddresses(benchmark::State& state) {
    // Built once: a paragraph with two addresses, one of them in a bold group, repeats until the
    // text reaches 1 MiB, and then the outer group is closed.
    static const std::string rtf = [] {
        std::string r = "{\\rtf1\\ansi ";
        while (r.size() < (1 << 20))
            r += "see http://example.org/page and {\\b www.example.com} now\\par ";
        return r + "}";
    }();
    richedit::RichEditWindow window;
    window.exLimitText(INT_MAX);
    // Arg 0 loads with detection off and Arg 1 with it on, so the pair gives detection's cost on
    // the same text.
    window.autoUrlDetect(state.range(0) != 0);
    for (auto _ : state) {
        std::size_t pos = 0;
        richedit::EditStream s = readerOf(rtf, pos);
        benchmark::DoNotOptimize(window.streamIn(richedit::SF_RTF, s));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rtf.size()));
}
BENCHMARK(BM_EngineStreamIn1MBOfAddresses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EngineStreamOut5MB(benchmark::State& state) {
    const std::string& rtf = document5MB();
    richedit::RichEditWindow window;
    window.exLimitText(INT_MAX);
    // Loaded once before the loop, so only the writing is timed.
    std::size_t pos = 0;
    richedit::EditStream in = readerOf(rtf, pos);
    window.streamIn(richedit::SF_RTF, in);
    std::size_t written = 0;
    for (auto _ : state) {
        written = 0;
        richedit::EditStream s;
        // Every piece offered is taken whole and counted. written restarts at zero each pass, so
        // after the loop it holds one pass's output, and throughput is that size times the
        // iterations.
        s.callback = [&written](char*, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
            written += std::size_t(size);
            *transferred = size;
            return 0;
        };
        window.streamOut(richedit::SF_RTF, s);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(written));
}
BENCHMARK(BM_EngineStreamOut5MB)->Unit(benchmark::kMillisecond);

} // namespace
