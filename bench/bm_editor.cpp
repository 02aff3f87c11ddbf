// The editor's interactive costs: opening the editor window on a 100,000-character document until it
// is shown and laid out, opening a 32 MB file from its toolbar until the window shows it, and one
// typed character in a 1 MB document through the engine, the host's notification and the refresh of
// the toolbar and the status line, and one click on Bold with a quarter of a 1 MB document selected.
#include "bench/rtf_generator.h"
#include "editor/rtf_editor.h"
#include "editor/toolbar_tables.h"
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

// The toolbar bound as the editor window binds it.
void bindToolbar(editor::RtfEditorClass& editor, const platform::Window& window) {
    for (std::size_t i = 0; i < editor::kToolbarControls.size(); ++i)
        editor.SetControl(editor::kFirstToolbarIndex + int(i),
                          window.controlNumber(editor::kToolbarControls[i]));
}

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

// The toolbar's Open as a user goes: the file dialog names a generated file of `megabytes`, the
// editor window's variable mode says it is too long to keep there (answered OK), and the clock
// stops when the window has shown it, with the rest of its layout still to come a part at a time.
// The sizes side by side show whether the cost per megabyte stays flat.
void openGeneratedFile(benchmark::State& state, int megabytes) {
    EditorBenchEnvironment environment;
    const std::string file =
        QDir::temp().filePath(QStringLiteral("scrivlet-bench-%1MB.rtf").arg(megabytes)).toStdString();
    if (QFile(QString::fromStdString(file)).size() == 0) {
        QFile out(QString::fromStdString(file));
        const std::string rtf = benchsupport::makeWordProcessorRtf(std::size_t(megabytes) << 20);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(rtf.data(), qint64(rtf.size()));
    }
    platform::ScriptedUser& user = platform::ScriptedUser::instance();
    double totalSeconds = 0;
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
        totalSeconds += seconds;
    }
    const double bytes = double(QFile(QString::fromStdString(file)).size());
    state.counters["file_bytes"] = bytes;
    state.counters["ms_per_MB"] = totalSeconds * 1000.0 / double(state.iterations()) / (bytes / (1 << 20));
}

void BM_EditorOpen4MB(benchmark::State& state) { openGeneratedFile(state, 4); }
void BM_EditorOpen32MB(benchmark::State& state) { openGeneratedFile(state, 32); }
void BM_EditorOpen64MB(benchmark::State& state) { openGeneratedFile(state, 64); }
BENCHMARK(BM_EditorOpen4MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorOpen32MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorOpen64MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The editor window's description with the editor bound to a generated 1 MB document, as the
// editor window binds it, and the window's queued events handed to the editor.
class EditorOn1MB {
public:
    EditorOn1MB() : m_rtf(benchsupport::makeWordProcessorRtf(1 << 20)), m_variable(m_rtf.size() * 2) {
        m_variable.assign(m_rtf);
    }
    ~EditorOn1MB() {
        if (!m_open) return;
        editor.Kill();
        window.close();
    }
    EditorOn1MB(const EditorOn1MB&) = delete;
    EditorOn1MB& operator=(const EditorOn1MB&) = delete;

    // False when the window does not open (the benchmark is then skipped with that error).
    bool open(benchmark::State& state, bool withStatusLine) {
        if (!window.open(QStringLiteral("RTFEditor"))) {
            state.SkipWithError("no editor window");
            return false;
        }
        m_open = true;
        text = window.controlNumber("?LOC:RTF");
        window.bind(text, platform::BoundVariable::padded(m_variable));
        window.display(text);
        bindToolbar(editor, window);
        if (withStatusLine) {
            const char* status[] = {"?SHOWFILENAME", "?SHOWLINENO", "?SHOWPOSINLINE", "?SHOWDIRTY"};
            for (int index = 1; index <= 4; ++index)
                editor.SetControl(index, window.controlNumber(status[index - 1]));
        }
        editor.Init(text, 1, "");
        return true;
    }
    void drain() {
        while (window.pendingEvents() > 0 && window.nextEvent())
            editor.TakeEvent();
    }

    EditorBenchEnvironment environment;
    platform::Window window;
    editor::RtfEditorClass editor;
    int text = 0;

private:
    std::string m_rtf;
    platform::FixedText m_variable;
    bool m_open = false;
};

void BM_EditorKeystroke1MB(benchmark::State& state) {
    EditorOn1MB on;
    // The status line too: every keystroke moves the caret it shows.
    if (!on.open(state, true)) return;
    QTextEdit* engine = on.window.control(on.text)->widget()->findChild<QTextEdit*>();
    engine->setFocus();
    // The caret in the middle of the document.
    on.editor.RTF->SetCaret(on.editor.PROPS->TextLength() / 2);
    on.drain();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(engine, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(engine, &release);
        on.drain();
    }
    state.counters["text_chars"] = double(on.editor.PROPS->TextLength());
}
BENCHMARK(BM_EditorKeystroke1MB)->Unit(benchmark::kMillisecond);

// One click on the toolbar's Bold with a quarter of a 1 MB document selected (many fragments of
// several formats): the choice on its way to the engine, the engine's work, and the toolbar's refresh.
// Each click turns the selection's bold the other way.
void BM_EditorBoldOnSelection1MB(benchmark::State& state) {
    EditorOn1MB on;
    if (!on.open(state, false)) return;
    auto* bold =
        qobject_cast<QAbstractButton*>(on.window.control(on.window.controlNumber("?RTFTOOLBOLD"))->widget());
    if (!bold) {
        state.SkipWithError("no Bold button");
        return;
    }
    const std::int32_t length = on.editor.PROPS->TextLength();
    on.editor.RTF->Select(length / 2, length / 2 + length / 4);
    on.drain();
    for (auto _ : state) {
        bold->click();
        on.drain();
    }
    state.counters["selected_chars"] = double(length / 4);
}
BENCHMARK(BM_EditorBoldOnSelection1MB)->Unit(benchmark::kMillisecond);

} // namespace
