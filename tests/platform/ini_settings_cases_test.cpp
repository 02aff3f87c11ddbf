// Settings files as users and accidents leave them: numbers that are no place on any screen, a
// file made read-only, something else in the file's place, a file grown too large. The window
// always opens on a screen, and a file that is not ours to rewrite stays as it is.
#include "platform/ini_manager.h"
#include "platform/window.h"

#include "tests/support/test_support.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

const char* kWindow = R"({ "title": "Placed", "at": [10, 10, 200, 100], "resizable": true, "controls": [] })";

WindowDesc placedWindow() {
    auto desc = parseWindowDescription(kWindow);
    EXPECT_TRUE(desc);
    return desc ? *desc : WindowDesc();
}

bool onSomeScreen(const QRect& frame) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(frame)) return true;
    return false;
}

std::string placement(const std::string& x, const std::string& y, const std::string& w,
                      const std::string& h) {
    return "[Placed]\r\nMaximize=No\r\nMinimize=No\r\nXPos=" + x + "\r\nYPos=" + y + "\r\nWidth=" + w +
           "\r\nHeight=" + h + "\r\n";
}

class SettingsCasesTest : public ::testing::Test {
protected:
    std::string path() const { return (dir.path() / "Scrivlet.INI").string(); }
    TempDir dir;
    IniManager ini;
};

TEST_F(SettingsCasesTest, ARestoredWindowIsAlwaysOnAScreen) {
    const std::string max = "2147483647", min = "-2147483647", huge = "99999999999999";
    struct Row {
        const char* name;
        std::string x, y, width, height;
    };
    const std::vector<Row> rows = {
        {"ordinary", "20", "30", "150", "80"},
        {"int max position", max, max, "150", "80"},
        {"int min position", min, min, "150", "80"},
        {"the not-stored value itself", "-2147483648", "-2147483648", "150", "80"},
        {"negative position", "-400", "-250", "150", "80"},
        {"beyond int", huge, "-" + huge, "150", "80"},
        {"huge size", "20", "30", max, max},
        {"huge everything", max, min, huge, huge},
        {"just off the right edge", "5000", "10", "150", "80"},
    };
    for (const Row& row : rows) {
        writeFile(path(), placement(row.x, row.y, row.width, row.height));
        ini.init(path());
        Window window;
        ASSERT_TRUE(window.open(placedWindow()));
        ini.restorePlacement("Placed", window);
        QRect frame = window.widget()->frameGeometry();
        EXPECT_TRUE(onSomeScreen(frame)) << row.name << ": " << frame.x() << "," << frame.y() << " "
                                         << frame.width() << "x" << frame.height();
        EXPECT_GT(window.width(), 0) << row.name;
        EXPECT_GT(window.height(), 0) << row.name;
        // What is saved again reads back as the same place.
        ini.savePlacement("Placed", window);
        Window again;
        ASSERT_TRUE(again.open(placedWindow()));
        ini.restorePlacement("Placed", again);
        EXPECT_TRUE(onSomeScreen(again.widget()->frameGeometry())) << row.name;
        EXPECT_LE(std::abs(again.x() - window.x()), 1) << row.name; // one unit of rounding at a screen edge
        EXPECT_LE(std::abs(again.y() - window.y()), 1) << row.name;
    }
    // An ordinary placement is taken as it was saved.
    writeFile(path(), placement("20", "30", "150", "80"));
    ini.init(path());
    Window window;
    ASSERT_TRUE(window.open(placedWindow()));
    ini.restorePlacement("Placed", window);
    EXPECT_EQ(window.x(), 20);
    EXPECT_EQ(window.y(), 30);
    EXPECT_EQ(window.width(), 150);
    EXPECT_EQ(window.height(), 80);
}

// A file that is not ours to rewrite: its placement is still read, and nothing of it changes.
TEST_F(SettingsCasesTest, AReadOnlyOrOversizedFileIsReadButLeftAlone) {
    struct Row {
        const char* name;
        std::string bytes;
        mode_t mode;
    };
    const std::string section = placement("20", "30", "150", "80") + "[__Dont_Touch_Me__]\r\nSectors=2\r\n";
    std::string padding;
    while (padding.size() <= kProfileRewriteMax)
        padding += "; a comment line that makes the file larger than any settings file of ours\r\n";
    const std::vector<Row> rows = {
        {"read-only", section, 0444},
        {"read-only to everybody but its owner", section, 0400},
        {"larger than the limit", section + padding, 0644},
    };
    for (const Row& row : rows) {
        writeFile(path(), row.bytes);
        ::chmod(path().c_str(), row.mode);
        ini.init(path());
        EXPECT_EQ(ini.sectors().size(), 2u) << row.name;
        Window window;
        ASSERT_TRUE(window.open(placedWindow()));
        ini.restorePlacement("Placed", window);
        EXPECT_EQ(window.x(), 20) << row.name;
        window.setPosition(60, 70);
        ini.savePlacement("Placed", window);
        EXPECT_FALSE(ini.update("Placed", "XPos", "1")) << row.name;
        ini.shutdown();
        EXPECT_TRUE(readFile(path()) == row.bytes) << row.name;
        struct stat st {};
        ASSERT_EQ(::stat(path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, row.mode) << row.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << row.name;
        ::chmod(path().c_str(), 0644);
        std::filesystem::remove(path());
    }
    // Made writable again, the file takes the next save.
    writeFile(path(), section);
    ini.init(path());
    EXPECT_TRUE(ini.update("Placed", "XPos", "1"));
}

// Something else in the file's place reads as no file and is never replaced; a FIFO must not hang
// the program waiting for a writer.
TEST_F(SettingsCasesTest, SomethingOtherThanAFileIsNeitherWaitedOnNorReplaced) {
    struct Row {
        const char* name;
        std::function<void(const std::string&)> make;
        std::filesystem::file_type type;
    };
    const std::vector<Row> rows = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         std::filesystem::file_type::fifo},
    };
    for (const Row& row : rows) {
        row.make(path());
        ini.init(path());
        EXPECT_TRUE(ini.sectors().empty()) << row.name;
        Window window;
        ASSERT_TRUE(window.open(placedWindow()));
        const QRect designed = window.widget()->geometry();
        ini.restorePlacement("Placed", window);
        EXPECT_EQ(window.widget()->geometry(), designed) << row.name;
        ini.savePlacement("Placed", window);
        EXPECT_FALSE(ini.update("Placed", "XPos", "1")) << row.name;
        EXPECT_EQ(ini.fetch("Placed", "XPos", "none"), "none") << row.name;
        ini.shutdown();
        EXPECT_EQ(std::filesystem::symlink_status(path()).type(), row.type) << row.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << row.name;
        std::filesystem::remove_all(path());
    }
}

} // namespace
