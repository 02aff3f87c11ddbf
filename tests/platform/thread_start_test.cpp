// Procedures started on a runtime thread of their own: their windows are non-modal and owned by the
// launcher's window, they post events to the launcher, keep their own error status, and go away
// when the launcher's window closes.
#include "platform/controls.h"
#include "platform/error_manager.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "window_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <thread>

using namespace platform;
using platformtest::ScriptedTest;

namespace {

constexpr int kSearchEnded = 0x3000;
constexpr int kSearchFound = 0x3001;

WindowDesc describe(const char* json) {
    std::string error;
    auto desc = parseWindowDescription(json, &error);
    EXPECT_TRUE(desc) << error;
    return desc ? *desc : WindowDesc();
}

const char* kLauncher = R"({ "title": "Launcher", "at": [10, 10, 200, 80], "controls": [
    { "kind": "entry", "use": "?ENTRY", "at": [5, 5, 80, 12] } ] })";
const char* kDialog = R"({ "title": "Search", "at": [20, 20, 120, 40], "controls": [
    { "kind": "button", "use": "?OK", "at": [5, 5, 40, 14], "text": "OK" } ] })";

void typeInto(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
    }
}

class ThreadStartTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        ASSERT_TRUE(launcher.open(describe(kLauncher)));
        ASSERT_TRUE(launcher.nextEvent());
        ASSERT_EQ(launcher.event(), Event::OpenWindow);
    }
    void TearDown() override {
        clearError();
        ScriptedTest::TearDown();
    }
    // Waits as the editor does: every event up to the first end event of a search.
    std::vector<int> waitForSearchEnd() {
        std::vector<int> seen;
        while (launcher.nextEvent()) {
            seen.push_back(launcher.event());
            if (launcher.event() == kSearchEnded || launcher.event() == kSearchFound) break;
        }
        return seen;
    }
    Window launcher;
};

} // namespace

TEST_F(ThreadStartTest, StartedWindowRunsBesideTheWaitingLauncherAndPostsBackInOrder) {
    setError(kFileSystemError, "launcher's own");
    int ranAs = 0;
    int errorSeenAtStart = -1;
    Qt::WindowModality dialogModality = Qt::ApplicationModal;
    Qt::WindowModality innerModality = Qt::NonModal;
    QWidget* dialogOwner = nullptr;
    QString typedMeanwhile;
    const int launcherThread = launcher.property(0, PropId::Thread).toInt32();
    EXPECT_EQ(launcherThread, kFirstThread);
    EXPECT_EQ(launcher.property(launcher.controlNumber("?ENTRY"), PropId::Thread).toInt(), kFirstThread);

    const int started = startProcedure([&] {
        ranAs = currentThread();
        errorSeenAtStart = errorCode();
        setError(5, "dialog's own");
        Window dialog;
        ASSERT_TRUE(dialog.open(describe(kDialog)));
        EXPECT_EQ(dialog.thread(), ranAs);
        dialogModality = dialog.widget()->windowModality();
        dialogOwner = dialog.widget()->parentWidget();
        // A second window of the same thread is modal to the first, as on the first thread.
        Window inner;
        ASSERT_TRUE(inner.open(describe(kDialog)));
        innerModality = inner.widget()->windowModality();
        inner.close();
        const int ok = dialog.controlNumber("?OK");
        ScriptedUser::instance().whenIdle([&](Window& idle) {
            EXPECT_EQ(&idle, &dialog);
            // The launcher's window still serves its own input while the dialog is open.
            auto* entry =
                qobject_cast<QLineEdit*>(launcher.control(launcher.controlNumber("?ENTRY"))->widget());
            typeInto(entry, "ab");
            typedMeanwhile = entry->text();
            launcher.post(0x0500);
            idle.post(Event::Accepted, ok);
        });
        while (dialog.nextEvent()) {
            if (dialog.accepted() == ok) {
                EXPECT_TRUE(post(kSearchFound, 0, launcherThread));
                EXPECT_TRUE(post(kSearchEnded, 0, launcherThread));
                dialog.post(Event::CloseWindow);
            }
        }
        dialog.close();
        EXPECT_EQ(errorMessage(), "dialog's own");
    });
    ASSERT_GT(started, kFirstThread);
    EXPECT_TRUE(threadRunning(started));

    EXPECT_EQ(waitForSearchEnd(), (std::vector<int>{0x0500, kSearchFound}));
    ASSERT_TRUE(launcher.nextEvent());
    EXPECT_EQ(launcher.event(), kSearchEnded);

    EXPECT_EQ(ranAs, started);
    EXPECT_FALSE(threadRunning(started));
    EXPECT_EQ(currentThread(), kFirstThread);
    EXPECT_EQ(dialogModality, Qt::NonModal);
    EXPECT_EQ(dialogOwner, launcher.widget());
    EXPECT_EQ(innerModality, Qt::ApplicationModal);
    EXPECT_EQ(typedMeanwhile, "ab");
    // Each thread kept its own error status.
    EXPECT_EQ(errorSeenAtStart, 0);
    EXPECT_EQ(errorCode(), kFileSystemError);
    EXPECT_EQ(errorMessage(), "launcher's own");
    EXPECT_EQ(Window::current(), &launcher);
}

TEST_F(ThreadStartTest, ClosingTheLauncherClosesItsStartedWindow) {
    struct Row {
        const char* name;
        std::function<void(Window&)> closeLauncher;
        std::vector<int> launcherSees; // before its loop ends
    };
    const std::vector<Row> rows = {
        // The user closes the launcher's window with its close box.
        {"close box", [](Window& w) { w.widget()->close(); }, {Event::CloseWindow}},
        // The launcher's window goes away at once, taking the window it owns with it.
        {"closed outright", [](Window& w) { w.close(); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!launcher.isOpen()) {
            ASSERT_TRUE(launcher.open(describe(kLauncher)));
            ASSERT_TRUE(launcher.nextEvent());
        }
        bool dialogClosed = false;
        const int started = startProcedure([&] {
            Window dialog;
            ASSERT_TRUE(dialog.open(describe(kDialog)));
            ScriptedUser::instance().whenIdle([&](Window&) { row.closeLauncher(launcher); });
            while (dialog.nextEvent()) {
            }
            // As the search dialogs do when they end, whatever ended them.
            post(kSearchEnded, 0, kFirstThread);
            dialog.close();
            dialogClosed = !dialog.isOpen();
        });
        ASSERT_GT(started, kFirstThread);
        std::vector<int> seen;
        while (launcher.nextEvent())
            seen.push_back(launcher.event());
        launcher.close();
        EXPECT_EQ(seen, row.launcherSees);
        EXPECT_TRUE(dialogClosed);
        EXPECT_FALSE(threadRunning(started));
        EXPECT_FALSE(launcher.isOpen());
        EXPECT_TRUE(Window::openWindows().empty());
    }
}

TEST_F(ThreadStartTest, PostsFindTheInnermostWindowOfAThread) {
    EXPECT_EQ(startProcedure({}), 0);
    EXPECT_FALSE(post(0x0501, 0, 999)); // no such thread
    EXPECT_FALSE(threadRunning(999));
    EXPECT_EQ(launcherWindow(999), nullptr);
    EXPECT_TRUE(post(0x0501, 7, kFirstThread));
    // From an operating-system thread the post arrives through the GUI thread's event loop.
    std::thread([] { post(0x0502, 0, kFirstThread); }).join();
    ASSERT_TRUE(launcher.nextEvent());
    EXPECT_EQ(launcher.event(), 0x0501);
    EXPECT_EQ(launcher.field(), 7);
    ASSERT_TRUE(launcher.nextEvent());
    EXPECT_EQ(launcher.event(), 0x0502);
    // A started thread knows its launcher's window while both exist.
    Window* seenLauncher = nullptr;
    int me = 0;
    me = startProcedure([&] { seenLauncher = launcherWindow(me); });
    QCoreApplication::processEvents();
    EXPECT_EQ(seenLauncher, &launcher);
}
