// The engine window's editing paths on a document of some size: typing (key events, merged into
// undo steps), replacing the selection, character formats over a selection, and undo/redo. Each
// iteration edits and undoes, so the document keeps its size.
#include "bench/rtf_generator.h"
#include "richedit/rich_edit_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <climits>
#include <string>

namespace {

const std::string& document256K() {
    static const std::string rtf = benchsupport::makeWordProcessorRtf(256 << 10);
    return rtf;
}

void load(richedit::RichEditWindow& window) {
    const std::string& rtf = document256K();
    std::size_t pos = 0;
    richedit::EditStream s;
    s.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        const std::size_t n = std::min(std::size_t(size), rtf.size() - pos);
        std::copy_n(rtf.data() + pos, n, buffer);
        pos += n;
        *transferred = std::int32_t(n);
        return 0;
    };
    window.exLimitText(INT_MAX);
    window.streamIn(richedit::SF_RTF, s);
}

// 64 characters typed in the middle of the text, then undone.
void BM_EngineTyping(benchmark::State& state) {
    richedit::RichEditWindow window;
    load(window);
    const int middle = window.getTextLengthEx(richedit::GTL_NUMCHARS, 0) / 2;
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog, again and again. ");
    for (auto _ : state) {
        window.setSel(middle, middle);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&window, &press);
        }
        while (window.canUndo())
            window.undo();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_EngineTyping)->Unit(benchmark::kMicrosecond);

// 64 replacements of a word, each its own call, then undone.
void BM_EngineReplaceSel(benchmark::State& state) {
    richedit::RichEditWindow window;
    load(window);
    const int middle = window.getTextLengthEx(richedit::GTL_NUMCHARS, 0) / 2;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            window.setSel(middle + i, middle + i + 1);
            window.replaceSel("word", true);
        }
        while (window.canUndo())
            window.undo();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 64);
}
BENCHMARK(BM_EngineReplaceSel)->Unit(benchmark::kMicrosecond);

// Bold over 4,000 characters and back, undone and redone.
void BM_EngineCharFormatUndoRedo(benchmark::State& state) {
    richedit::RichEditWindow window;
    load(window);
    const int middle = window.getTextLengthEx(richedit::GTL_NUMCHARS, 0) / 2;
    richedit::CharFormat2 bold;
    bold.dwMask = richedit::CFM_BOLD;
    bold.dwEffects = richedit::CFE_BOLD;
    for (auto _ : state) {
        window.setSel(middle, middle + 4000);
        window.setCharFormat(richedit::SCF_SELECTION, bold);
        window.undo();
        window.redo();
        window.undo();
    }
}
BENCHMARK(BM_EngineCharFormatUndoRedo)->Unit(benchmark::kMicrosecond);

} // namespace
