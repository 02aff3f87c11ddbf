// The utility family's life cycle, program and OS facts, the shell launcher, error reports and the
// window-information diagnostics.
#include "util/kx_utility.h"

#include "platform/dialogs.h"
#include "platform/os_facts.h"
#include "platform/scripted_user.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Captures the debug-output channel for the life of the object.
class DebugCapture {
public:
    // Routes every debugOutput text into lines. The destructor installs an empty handler, so
    // capture ends when the object goes out of scope.
    DebugCapture() {
        platform::setDebugOutputHandler([this](const std::string& text) { lines.push_back(text); });
    }
    ~DebugCapture() { platform::setDebugOutputHandler({}); }
    std::vector<std::string> lines;
};

// KXStringClass::Init runs the Init of each layer below it, so the lists of all three layers
// exist. PROGPATH is the folder of EXENAME without a trailing separator, matching parent_path.
TEST(KXUtilityTest, InitAndKillLayerTheLists) {
    KXStringClass strings;
    strings.Init();
    EXPECT_TRUE(strings.TOPWINDOWS && strings.CHILDWINDOWS && strings.MSQ && strings.LINES && strings.WORDS);
    EXPECT_EQ(std::string(strings.EXENAME), platform::programPath());
    EXPECT_EQ(std::string(strings.PROGPATH), std::filesystem::path(strings.EXENAME).parent_path().string());
    strings.Kill();
    EXPECT_FALSE(strings.TOPWINDOWS || strings.CHILDWINDOWS || strings.MSQ || strings.LINES || strings.WORDS);
    strings.Kill(); // a second Kill finds nothing to free

    // KXShellClass adds no Init of its own, so it gets the multi-select layer's MSQ and the base
    // window lists.
    KXShellClass shell;
    shell.Init();
    EXPECT_TRUE(shell.MSQ && shell.TOPWINDOWS);
    shell.Kill();
    EXPECT_FALSE(shell.MSQ || shell.TOPWINDOWS);
}

TEST(KXUtilityTest, OsVersionIsOfTheNtFamily) {
    KXUtilityClass util;
    util.Init();
    // GetOSVersion fills the version fields as it builds its string, so they are read only after
    // this call.
    std::string version = util.GetOSVersion();
    EXPECT_EQ(util.VERSIONPLATFORMID, 2);
    EXPECT_GT(util.MAJORVERSION, 0);
    EXPECT_EQ(version, std::to_string(util.MAJORVERSION) + "." + std::to_string(util.MINORVERSION));
    EXPECT_EQ(platform::osVersionFromRelease("6.1.7601").major, 6);
    util.Kill();
}

// Swapping the application font moves the vertical dialog base unit across the LargeFonts
// threshold of 16. The original font is put back at the end so later tests see it unchanged.
TEST(KXUtilityTest, LargeFontsFollowTheVerticalDialogUnit) {
    KXUtilityClass util;
    const QFont original = QApplication::font();
    QFont font = original;
    font.setPixelSize(10);
    QApplication::setFont(font);
    EXPECT_LE(util.DialogBaseUnit(false), 16);
    EXPECT_FALSE(util.LargeFonts());
    font.setPixelSize(24);
    QApplication::setFont(font);
    EXPECT_GT(util.DialogBaseUnit(false), 16);
    EXPECT_TRUE(util.LargeFonts());
    EXPECT_GT(util.DialogBaseUnit(true), 0);
    QApplication::setFont(original);
}

TEST(KXUtilityTest, OpenHandsTheTargetToTheShell) {
    std::vector<platform::ShellRequest> requests;
    // The handler records each request instead of launching anything and returns 42, which Execute
    // hands back unchanged.
    platform::setShellExecuteHandler([&](const platform::ShellRequest& r) {
        requests.push_back(r);
        return 42;
    });
    KXShellClass shell;
    shell.Init();
    // Open trims trailing blanks, leaves parameters empty and uses the current directory with
    // KXShowNormal.
    shell.Open("https://example.org/icons   ");
    // Only trailing blanks go: " -x  " keeps its leading blank and "/srv  " becomes "/srv". The
    // owner handle 0 is ignored.
    EXPECT_EQ(shell.Execute("explore ", "/tmp  ", " -x  ", "/srv  ", 0, false, false, 3), 42);
    platform::setShellExecuteHandler({});
    shell.Kill();

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].operation, "open");
    EXPECT_EQ(requests[0].file, "https://example.org/icons");
    EXPECT_EQ(requests[0].parameters, "");
    EXPECT_EQ(requests[0].directory, std::filesystem::current_path().string());
    EXPECT_EQ(requests[0].showCommand, KXShowNormal);
    EXPECT_EQ(requests[1].operation, "explore");
    EXPECT_EQ(requests[1].file, "/tmp");
    EXPECT_EQ(requests[1].parameters, " -x");
    EXPECT_EQ(requests[1].directory, "/srv");
}

TEST(KXUtilityTest, ShellReportsTheLastErrorOthersStaySilent) {
    auto& user = platform::ScriptedUser::instance();
    user.reset();
    // The scripted user is given an Ok answer and records each message request.
    user.answerMessage(platform::Button::Ok);
    DebugCapture capture;

    KXShellClass shell;
    shell.Init();
    // errno is set just before the call because LastErrorText reads it first. ENOENT gives code 2
    // and its system text.
    errno = ENOENT;
    shell.ReportError("Opening  ");
    ASSERT_EQ(user.requests().size(), 1u);
    EXPECT_EQ(user.requests()[0].text, "Error in ShellClass.||(2) No such file or directory");
    // The caption keeps the context's trailing blanks, while the debug line trims them.
    EXPECT_EQ(user.requests()[0].caption, "Opening  ");
    EXPECT_EQ(user.requests()[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(capture.lines,
              (std::vector<std::string>{"Error in ShellClass, Opening", "(2) No such file or directory"}));

    KXStringClass strings;
    strings.Init();
    // The base ReportError does nothing, so neither the request list nor the captured lines grow.
    strings.ReportError("Quiet");
    EXPECT_EQ(user.requests().size(), 1u);
    EXPECT_EQ(capture.lines.size(), 2u);
    user.reset();
}

TEST(KXUtilityTest, TraceAndDebugOut) {
    DebugCapture capture;
    KXUtilityClass util;
    util.Trace("shown   ");
    // A quiet Trace writes nothing, and DebugOut cuts the 3000-byte text to 2047 bytes.
    util.Trace("hidden", true);
    util.DebugOut(std::string(3000, 'x'));
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "shown");
    EXPECT_EQ(capture.lines[1].size(), 2047u);
}

TEST(KXWindowInfoTest, FindTopWindowByTitleFragment) {
    auto first = std::make_unique<QWidget>();
    auto second = std::make_unique<QWidget>();
    first->setWindowTitle("Brinemoor Finder One");
    second->setWindowTitle("brinemoor finder two");
    first->show();
    second->show();

    DebugCapture capture;
    KXUtilityClass util;
    util.Init();
    // The two titles differ only in letter case, and the search upper-cases both sides, so either
    // title could match. The first record in TOPWINDOWS order wins, and the test expects that
    // record to be first.
    platform::WindowHandle found = util.FindTopWindow("BRINEMOOR finder   ");
    EXPECT_EQ(found, platform::handleOf(first.get()));
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"Window found: " + std::to_string(found) +
                                                       " \"Brinemoor Finder One\""}));
    // At least two, since other top-level windows may also be open.
    EXPECT_GE(util.EnumTopWindows(), 2);
    EXPECT_EQ(util.FindTopWindow("FINDER TWO"), platform::handleOf(second.get()));

    capture.lines.clear();
    // A miss returns 0, and a fragment of blanks trims to empty and also returns 0. Neither writes
    // a debug line.
    EXPECT_EQ(util.FindTopWindow("no such window anywhere"), 0);
    EXPECT_EQ(util.FindTopWindow("   "), 0);
    EXPECT_TRUE(capture.lines.empty());
    util.Kill();
}

// A current window whose pixel mode the report switches.
class FakeCurrentWindow : public platform::WindowPositionAccess {
public:
    // Each accessor returns different numbers in the two modes, so the report shows which mode was
    // in effect when it read them.
    bool pixels = false;
    std::vector<bool> modeChanges;
    int x() const override { return pixels ? 150 : 100; }
    int y() const override { return pixels ? 75 : 50; }
    int width() const override { return pixels ? 582 : 388; }
    int height() const override { return pixels ? 447 : 275; }
    bool pixelMode() const override { return pixels; }
    void setPixelMode(bool on) override {
        pixels = on;
        modeChanges.push_back(on);
    }
};

TEST(KXWindowInfoTest, ShowWindowInfoReportsBothUnits) {
    FakeCurrentWindow window;
    platform::setCurrentWindowProvider([&] { return &window; });
    DebugCapture capture;
    KXUtilityClass util;
    util.ShowWindowInfo("MainWindow");
    const std::string rule(80, '-');
    EXPECT_EQ(capture.lines,
              (std::vector<std::string>{
                  "", rule, "Window Information from MainWindow",
                  " Position Information, Dialog units:", "   X Position:        100",
                  "   Y Position:        50", "   Width:             388", "   Height:            275",
                  " Position Information, Pixels:", "   X Position:        150", "   Y Position:        75",
                  "   Width:             582", "   Height:            447", rule}));
    // ShowWindowInfo switches to pixels for the second block and back to dialog units at the end.
    EXPECT_FALSE(window.pixels);

    // A window already in pixel mode reports pixels twice and ends in dialog units.
    capture.lines.clear();
    window.pixels = true;
    util.ShowWindowInfo("again");
    // Index 4 is the first block's X line. It is read in the mode the window already had, so it
    // shows pixels.
    EXPECT_EQ(capture.lines[4], "   X Position:        150");
    EXPECT_FALSE(window.pixels);
    platform::setCurrentWindowProvider({});
}

} // namespace
