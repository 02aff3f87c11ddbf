// The bridge between the RTF model and QTextDocument on a 5 MB word-processor document: loading a
// model, extracting one, and the whole stream-in (read + load) and stream-out (extract + write).
#include "bench/rtf_generator.h"
#include "richedit/document_bridge.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"

#include <benchmark/benchmark.h>

#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr std::size_t kDocumentBytes = 5 * 1024 * 1024;

const std::string& sourceRtf() {
    static const std::string rtf = benchsupport::makeWordProcessorRtf(kDocumentBytes);
    return rtf;
}

const rtf::Document& sourceModel() {
    static const rtf::Document model = rtf::readRtf(sourceRtf());
    return model;
}

void reportShape(benchmark::State& state, const rtf::Document& model) {
    std::size_t runs = 0;
    for (const rtf::Paragraph& p : model.paragraphs)
        runs += p.runs.size();
    state.counters["paragraphs"] = double(model.paragraphs.size());
    state.counters["runs"] = double(runs);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(sourceRtf().size()));
}

void BM_LoadDocument5MB(benchmark::State& state) {
    const rtf::Document& model = sourceModel();
    QTextDocument doc;
    for (auto _ : state) {
        richedit::loadDocument(doc, model);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    reportShape(state, model);
}
BENCHMARK(BM_LoadDocument5MB)->Unit(benchmark::kMillisecond);

void BM_ExtractDocument5MB(benchmark::State& state) {
    const rtf::Document& model = sourceModel();
    QTextDocument doc;
    richedit::loadDocument(doc, model);
    for (auto _ : state) {
        rtf::Document out = richedit::extractDocument(doc);
        benchmark::DoNotOptimize(out.paragraphs.data());
    }
    reportShape(state, model);
}
BENCHMARK(BM_ExtractDocument5MB)->Unit(benchmark::kMillisecond);

// The same into an editor's document: Qt lays out the first part at once and the rest from a timer.
void BM_LoadDocument5MBIntoTextEdit(benchmark::State& state) {
    const rtf::Document& model = sourceModel();
    QTextEdit edit;
    edit.resize(800, 600);
    for (auto _ : state) {
        richedit::loadDocument(*edit.document(), model);
        benchmark::DoNotOptimize(edit.document()->characterCount());
    }
    reportShape(state, model);
}
BENCHMARK(BM_LoadDocument5MBIntoTextEdit)->Unit(benchmark::kMillisecond);

// Stream-in as the engine does it: read the RTF, then load the model.
void BM_StreamIn5MB(benchmark::State& state) {
    const std::string& rtfText = sourceRtf();
    QTextDocument doc;
    for (auto _ : state) {
        const rtf::Document model = rtf::readRtf(rtfText);
        richedit::loadDocument(doc, model);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    reportShape(state, sourceModel());
}
BENCHMARK(BM_StreamIn5MB)->Unit(benchmark::kMillisecond);

// Stream-out as the engine does it: extract the model, then write the RTF.
void BM_StreamOut5MB(benchmark::State& state) {
    QTextDocument doc;
    richedit::loadDocument(doc, sourceModel());
    for (auto _ : state) {
        const std::string out = rtf::writeRtf(richedit::extractDocument(doc));
        benchmark::DoNotOptimize(out.data());
    }
    reportShape(state, sourceModel());
}
BENCHMARK(BM_StreamOut5MB)->Unit(benchmark::kMillisecond);

} // namespace
