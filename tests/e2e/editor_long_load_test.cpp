// Long loads in the editor window: once a load takes longer than half a second the status line
// shows how far it has come while the window goes on painting, and Escape stops it, leaving the
// document exactly as it was (its text, its undo, the modified mark and the file name). A load
// nobody stops ends as any other.
#include "editor/rtf_editor.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QLabel>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>
#include <string>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;

namespace {

// Megabytes of formatted paragraphs: a load of about a second or more.
std::string largeRtf(std::size_t bytes) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}";
    for (int i = 0; rtf.size() < bytes; ++i)
        rtf +=
            "\\pard\\sa120 Paragraph " + std::to_string(i) + " of {\\b bold} and {\\i italic} text.\\par\r\n";
    return rtf + "}";
}

QString textOf(Window& w, const char* use) {
    auto* label = qobject_cast<QLabel*>(widgetOf(w, use));
    return label ? label->text() : QString();
}

} // namespace

void escapeStopsALongLoad(const std::filesystem::path& dir, bool undoAfterCancel) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir / "large.rtf").string();
    // Large enough that the load goes on well past the first progress report on a fast machine.
    testsupport::writeFile(file, largeRtf(std::size_t(24) << 20));
    QString statusDuringLoad;
    user.whenIdle([&](Window& w) {
        type(engineOf(w), "Keep me");
        user.answerMessage(Button::No); // Text is changed: save it first?
        user.chooseFile(file, 1);
        // Runs from the events the load lets through once it shows its progress.
        QTimer::singleShot(200, engineOf(w), [&w, &statusDuringLoad] {
            statusDuringLoad = textOf(w, "?SHOWFILENAME");
            QCoreApplication::postEvent(engineOf(w),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_TRUE(statusDuringLoad.startsWith("Opening ")) << statusDuringLoad.toStdString();
        EXPECT_TRUE(statusDuringLoad.endsWith("(Esc: stop)")) << statusDuringLoad.toStdString();
        QTextEdit* engine = engineOf(w);
        EXPECT_EQ(engine->toPlainText(), "Keep me");
        EXPECT_EQ(textOf(w, "?SHOWFILENAME"), editor::kUnknownFileName);
        // The answer No dropped the changes' claim to be saved, not the changes or their undo.
        EXPECT_EQ(textOf(w, "?SHOWDIRTY"), "");
        EXPECT_TRUE(engine->document()->isUndoAvailable());
        EXPECT_TRUE(widgetOf(w, "?RTFTOOLUNDO")->isEnabled());
        if (!undoAfterCancel) {
            click(w, "?SAVEBUTTON");
            return;
        }
        // A click is taken by the window's loop once this action has returned.
        click(w, "?RTFTOOLUNDO");
        user.whenIdle([&](Window& w) {
            EXPECT_EQ(engineOf(w)->toPlainText(), "");
            click(w, "?RTFTOOLREDO");
        });
        user.whenIdle([&](Window& w) {
            EXPECT_EQ(engineOf(w)->toPlainText(), "Keep me");
            click(w, "?SAVEBUTTON");
        });
    });
    const std::string result = shell::RTFEditor("", "RTF text");
    EXPECT_NE(result.find("Keep me"), std::string::npos);
    // The question before the load and the file dialog; no message about the stopped load.
    ASSERT_EQ(user.requests().size(), 2u);
    EXPECT_EQ(user.requests()[0].dialog, ScriptedUser::Dialog::Message);
    EXPECT_EQ(user.requests()[1].dialog, ScriptedUser::Dialog::File);
}

TEST_F(EndToEndTest, EscapeStopsALongLoadAndTheDocumentStaysAsItWas) {
    escapeStopsALongLoad(dir.path(), false);
}

TEST_F(EndToEndTest, UndoAfterAStoppedLoadUndoesTheUsersLastEdit) {
    escapeStopsALongLoad(dir.path(), true);
}

TEST_F(EndToEndTest, ALongLoadNobodyStopsEndsWithTheNewDocument) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "large.rtf").string();
    testsupport::writeFile(file, largeRtf(std::size_t(3) << 20));
    user.whenIdle([&](Window& w) {
        type(engineOf(w), "Replaced");
        user.answerMessage(Button::No);
        user.chooseFile(file, 1);
        user.answerMessage(Button::Ok); // too long for the variable the editor keeps it in
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        QTextEdit* engine = engineOf(w);
        EXPECT_TRUE(engine->toPlainText().startsWith("Paragraph 0 of bold and italic text."));
        EXPECT_EQ(textOf(w, "?SHOWFILENAME"), "large.rtf");
        EXPECT_FALSE(engine->document()->isUndoAvailable());
        // The loaded document is the one the window edits.
        type(engine, "X");
        EXPECT_TRUE(engine->toPlainText().startsWith("XParagraph 0"));
        EXPECT_TRUE(widgetOf(w, "?RTFTOOLUNDO")->isEnabled());
        user.answerMessage(Button::No);
        click(w, "?CANCEL");
    });
    EXPECT_EQ(shell::RTFEditor("{\\rtf1 old}", "RTF text"), "{\\rtf1 old}");
}
