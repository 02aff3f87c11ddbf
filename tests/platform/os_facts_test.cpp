// Operating-system facts and services: version parsing, window search order, the shell and debug
// seams, and error texts.
#include "platform/os_facts.h"

#include "tests/support/test_support.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

TEST(OsFactsTest, VersionComesFromTheKernelRelease) {
    struct Row {
        const char* release;
        int major, minor, build;
    };
    const std::vector<Row> rows = {
        {"6.1.0-18-amd64", 6, 1, 0},
        {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133},
        {"6.1", 6, 1, 0},
        {"4", 4, 0, 0},
        {"", 0, 0, 0},
        {"x.y", 0, 0, 0},
    };
    for (const Row& row : rows) {
        OsVersion v = osVersionFromRelease(row.release);
        EXPECT_EQ(v.major, row.major) << row.release;
        EXPECT_EQ(v.minor, row.minor) << row.release;
        EXPECT_EQ(v.build, row.build) << row.release;
        // Whatever the release string, the platform id is the same family constant.
        EXPECT_EQ(v.platformId, kPlatformFamilyNt);
    }
    OsVersion running = osVersion();
    EXPECT_GT(running.major, 0);
    EXPECT_EQ(running.platformId, 2);
}

TEST(OsFactsTest, ProgramPathNamesTheRunningProgram) {
    std::string path = programPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    // The test binary must be named platform_tests; building it under another name fails this
    // check.
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");
}

TEST(OsFactsTest, ErrorTextsComeFromTheSystem) {
    // The exact English text is compared, so this expects the system's message for ENOENT. An
    // unknown error number must still produce some text.
    EXPECT_EQ(lastErrorText(ENOENT), "No such file or directory");
    EXPECT_FALSE(lastErrorText(123456).empty());
}

TEST(OsFactsTest, ShellOpenGoesThroughTheHandler) {
    std::vector<QString> opened;
    // The handler takes the place of real desktop opening, records each target and reports
    // success. It is cleared again further down, because it captures a local vector.
    setShellOpenHandler([&](const QString& target) {
        opened.push_back(target);
        return true;
    });
    EXPECT_TRUE(shellOpen("https://example.org/icons"));
    // A target of blanks is refused before the handler runs; the count of two further down shows
    // it never arrived.
    EXPECT_FALSE(shellOpen("   ")); // nothing to open never reaches the desktop

    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "doc.txt", "x");
    // The file name is relative to the directory in the request. It is resolved there and reaches
    // the handler as a local-file URL, as the last check shows.
    ShellRequest request{"open", "doc.txt", "", dir.path().string(), 1};
    EXPECT_EQ(shellExecute(request), kShellOk);
    request.file = "missing.txt";
    EXPECT_EQ(shellExecute(request), kShellFileNotFound);
    request = ShellRequest{"print", "https://example.org", "", "", 1};
    // A print verb on a URL reports no association and, like the missing file, never calls the
    // handler.
    EXPECT_EQ(shellExecute(request), kShellNoAssociation);
    setShellOpenHandler({});

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://example.org/icons");
    EXPECT_EQ(QUrl(opened[1]).toLocalFile().toStdString(), (dir.path() / "doc.txt").string());
}

TEST(OsFactsTest, DebugOutputCanBeCaptured) {
    std::vector<std::string> lines;
    setDebugOutputHandler([&](const std::string& text) { lines.push_back(text); });
    debugOutput("one");
    debugOutput("");
    setDebugOutputHandler({});
    // After the handler is cleared, output goes elsewhere and the captured list stays at two
    // entries, the empty one included.
    debugOutput("not captured");
    EXPECT_EQ(lines, (std::vector<std::string>{"one", ""}));
    // The debug category must be off unless logging rules come from the environment.
    EXPECT_FALSE(lcScrivletDebug().isDebugEnabled() && qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"));
}

// The widgets are created in a different order from the one they are shown in. The listing follows
// show order, and the window that was never shown comes last with visible false.
TEST(OsFactsTest, TopLevelWindowsInTheOrderTheyWereShown) {
    auto second = std::make_unique<QWidget>();
    auto first = std::make_unique<QWidget>();
    auto hidden = std::make_unique<QWidget>();
    first->setWindowTitle("Order First");
    second->setWindowTitle("Order Second");
    hidden->setWindowTitle("Order Hidden");
    first->setGeometry(10, 20, 300, 200);
    first->show();
    second->show();

    std::vector<TopWindowInfo> found;
    for (const TopWindowInfo& info : topLevelWindows())
        if (info.title.startsWith("Order ")) found.push_back(info);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].title, "Order First");
    EXPECT_EQ(found[1].title, "Order Second");
    EXPECT_EQ(found[2].title, "Order Hidden");
    EXPECT_TRUE(found[0].visible);
    EXPECT_FALSE(found[2].visible);
    EXPECT_EQ(found[0].geometry.size(), QSize(300, 200));
    EXPECT_EQ(widgetFromHandle(found[0].handle), first.get());

    WindowHandle gone = found[1].handle;
    second.reset();
    // A handle whose widget has been destroyed maps to null, as does handle 0.
    EXPECT_EQ(widgetFromHandle(gone), nullptr);
    EXPECT_EQ(widgetFromHandle(0), nullptr);
}

TEST(OsFactsTest, CurrentWindowIsMeasuredInDialogUnitsOrPixels) {
    QWidget window;
    window.setWindowTitle("Measured");
    window.setGeometry(40, 48, 400, 320);
    window.show();
    QApplication::setActiveWindow(&window);
    WindowPositionAccess* current = currentWindowPosition();
    ASSERT_NE(current, nullptr);
    // In pixel mode the current window's width and height equal the active widget's geometry.
    current->setPixelMode(true);
    EXPECT_EQ(current->width(), window.geometry().width());
    EXPECT_EQ(current->height(), window.geometry().height());
    current->setPixelMode(false);
    EXPECT_LT(current->width(), window.geometry().width()); // a dialog unit spans several pixels
}

} // namespace
