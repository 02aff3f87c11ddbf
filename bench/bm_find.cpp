// Searching the engine's text: Find Next costs what it reads between the caret and the match, and
// replace-all reads its span once and makes one edit however many matches it has. Targets: 10 000
// replacements in a 1 MB text under 0.5 s; a Find Next through a 5 MB text under 50 ms.
#include "richedit/rich_edit_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Plain paragraphs of about 100 characters; every `every`-th one holds "alpha" once.
std::string paragraphs(std::size_t bytes, int every, const char* last) {
    std::string text;
    text.reserve(bytes + 128);
    for (int i = 0; text.size() < bytes; ++i) {
        text +=
            (i % every == 0)
                ? "Lorem ipsum alpha dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.\r\n"
                : "Lorem ipsum beta dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.\r\n";
    }
    text += last;
    return text;
}

void load(richedit::RichEditWindow& window, const std::string& text) {
    std::size_t pos = 0;
    richedit::EditStream s;
    s.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        const std::size_t n = std::min(std::size_t(size), text.size() - pos);
        std::copy_n(text.data() + pos, n, buffer);
        pos += n;
        *transferred = std::int32_t(n);
        return 0;
    };
    window.exLimitText(INT_MAX);
    window.streamIn(richedit::SF_TEXT, s);
}

// 10 000 matches in 1 MB, all replaced as one edit (undone between runs, untimed).
void BM_ReplaceAll10kMatches1MB(benchmark::State& state) {
    richedit::RichEditWindow window;
    load(window, paragraphs(1 << 20, 1, ""));
    window.setUndoLimit(100);
    for (auto _ : state) {
        richedit::CharRange last;
        const int replaced = window.replaceAll(richedit::FR_DOWN, 0, -1, "alpha", "omega", &last);
        if (replaced < 10000) state.SkipWithError("fewer than 10 000 matches");
        state.PauseTiming();
        window.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAll10kMatches1MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// The one match of a 5 MB text is at its very end: Find Next from the start reads all of it.
void BM_FindNext5MB(benchmark::State& state) {
    richedit::RichEditWindow window;
    load(window, paragraphs(5 << 20, INT_MAX, "needle"));
    for (auto _ : state) {
        richedit::CharRange found;
        if (window.findTextEx(richedit::FR_DOWN, 0, -1, "needle", &found) < 0)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindNext5MB)->Unit(benchmark::kMillisecond);

// Find Next through the same text where matches stand every hundred paragraphs: each search reads
// only as far as the next match, so a search costs what one gap costs, not the document.
void BM_FindNextNearby5MB(benchmark::State& state) {
    richedit::RichEditWindow window;
    load(window, paragraphs(5 << 20, 100, ""));
    int from = 0;
    for (auto _ : state) {
        richedit::CharRange found;
        if (window.findTextEx(richedit::FR_DOWN, from, -1, "alpha", &found) < 0) found.cpMax = 0;
        from = found.cpMax;
    }
}
BENCHMARK(BM_FindNextNearby5MB)->Unit(benchmark::kMicrosecond);

} // namespace
