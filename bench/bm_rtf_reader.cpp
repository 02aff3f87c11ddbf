// Reading speed of the RTF tokenizer alone and of the whole reader building a document, on
// word-processor-shaped RTF.
#include "bench/rtf_generator.h"

#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_sink.h"
#include "richedit/rtf/rtf_tokenizer.h"

#include <benchmark/benchmark.h>

namespace {

// Built on the first call and kept, before each benchmark's loop, so generating it is never timed;
// all three benchmarks read the same text.
const std::string& document() {
    static const std::string doc = benchsupport::makeWordProcessorRtf(5u << 20);
    return doc;
}

void BM_RtfTokenizer(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) {
        // A fresh tokenizer each pass, so no state left by the previous pass carries into the
        // count.
        rtf::Tokenizer tokenizer;
        rtf::Token token;
        std::size_t count = 0;
        // The engine streams in pieces of 4 KB; so does this.
        for (std::size_t i = 0; i < doc.size(); i += 4096) {
            // substr gives the last piece whatever is left when fewer than 4096 bytes remain.
            // Tokens are drained after each piece, before the next feed.
            tokenizer.feed(std::string_view(doc).substr(i, 4096));
            while (tokenizer.next(token))
                ++count;
        }
        // finish marks the end of input; whatever tokens it leaves to read are counted too.
        tokenizer.finish();
        while (tokenizer.next(token))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(doc.size()));
}
BENCHMARK(BM_RtfTokenizer)->Unit(benchmark::kMillisecond);

// The reader's own share of a load: every call goes to a sink that only counts.
class CountingSink : public rtf::RtfSink {
public:
    // Only text bytes and paragraph ends are counted and the other calls do nothing, so no
    // document is built and the time is the reader's alone.
    void documentInfo(const rtf::DocumentInfo&) override {}
    void text(std::string_view utf8, const rtf::CharFormat&) override { bytes += utf8.size(); }
    void paragraphEnd(const rtf::ParaFormat&) override { ++paragraphs; }
    void object(rtf::EmbeddedObject&&, const rtf::CharFormat&) override {}
    void finish(const rtf::ParaFormat&) override {}
    std::size_t bytes = 0;
    std::size_t paragraphs = 0;
};

void BM_RtfReadToNothing(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) {
        CountingSink sink;
        rtf::RtfReader reader(sink);
        for (std::size_t i = 0; i < doc.size(); i += 4096)
            reader.feed(std::string_view(doc).substr(i, 4096));
        reader.finish();
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(doc.size()));
}
BENCHMARK(BM_RtfReadToNothing)->Unit(benchmark::kMillisecond);

void BM_RtfReadToDocument(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) {
        // The whole text goes in one call and a full Document is built; set beside
        // BM_RtfReadToNothing, it shows what building adds.
        rtf::Document result = rtf::readRtf(doc);
        benchmark::DoNotOptimize(result.paragraphs.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(doc.size()));
}
BENCHMARK(BM_RtfReadToDocument)->Unit(benchmark::kMillisecond);

} // namespace
