// Loading a 50 MB RTF file through a rich-text control of an open window (the document's file
// load, the engine's streaming, the wait cursor), and how long the window's event loop stays busy
// once the load has returned: that settle time is where a freeze beyond the load itself would show.
#include "bench/rtf_generator.h"
#include "richtext/host_control.h"
#include "richtext/rich_text_control.h"

#include "platform/control_factory.h"
#include "platform/window.h"
#include "platform/window_description.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

const char* kWindow = R"({
  "title": "Load", "at": [10, 10, 400, 300],
  "controls": [ { "kind": "richtext", "use": "?RTF", "at": [5, 5, 390, 290], "vscroll": true } ]
})";

// The generated file lives as long as the process.
const std::string& file50MB() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string p = QDir(dir.path()).filePath("big.rtf").toStdString();
        std::ofstream(p, std::ios::binary) << benchsupport::makeWordProcessorRtf(std::size_t(50) << 20);
        return p;
    }();
    return path;
}

// Runs the event loop until it has nothing left to do; returns how long that took.
double settleMilliseconds() {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_ControlLoadFile50MB(benchmark::State& state) {
    const std::string& path = file50MB();
    platform::ScopedControlKind kind{platform::ControlKind::RichText, richtext::makeRichTextControl};
    std::string error;
    auto desc = platform::parseWindowDescription(kWindow, &error);
    platform::Window window;
    if (!desc || !window.open(*desc)) {
        state.SkipWithError("the window did not open");
        return;
    }
    const int number = window.controlNumber("?RTF");
    auto* rtf = reinterpret_cast<richtext::IRichTextControl*>(
        static_cast<std::intptr_t>(window.property(number, platform::PropId::Interface).toInt()));
    settleMilliseconds();
    double settleTotal = 0, settleWorst = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const int read = rtf->LoadFile(path.c_str());
        state.PauseTiming();
        if (read <= 0) {
            state.SkipWithError("the file did not load");
            break;
        }
        bytes += read;
        const double settle = settleMilliseconds();
        settleTotal += settle;
        settleWorst = std::max(settleWorst, settle);
        rtf->NewDocument();
        settleMilliseconds();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    if (state.iterations() > 0) state.counters["settle_ms"] = settleTotal / double(state.iterations());
    state.counters["settle_worst_ms"] = settleWorst;
    window.close();
}
BENCHMARK(BM_ControlLoadFile50MB)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
