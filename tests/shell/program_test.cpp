// Start to shut-down of the real program under the offscreen platform: the settings file it leaves,
// and the placement it restores on the next start.
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <regex>

namespace {

QString programPath() {
    return QCoreApplication::applicationDirPath() + "/../scrivlet";
}

struct ProgramRun {
    int exitCode = -1;
    bool crashed = false;
    bool sawReady = false;
};

// Starts the program, waits for its main window, then asks it to end with `signal`. Its one
// offscreen screen is the size of a common desktop: a restored window is kept on the screen.
ProgramRun runUntilSignal(const std::filesystem::path& configHome, int signal) {
    const std::filesystem::path screens = configHome / "screens.json";
    testsupport::writeFile(screens, R"({ "screens": [ { "name": "Desktop", "x": 0, "y": 0, "width": 1920,
                                         "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(configHome.string()));
    env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + screens.string()));
    env.insert("SCRIVLET_TEST_READY", "1");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(programPath(), {});
    ProgramRun run;
    if (!process.waitForStarted()) return run;
    QByteArray err;
    process.setReadChannel(QProcess::StandardError);
    while (!run.sawReady && process.state() == QProcess::Running && process.waitForReadyRead(20000)) {
        err += process.readAllStandardError();
        run.sawReady = err.contains("scrivlet: main window open");
    }
    ::kill(pid_t(process.processId()), signal);
    process.waitForFinished(20000);
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    return run;
}

} // namespace

TEST(Program, FirstRunLeavesTheSettingsFileAndTheNextRestoresIt) {
    if (!QFileInfo::exists(programPath()))
        GTEST_SKIP() << "program not built: " << programPath().toStdString();
    testsupport::TempDir home;
    std::filesystem::path ini = home.path() / "Scrivlet.INI";

    ProgramRun first = runUntilSignal(home.path(), SIGTERM);
    ASSERT_TRUE(first.sawReady);
    EXPECT_FALSE(first.crashed);
    EXPECT_EQ(first.exitCode, 0);
    std::string text = testsupport::readFile(ini);
    std::smatch match;
    ASSERT_TRUE(
        std::regex_match(text, match,
                         std::regex("\\[MainWindow\\]\r\nMaximize=No\r\nMinimize=No\r\nXPos=(-?[0-9]+)\r\n"
                                    "YPos=(-?[0-9]+)\r\nWidth=388\r\nHeight=275\r\n"
                                    "\\[__Dont_Touch_Me__\\]\r\nSectors=0\r\n")))
        << text;

    // A placement written by hand comes back as it was, through SIGINT this time.
    testsupport::writeFile(ini, "[MainWindow]\r\nMaximize=No\r\nMinimize=No\r\nXPos=20\r\nYPos=30\r\n"
                                "Width=400\r\nHeight=300\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n");
    ProgramRun second = runUntilSignal(home.path(), SIGINT);
    ASSERT_TRUE(second.sawReady);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(testsupport::readFile(ini),
              "[MainWindow]\r\nMaximize=No\r\nMinimize=No\r\nXPos=20\r\nYPos=30\r\n"
              "Width=400\r\nHeight=300\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n");

    // A placement that is no place on the screen comes back on it.
    testsupport::writeFile(ini, "[MainWindow]\r\nMaximize=No\r\nMinimize=No\r\nXPos=2147483647\r\n"
                                "YPos=-2147483647\r\nWidth=400\r\nHeight=300\r\n");
    ProgramRun third = runUntilSignal(home.path(), SIGTERM);
    ASSERT_TRUE(third.sawReady);
    text = testsupport::readFile(ini);
    ASSERT_TRUE(std::regex_search(text, match, std::regex("XPos=(-?[0-9]+)\r\nYPos=(-?[0-9]+)\r\n"))) << text;
    // A dialog unit is at least a pixel: 1920 units is past the right edge whatever the font.
    EXPECT_GE(std::stoi(match[1]), 0);
    EXPECT_LT(std::stoi(match[1]), 1920);
    EXPECT_GE(std::stoi(match[2]), 0);
    EXPECT_LT(std::stoi(match[2]), 1080);
}
