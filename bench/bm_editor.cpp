// The editor's interactive costs: opening the editor window on a 100,000-character document until it
// is shown and laid out, opening a 32 MB file from its toolbar until the window shows it, and one
// typed character in a 1 MB document through the engine, the host's notification and the refresh of
// the toolbar and the status line.
#include "bench/rtf_generator.h"
#include "editor/rtf_editor.h"
#include "platform/control_factory.h"
#include "platform/dialogs.h"
#include "platform/fixed_text.h"
#include "platform/ini_manager.h"
#include "platform/scripted_user.h"
#include "platform/window.h"
#include "richtext/host_control.h"
#include "shell/editor_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// The real rich-text control, dialogs answered by script, settings in a scratch file.
struct EditorBenchEnvironment {
    EditorBenchEnvironment() {
        platform::ScriptedUser::instance().setFailWhenIdle(true);
        platform::iniManager().init(QDir::temp().filePath("scrivlet-bench.ini").toStdString());
    }
    ~EditorBenchEnvironment() {
        platform::iniManager().shutdown();
        platform::ScriptedUser::instance().setFailWhenIdle(std::nullopt);
    }
    platform::ScopedControlKind richText{platform::ControlKind::RichText, richtext::makeRichTextControl};
};

void BM_EditorOpen100k(benchmark::State& state) {
    EditorBenchEnvironment environment;
    // Just under what the editor window holds.
    std::string rtf = benchsupport::makeWordProcessorRtf(95000);
    if (rtf.size() > shell::kEditorBufferSize) rtf.resize(shell::kEditorBufferSize);
    for (auto _ : state) {
        platform::ScriptedUser::instance().whenIdle([](platform::Window& w) {
            // Shown and laid out: the first idle moment of its loop.
            QApplication::processEvents();
            w.post(platform::Event::CloseWindow);
        });
        benchmark::DoNotOptimize(shell::RTFEditor(rtf, "RTF text"));
    }
    state.counters["rtf_bytes"] = double(rtf.size());
}
BENCHMARK(BM_EditorOpen100k)->Unit(benchmark::kMillisecond);

// The toolbar's Open as a user goes: the file dialog names a generated 32 MB file, the editor
// window's variable mode says it is too long to keep there (answered OK), and the clock stops when
// the window has shown it, with the rest of its layout still to come a part at a time.
void BM_EditorOpen32MB(benchmark::State& state) {
    EditorBenchEnvironment environment;
    static const std::string file = [] {
        const std::string path = QDir::temp().filePath("scrivlet-bench-32MB.rtf").toStdString();
        QFile out(QString::fromStdString(path));
        const std::string rtf = benchsupport::makeWordProcessorRtf(32 << 20);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(rtf.data(), qint64(rtf.size()));
        return path;
    }();
    platform::ScriptedUser& user = platform::ScriptedUser::instance();
    for (auto _ : state) {
        QElapsedTimer clock;
        double seconds = 0;
        user.whenIdle([&](platform::Window& w) {
            auto* open = qobject_cast<QAbstractButton*>(w.control(w.controlNumber("?RTFTOOLOPEN"))->widget());
            user.chooseFile(file, 1);
            user.answerMessage(platform::Button::Ok);
            clock.start();
            open->click();
        });
        user.whenIdle([&](platform::Window& w) {
            QApplication::processEvents(); // shown
            seconds = double(clock.nsecsElapsed()) / 1e9;
            w.post(platform::Event::CloseWindow);
        });
        benchmark::DoNotOptimize(shell::RTFEditor("", "RTF text"));
        state.SetIterationTime(seconds);
    }
    state.counters["file_bytes"] = double(QFile(QString::fromStdString(file)).size());
}
BENCHMARK(BM_EditorOpen32MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditorKeystroke1MB(benchmark::State& state) {
    EditorBenchEnvironment environment;
    const std::string rtf = benchsupport::makeWordProcessorRtf(1 << 20);
    platform::FixedText variable(rtf.size() * 2);
    variable.assign(rtf);
    platform::Window window;
    if (!window.open(QStringLiteral("RTFEditor"))) {
        state.SkipWithError("no editor window");
        return;
    }
    const int text = window.controlNumber("?LOC:RTF");
    window.bind(text, platform::BoundVariable::padded(variable));
    window.display(text);
    editor::RtfEditorClass editor;
    const char* toolbar[] = {
        "?RTFTOOLNEW",         "?RTFTOOLOPEN",           "?RTFTOOLSAVE",          "?RTFTOOLPRINT",
        "?RTFTOOLFIND",        "?RTFTOOLFINDANDREPLACE", "?RTFTOOLCUT",           "?RTFTOOLCOPY",
        "?RTFTOOLPASTE",       "?RTFTOOLUNDO",           "?RTFTOOLREDO",          "?RTFTOOLTABS",
        "?RTFTOOLPARA",        "?RTFTOOLALIGNMENT",      "?RTFTOOLALIGNMENTJUST", "?RTFTOOLBULLETS",
        "?RTFTOOLBULLETSTYLE", "?RTFTOOLFONTNAME",       "?RTFTOOLFONTSIZE",      "?RTFTOOLFONTSCRIPT",
        "?RTFTOOLBOLD",        "?RTFTOOLITALIC",         "?RTFTOOLUNDERLINE",     "?RTFTOOLFONTCOLOR",
        "?RTFTOOLFONTBKCOLOR"};
    for (int index = 5; index <= 29; ++index)
        editor.SetControl(index, window.controlNumber(toolbar[index - 5]));
    // The status line too: every keystroke moves the caret it shows.
    const char* status[] = {"?SHOWFILENAME", "?SHOWLINENO", "?SHOWPOSINLINE", "?SHOWDIRTY"};
    for (int index = 1; index <= 4; ++index)
        editor.SetControl(index, window.controlNumber(status[index - 1]));
    editor.Init(text, 1, "");
    QTextEdit* engine = window.control(text)->widget()->findChild<QTextEdit*>();
    engine->setFocus();
    // The caret in the middle of the document.
    editor.RTF->SetCaret(editor.PROPS->TextLength() / 2);
    auto drain = [&] {
        while (window.pendingEvents() > 0 && window.nextEvent())
            editor.TakeEvent();
    };
    drain();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(engine, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(engine, &release);
        drain();
    }
    state.counters["text_chars"] = double(editor.PROPS->TextLength());
    editor.Kill();
    window.close();
}
BENCHMARK(BM_EditorKeystroke1MB)->Unit(benchmark::kMillisecond);

} // namespace
