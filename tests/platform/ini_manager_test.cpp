// The settings store: the file a run leaves behind, restoring each saved state, and the
// bookkeeping list carried from start-up to shut-down.
#include "platform/ini_manager.h"

#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// A window that records what the store did to it.
class FakeWindow : public WindowPlacementAccess {
public:
    // By default the window is normal and resizable at 10,20 with size 388x275; each test changes
    // only the fields its case needs.
    bool maximized = false, minimized = false, resizable = true;
    int px = 10, py = 20, pw = 388, ph = 275;
    // Every setter appends a line here, so a test can compare the exact order of the changes
    // restorePlacement makes.
    std::vector<std::string> calls;

    bool isMaximized() const override { return maximized; }
    bool isMinimized() const override { return minimized; }
    bool isResizable() const override { return resizable; }
    int x() const override { return px; }
    int y() const override { return py; }
    int width() const override { return pw; }
    int height() const override { return ph; }
    void setPosition(int x, int y) override { calls.push_back("pos " + text(x) + " " + text(y)); }
    void setWidth(int w) override { calls.push_back("width " + text(w)); }
    void setHeight(int h) override { calls.push_back("height " + text(h)); }
    // Only this setter updates the fake's state, so a later isMaximized sees the change.
    void setMaximized(bool on) override {
        maximized = on;
        calls.push_back(on ? "maximize" : "unmaximize");
    }
    void setMinimized(bool on) override { calls.push_back(on ? "minimize" : "unminimize"); }

private:
    // kNotStored prints as "-", which is how the rows mark a coordinate passed on as absent.
    static std::string text(int v) { return v == kNotStored ? "-" : std::to_string(v); }
};

class IniManagerTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, so the settings file starts absent.
    std::string path() const { return (dir.path() / "Scrivlet.INI").string(); }
    TempDir dir;
    IniManager ini;
};

// From no file, one save and a shutdown give the window's section in key order, then the
// bookkeeping section with zero sectors, all with CRLF line ends.
TEST_F(IniManagerTest, FirstRunWritesPlacementAndBookkeeping) {
    ini.init(path());
    FakeWindow main;
    ini.savePlacement("MainWindow", main);
    ini.shutdown();
    EXPECT_EQ(readFile(path()), "[MainWindow]\r\nMaximize=No\r\nMinimize=No\r\nXPos=10\r\nYPos=20\r\n"
                                "Width=388\r\nHeight=275\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n");
}

TEST_F(IniManagerTest, SaveWritesOnlyWhatTheWindowStateAllows) {
    const std::string other = "[RTFEditor]\r\nMaximize=No\r\n";
    struct Row {
        const char* name;
        bool maximized, minimized, resizable;
        std::string expected;
    };
    // A maximised or minimised window keeps only its two flags, and the stale position and size
    // lines go. A fixed-size window keeps its position but loses Width and Height. The [RTFEditor]
    // section after it must stay byte for byte.
    const std::vector<Row> rows = {
        {"maximised", true, false, true, "[MainWindow]\r\nMaximize=Yes\r\nMinimize=No\r\n"},
        {"minimised", false, true, true, "[MainWindow]\r\nMaximize=No\r\nMinimize=Yes\r\n"},
        {"fixed size", false, false, false,
         "[MainWindow]\r\nMaximize=No\r\nMinimize=No\r\nXPos=10\r\nYPos=20\r\n"},
    };
    for (const Row& row : rows) {
        // Rewritten for each row, since savePlacement changes the file.
        writeFile(path(), "[MainWindow]\r\nMaximize=No\r\nMinimize=No\r\nXPos=1\r\nYPos=2\r\nWidth=3\r\n"
                          "Height=4\r\n" +
                              other);
        ini.init(path());
        FakeWindow w;
        w.maximized = row.maximized;
        w.minimized = row.minimized;
        w.resizable = row.resizable;
        ini.savePlacement("MainWindow", w);
        EXPECT_EQ(readFile(path()), row.expected + other) << row.name;
    }
}

TEST_F(IniManagerTest, RestoreFollowsTheSavedState) {
    struct Row {
        const char* name;
        std::string section; // body of [MainWindow]; empty: no file at all
        bool maximizedNow, resizable;
        std::vector<std::string> calls;
    };
    const std::string numbers = "XPos=10\r\nYPos=20\r\nWidth=300\r\nHeight=200\r\n";
    // An empty calls list means the saved state was not used at all: Maximize missing or not
    // exactly Yes or No, or no file. Otherwise the position comes first, then a size only for a
    // normal resizable window, then the minimise flag. A window maximised now but saved normal is
    // unmaximised first. In the junk row, "abc" gives "-" and "7px" gives 7; width 0, height -5
    // and the line without '=' produce no calls. Quotes and surrounding blanks are stripped from
    // values.
    const std::vector<Row> rows = {
        {"normal",
         "Maximize=No\r\nMinimize=No\r\n" + numbers,
         false,
         true,
         {"pos 10 20", "width 300", "height 200", "unminimize"}},
        {"maximised", "Maximize=Yes\r\nMinimize=No\r\n", false, true, {"pos - -", "maximize", "unminimize"}},
        {"maximised now, saved normal",
         "Maximize=No\r\nMinimize=No\r\n" + numbers,
         true,
         true,
         {"unmaximize", "pos 10 20", "width 300", "height 200", "unminimize"}},
        {"already maximised", "Maximize=Yes\r\n", true, true, {"pos - -", "unminimize"}},
        {"fixed size", "Maximize=No\r\n" + numbers, false, false, {"pos 10 20", "unminimize"}},
        {"minimise as a number", "Maximize=No\r\nMinimize=1\r\n", false, true, {"pos - -", "minimize"}},
        {"malformed maximise", "Maximize=maybe\r\n" + numbers, false, true, {}},
        {"letter case counts", "Maximize=yes\r\n" + numbers, false, true, {}},
        {"missing maximise", numbers, false, true, {}},
        {"no file", "", false, true, {}},
        {"junk numbers",
         "Maximize=No\r\nXPos=abc\r\nYPos=7px\r\nWidth=0\r\nHeight=-5\r\ngarbage\r\n",
         false,
         true,
         {"pos - 7", "unminimize"}},
        {"quoted values", "Maximize=\"No\"\r\nXPos= 3 \r\n", false, true, {"pos 3 -", "unminimize"}},
    };
    for (const Row& row : rows) {
        std::filesystem::remove(path());
        if (!row.section.empty())
            writeFile(path(), "[Other]\r\nMaximize=Yes\r\n[MainWindow]\r\n" + row.section);
        ini.init(path());
        FakeWindow w;
        w.maximized = row.maximizedNow;
        w.resizable = row.resizable;
        ini.restorePlacement("MainWindow", w);
        EXPECT_EQ(w.calls, row.calls) << row.name;
    }
}

TEST_F(IniManagerTest, SaveThenRestoreRoundTrips) {
    ini.init(path());
    FakeWindow saved;
    // A negative x must survive the round trip.
    saved.px = -40;
    saved.py = 5;
    saved.pw = 500;
    saved.ph = 321;
    ini.savePlacement("RTFEditor", saved);
    FakeWindow restored;
    ini.restorePlacement("RTFEditor", restored);
    EXPECT_EQ(restored.calls,
              (std::vector<std::string>{"pos -40 5", "width 500", "height 321", "unminimize"}));
}

TEST_F(IniManagerTest, BookkeepingIsCarriedOverCut) {
    // 150 bytes, longer than a sector field may be.
    const std::string longField(150, 'f');
    // The count says 4. Entry 1 has extra fields, entry 2 is absent, entry 3's family is too long,
    // entry 4 has one field, and entry 9 is beyond the count.
    writeFile(path(), "; hand-written\r\n[MainWindow]\r\nMaximize=No\r\n[__Dont_Touch_Me__]\r\nSectors=4\r\n"
                      "Sectors_1=fam,item,type,extra,more\r\nSectors_3=" +
                          longField + ",i\r\nSectors_4=only\r\nSectors_9=stale\r\n");
    ini.init(path());
    std::vector<SectorEntry> sectors = ini.sectors();
    // The list length follows Sectors=4, not the number of lines. The absent entry 2 reads as
    // ---Unknown---, and the long family is cut to kSectorFieldMax.
    ASSERT_EQ(sectors.size(), 4u);
    EXPECT_EQ(sectors[0].family, "fam");
    EXPECT_EQ(sectors[0].item, "item");
    EXPECT_EQ(sectors[0].type, "type");
    EXPECT_EQ(sectors[1].family, "---Unknown---");
    EXPECT_EQ(sectors[2].family, std::string(kSectorFieldMax, 'f'));
    // shutdown empties the list in memory and writes each counted entry as exactly three
    // comma-separated fields. Extra fields are dropped, missing ones written empty, and the long
    // family written as 99 bytes. Sectors_2 is appended at the end, while the comment, the other
    // section and Sectors_9 stay.
    ini.shutdown();
    EXPECT_TRUE(ini.sectors().empty());
    EXPECT_EQ(readFile(path()),
              "; hand-written\r\n[MainWindow]\r\nMaximize=No\r\n[__Dont_Touch_Me__]\r\n"
              "Sectors=4\r\nSectors_1=fam,item,type\r\nSectors_3=" +
                  std::string(99, 'f') +
                  ",i,\r\nSectors_4=only,,\r\nSectors_9=stale\r\nSectors_2=---Unknown---,,\r\n");
}

TEST_F(IniManagerTest, UnbelievableCountsAreBounded) {
    // Negative, non-numeric and huge counts must never yield more than kSectorCountMax entries.
    for (const char* count : {"-3", "abc", "999999999999"}) {
        writeFile(path(), std::string("[__Dont_Touch_Me__]\r\nSectors=") + count + "\r\n");
        ini.init(path());
        EXPECT_LE(ini.sectors().size(), std::size_t(kSectorCountMax)) << count;
    }
    writeFile(path(), "[__Dont_Touch_Me__]\r\nSectors=abc\r\n");
    ini.init(path());
    EXPECT_TRUE(ini.sectors().empty());
}

TEST_F(IniManagerTest, MissingFolderIsCreatedAndUnwritableOneIgnored) {
    // Two folders that don't exist yet; the save must create them.
    std::string nested = (dir.path() / "config/deeper/Scrivlet.INI").string();
    ini.init(nested);
    FakeWindow w;
    ini.savePlacement("MainWindow", w);
    EXPECT_TRUE(std::filesystem::exists(nested));

    // A path beyond the classic 260 bytes is taken whole, never cut into another name.
    std::string longPath = (dir.path() / std::string(200, 'd') / (std::string(100, 'n') + ".INI")).string();
    ASSERT_GT(longPath.size(), 300u);
    ini.init(longPath);
    ini.savePlacement("MainWindow", w);
    EXPECT_TRUE(std::filesystem::exists(longPath));

    // A plain file stands where a folder must be, so every call below must fail quietly. update
    // reports false, and the file keeps its one byte.
    writeFile(dir.path() / "file", "x");
    std::string impossible = (dir.path() / "file/sub/Scrivlet.INI").string();
    ini.init(impossible);
    ini.savePlacement("MainWindow", w);
    ini.restorePlacement("MainWindow", w);
    ini.shutdown();
    EXPECT_FALSE(ini.update("MainWindow", "XPos", "1"));
    EXPECT_EQ(readFile(dir.path() / "file"), "x");
}

TEST_F(IniManagerTest, BareNameLivesInTheConfigFolder) {
    // setenv affects the whole process, so both variables are saved here and restored at the end.
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    std::string cfg = (dir.path() / "xdg").string();

    ::setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);
    EXPECT_EQ(resolveSettingsPath("Scrivlet.INI"), cfg + "/Scrivlet.INI");
    ini.init("Scrivlet.INI");
    FakeWindow w;
    ini.savePlacement("MainWindow", w);
    EXPECT_TRUE(std::filesystem::exists(cfg + "/Scrivlet.INI"));

    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(resolveSettingsPath("Scrivlet.INI"), "/home/someone/.config/Scrivlet.INI");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(resolveSettingsPath("Scrivlet.INI"), "/home/someone/.config/Scrivlet.INI");
    EXPECT_EQ(resolveSettingsPath("/etc/x.ini"), "/etc/x.ini");
    EXPECT_EQ(resolveSettingsPath(""), "");

    // If XDG_CONFIG_HOME was unset before, it stays unset from the unsetenv above.
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(IniManagerTest, FetchAndUpdateAnyValue) {
    ini.init(path());
    // The default's trailing blanks are dropped. Keys match regardless of case and trailing
    // blanks, so "k  " is written and "K" reads it. Deleting the only key leaves a bare section
    // header.
    EXPECT_EQ(ini.fetch("S", "k", "def  "), "def");
    EXPECT_TRUE(ini.update("S", "k  ", "v"));
    EXPECT_EQ(ini.fetch("S", "K"), "v");
    EXPECT_TRUE(ini.update("S", "k", std::nullopt));
    EXPECT_EQ(readFile(path()), "[S]\r\n");
}

TEST_F(IniManagerTest, ConcurrentSavesLoseNothing) {
    // Four threads each save their own section ten times. Each section must end holding that
    // thread's last XPos, t*100+9, so no save may undo another thread's.
    ini.init(path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i) {
                FakeWindow w;
                w.px = t * 100 + i;
                ini.savePlacement("Window" + std::to_string(t), w);
            }
        });
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(ini.fetch("Window" + std::to_string(t), "XPos"), std::to_string(t * 100 + 9));
}

} // namespace
