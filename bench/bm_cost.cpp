// What costly inputs cost: stream-in of each costly shape at two sizes (the same rate at both means
// the cost grows with the size only), with the heap it takes at its peak per input byte; and laying
// out documents of many small or many large pictures.
#include "bench/costly_documents.h"
#include "richedit/format_properties.h"
#include "richedit/object_handler.h"
#include "richedit/rich_edit_window.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <malloc.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>

namespace {

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Hands the bytes out in the engine's 64 KB pieces and notes the heap's peak between them.
richedit::EditStream sampledReader(const std::string& bytes, std::size_t& pos, std::size_t& peak) {
    richedit::EditStream s;
    s.callback = [&bytes, &pos, &peak](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        peak = std::max(peak, heapInUse());
        const std::size_t n = std::min(std::size_t(size), bytes.size() - pos);
        std::copy_n(bytes.data() + pos, n, buffer);
        pos += n;
        *transferred = std::int32_t(n);
        return 0;
    };
    return s;
}

const std::string& costlyDocument(benchsupport::CostlyShape shape, std::size_t bytes) {
    static std::map<std::pair<int, std::size_t>, std::string> made;
    std::string& doc = made[{int(shape), bytes}];
    if (doc.empty()) doc = benchsupport::makeCostlyDocument(shape, bytes);
    return doc;
}

void BM_CostStreamIn(benchmark::State& state) {
    const auto shape = benchsupport::CostlyShape(state.range(0));
    const std::string& doc = costlyDocument(shape, std::size_t(state.range(1)) << 10);
    const std::uint32_t format =
        shape == benchsupport::CostlyShape::LineFeeds ? richedit::SF_TEXT : richedit::SF_RTF;
    double heapPerByte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto window = std::make_unique<richedit::RichEditWindow>();
            window->exLimitText(INT_MAX);
            const std::size_t before = heapInUse();
            std::size_t peak = before;
            std::size_t pos = 0;
            richedit::EditStream s = sampledReader(doc, pos, peak);
            state.ResumeTiming();
            benchmark::DoNotOptimize(window->streamIn(format, s));
            state.PauseTiming();
            peak = std::max(peak, heapInUse());
            heapPerByte = double(peak - before) / double(doc.size());
        }
        state.ResumeTiming();
    }
    state.SetLabel(benchsupport::costlyShapeName(shape));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(doc.size()));
    state.counters["heap_per_input_byte"] = heapPerByte;
}

void costArguments(benchmark::internal::Benchmark* b) {
    for (benchsupport::CostlyShape shape : benchsupport::kCostlyShapes)
        for (int kilobytes : {512, 1024})
            b->Args({int(shape), kilobytes});
}
BENCHMARK(BM_CostStreamIn)->Apply(costArguments)->Unit(benchmark::kMillisecond)->Iterations(2);

// Streams `doc` into `window` and gives the page its width, leaving only the layout to time.
QTextDocument& loadForLayout(richedit::RichEditWindow& window, const std::string& doc, std::size_t& peak) {
    window.exLimitText(INT_MAX);
    std::size_t pos = 0;
    richedit::EditStream s = sampledReader(doc, pos, peak);
    window.streamIn(richedit::SF_RTF, s);
    QTextDocument& d = *window.document();
    d.setTextWidth(800);
    return d;
}

// Lays out a document whose every character names a font of its own, in paragraphs of 40: Qt is
// handed a bounded number of families, so the time per font stays the same as their number grows.
void BM_LayoutFonts(benchmark::State& state) {
    const int fonts = int(state.range(0));
    std::string doc = "{\\rtf1\\ansi{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        doc += "{\\f" + std::to_string(i) + " Face " + std::to_string(i) + ";}";
    doc += "}";
    for (int i = 0; i < fonts; ++i)
        doc += "\\f" + std::to_string(i) + (i % 40 == 39 ? " x\\par\n" : " x");
    doc += "}";
    for (auto _ : state) {
        state.PauseTiming();
        {
            richedit::RichEditWindow window;
            std::size_t peak = 0;
            QTextDocument& d = loadForLayout(window, doc, peak);
            state.ResumeTiming();
            d.documentLayout()->blockBoundingRect(d.lastBlock());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["us_per_font"] =
        benchmark::Counter(double(fonts) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutFonts)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Loads `count` pictures, lays the whole document out and paints its first screen.
void BM_LayoutPictures(benchmark::State& state) {
    const std::size_t count = std::size_t(state.range(0));
    const int side = int(state.range(1));
    static std::map<std::pair<std::size_t, int>, std::string> made;
    std::string& doc = made[{count, side}];
    if (doc.empty()) doc = benchsupport::makePictureDocument(count, side);
    double peakMegabytes = 0;
    double cacheMegabytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const std::size_t before = heapInUse();
            std::size_t peak = before;
            richedit::RichEditWindow window;
            QTextDocument& d = loadForLayout(window, doc, peak);
            state.ResumeTiming();
            d.documentLayout()->blockBoundingRect(d.lastBlock());
            QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&screen);
            d.drawContents(&painter, QRectF(0, 0, 800, 600));
            painter.end();
            state.PauseTiming();
            peak = std::max(peak, heapInUse());
            peakMegabytes = double(peak - before) / (1 << 20);
            auto* handler = dynamic_cast<richedit::EmbeddedObjectHandler*>(
                d.documentLayout()->handlerForObject(richedit::kEmbeddedObjectType));
            cacheMegabytes = handler ? double(handler->cache().bytesHeld()) / (1 << 20) : 0;
        }
        state.ResumeTiming();
    }
    state.counters["pictures"] = double(count);
    state.counters["input_mb"] = double(doc.size()) / (1 << 20);
    state.counters["heap_peak_mb"] = peakMegabytes;
    state.counters["cache_mb"] = cacheMegabytes;
}
BENCHMARK(BM_LayoutPictures)->Args({40000, 8})->Args({500, 2000})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
