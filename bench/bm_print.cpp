// Printing through a rich-text control of an open window to the PDF printer: a document of about
// a hundred pages, and a 5 MB word-processor document. Each run is one whole print job, from the
// layout for the printer to the closed file; the pages printed and the process's peak memory are
// reported with it (the targets: 100 pages under 2 s; 5 MB under 5 s and 1 GB).
#include "bench/rtf_generator.h"
#include "richtext/host_control.h"
#include "richtext/rich_text_control.h"

#include "platform/control_factory.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "platform/window_description.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace {

const char* kWindow = R"({
  "title": "Print", "at": [10, 10, 400, 300],
  "controls": [ { "kind": "richtext", "use": "?RTF", "at": [5, 5, 390, 290], "vscroll": true } ]
})";

// Numbered lines of 12 points, about fifty to a page.
std::string hundredPages() {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    for (int i = 1; i <= 5200; ++i)
        rtf +=
            "Line " + std::to_string(i) + " of a long document that goes on for about a hundred pages\\par ";
    return rtf + "}";
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

int pdfPages(const std::string& pdf) {
    int pages = 0;
    if (FILE* pipe = ::popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
        ::pclose(pipe);
    }
    return pages;
}

void printToPdf(benchmark::State& state, const std::string& rtf) {
    static QTemporaryDir dir;
    const std::string source = QDir(dir.path()).filePath("document.rtf").toStdString();
    const std::string pdf = QDir(dir.path()).filePath("printed.pdf").toStdString();
    std::ofstream(source, std::ios::binary) << rtf;

    platform::ScopedControlKind kind{platform::ControlKind::RichText, richtext::makeRichTextControl};
    auto desc = platform::parseWindowDescription(kWindow);
    platform::Window window;
    if (!desc || !window.open(*desc)) {
        state.SkipWithError("the window did not open");
        return;
    }
    auto* control = reinterpret_cast<richtext::IRichTextControl*>(static_cast<std::intptr_t>(
        window.property(window.controlNumber("?RTF"), platform::PropId::Interface).toInt()));
    if (control->LoadFile(source.c_str()) <= 0) {
        state.SkipWithError("the document did not load");
        return;
    }
    platform::usePdfPrinter();
    platform::setPrintToFileName(pdf);
    int pages = 0;
    for (auto _ : state) {
        const int result = control->Print("Benchmark", false, 0);
        state.PauseTiming();
        if (result != 0) {
            state.SkipWithError("printing failed");
            break;
        }
        pages = pdfPages(pdf);
        std::filesystem::remove(pdf);
        state.ResumeTiming();
    }
    platform::setPrintToFileName({});
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peakMegabytes();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rtf.size()));
    window.close();
}

void BM_Print100PagesToPdf(benchmark::State& state) {
    static const std::string rtf = hundredPages();
    printToPdf(state, rtf);
}
BENCHMARK(BM_Print100PagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Print5MBToPdf(benchmark::State& state) {
    static const std::string rtf = benchsupport::makeWordProcessorRtf(std::size_t(5) << 20);
    printToPdf(state, rtf);
}
BENCHMARK(BM_Print5MBToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
