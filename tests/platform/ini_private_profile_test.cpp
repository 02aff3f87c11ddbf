// The private-profile functions: what a write leaves on disk, byte for byte, and what reads return.
#include "platform/private_profile.h"

#include "tests/support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    // Paths inside the per-test folder. entries() lists that folder sorted, so a leftover
    // temporary file shows up.
    std::string file(const char* name = "Test.INI") const { return (dir.path() / name).string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
};

TEST_F(PrivateProfileTest, WritesCreateFileSectionAndKeyWithCrlf) {
    // A new file gets CRLF line ends.
    ASSERT_TRUE(writePrivateProfileString("MainWindow", "Maximize", "No", file()));
    EXPECT_EQ(readFile(file()), "[MainWindow]\r\nMaximize=No\r\n");
    // A new key goes at the end of its existing section, and a new section at the end of the file.
    ASSERT_TRUE(writePrivateProfileString("MainWindow", "XPos", "12", file()));
    ASSERT_TRUE(writePrivateProfileString("RTFEditor", "Maximize", "Yes", file()));
    ASSERT_TRUE(writePrivateProfileString("MainWindow", "YPos", "-3", file()));
    EXPECT_EQ(readFile(file()),
              "[MainWindow]\r\nMaximize=No\r\nXPos=12\r\nYPos=-3\r\n[RTFEditor]\r\nMaximize=Yes\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"Test.INI"}); // no temporary file left behind
}

TEST_F(PrivateProfileTest, ReplaceAndDeleteTouchOnlyTheirLine) {
    // LF-only file with stray text, a comment, a line without '=', a padded key and no final line
    // end.
    const std::string original = "; settings\n"
                                 "stray text before any section\n"
                                 "[Other]\n"
                                 "XPos=1\n"
                                 "garbage line without equals\n"
                                 "\n"
                                 "[MainWindow]\n"
                                 "  Maximize = No  \n"
                                 "; keep me\n"
                                 "XPos=5\n"
                                 "Width=100\n"
                                 "\n"
                                 "[Tail]\n"
                                 "k=v"; // no line end at the very end
    writeFile(file(), original);

    // XPos is replaced in place and Width's line alone is removed. Height goes after the last
    // remaining line, before the blank one. k2 gets the file's LF line end, and the unterminated
    // k=v gains one.
    ASSERT_TRUE(writePrivateProfileString("MainWindow", "XPos", "77", file()));
    ASSERT_TRUE(writePrivateProfileString("MainWindow", "Width", std::nullopt, file()));
    ASSERT_TRUE(writePrivateProfileString("MainWindow", "Height", "9", file()));
    ASSERT_TRUE(writePrivateProfileString("Tail", "k2", "w", file()));
    EXPECT_EQ(readFile(file()), "; settings\n"
                                "stray text before any section\n"
                                "[Other]\n"
                                "XPos=1\n"
                                "garbage line without equals\n"
                                "\n"
                                "[MainWindow]\n"
                                "  Maximize = No  \n"
                                "; keep me\n"
                                "XPos=77\n"
                                "Height=9\n"
                                "\n"
                                "[Tail]\n"
                                "k=v\n"
                                "k2=w\n");
    // Blanks around the padded key and value are ignored when reading.
    EXPECT_EQ(getPrivateProfileString("MainWindow", "Maximize", "", file()), "No");
    EXPECT_EQ(getPrivateProfileString("Other", "XPos", "", file()), "1");
}

TEST_F(PrivateProfileTest, NamesMatchWithoutCaseAndSurroundingBlanks) {
    writeFile(file(), "[MainWindow]\r\nXPos=5\r\n");
    // Lookup trims blanks and ignores case in section and key names, and a write keeps the file's
    // own spelling of both.
    EXPECT_EQ(getPrivateProfileString("MAINWINDOW ", " xpos", "", file()), "5");
    ASSERT_TRUE(writePrivateProfileString("mainwindow  ", "XPOS   ", "6", file()));
    EXPECT_EQ(readFile(file()), "[MainWindow]\r\nXPos=6\r\n");
}

TEST_F(PrivateProfileTest, ReadsFollowTheOriginalRules) {
    std::string longValue(2000, 'x');
    std::string accented;
    for (int i = 0; i < 600; ++i)
        accented += "\xC3\xA9"; // 1200 bytes of two-byte characters
    // Matching the rows below: one pair of quotes is stripped. Long values are cut to
    // kProfileValueMax. The two-byte characters are cut on a character boundary at 1022 bytes. An
    // empty value beats the default. The first of duplicate keys wins. A missing key returns the
    // default, trimmed.
    writeFile(file(), "[S]\r\nquoted=\"a b\"\r\nsingle='c'\r\nspaced=   d e   \r\nlong=" + longValue +
                          "\r\naccented=" + accented + "\r\nempty=\r\ndup=first\r\ndup=second\r\n");
    struct Row {
        const char* key;
        const char* def;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"quoted", "", "a b"},
        {"single", "", "c"},
        {"spaced", "", "d e"},
        {"long", "", std::string(kProfileValueMax, 'x')},
        {"accented", "", accented.substr(0, 1022)}, // never half a character
        {"empty", "default", ""},
        {"dup", "", "first"},
        {"missing", "fallback   ", "fallback"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(getPrivateProfileString("S", row.key, row.def, file()), row.expected) << row.key;
    // readPrivateProfileValue tells a missing key (no value) from an empty one.
    EXPECT_FALSE(readPrivateProfileValue("S", "missing", file()).has_value());
    EXPECT_EQ(readPrivateProfileValue("S", "empty", file()), std::optional<std::string>(""));
}

TEST_F(PrivateProfileTest, MissingOrUnreadableFileReadsAsEmpty) {
    EXPECT_EQ(getPrivateProfileString("S", "k", "d", file("absent.ini")), "d");
    // A folder in the file's place reads like a missing file.
    std::filesystem::create_directory(dir.path() / "folder.ini");
    EXPECT_EQ(getPrivateProfileString("S", "k", "d", file("folder.ini")), "d");
    EXPECT_TRUE(readPrivateProfileSection("S", file("absent.ini")).empty());
    EXPECT_EQ(getPrivateProfileInt("S", "k", 7, file("absent.ini")), 7);
}

TEST_F(PrivateProfileTest, IntegersTakeTheLeadingNumber) {
    // Blanks and a sign may lead the number. A value with no number gives 0, not the default.
    // Overflow clamps to INT_MAX, and only a missing key gives the default.
    writeFile(file(), "[S]\na=42\nb= -7px\nc=abc\nd=99999999999999\ne=+3\n");
    EXPECT_EQ(getPrivateProfileInt("S", "a", 0, file()), 42);
    EXPECT_EQ(getPrivateProfileInt("S", "b", 0, file()), -7);
    EXPECT_EQ(getPrivateProfileInt("S", "c", 5, file()), 0);
    EXPECT_EQ(getPrivateProfileInt("S", "d", 0, file()), INT_MAX);
    EXPECT_EQ(getPrivateProfileInt("S", "e", 0, file()), 3);
    EXPECT_EQ(getPrivateProfileInt("S", "z", 5, file()), 5);
}

TEST_F(PrivateProfileTest, DeletingWhatIsNotThereWritesNothing) {
    // Deleting from a missing file succeeds and creates nothing. Deleting an absent key or section
    // leaves the bytes unchanged.
    EXPECT_TRUE(writePrivateProfileString("S", "k", std::nullopt, file()));
    EXPECT_FALSE(std::filesystem::exists(file()));
    writeFile(file(), "[S]\nk=1\n");
    EXPECT_TRUE(writePrivateProfileString("S", "other", std::nullopt, file()));
    EXPECT_TRUE(writePrivateProfileString("T", "k", std::nullopt, file()));
    EXPECT_EQ(readFile(file()), "[S]\nk=1\n");
}

TEST_F(PrivateProfileTest, InputThatWouldBreakTheLayoutIsRefused) {
    // Each refused write would read back differently: a line break in the value, '=' in the key,
    // ']' in the section, an empty section, a blank key, a key starting with '['. The file must be
    // left unchanged.
    writeFile(file(), "[S]\r\nk=1\r\n");
    EXPECT_FALSE(writePrivateProfileString("S", "k", "two\r\nlines", file()));
    EXPECT_FALSE(writePrivateProfileString("S", "a=b", "1", file()));
    EXPECT_FALSE(writePrivateProfileString("S]", "k", "1", file()));
    EXPECT_FALSE(writePrivateProfileString("", "k", "1", file()));
    EXPECT_FALSE(writePrivateProfileString("S", "   ", "1", file()));
    EXPECT_FALSE(writePrivateProfileString("S", "[x", "1", file()));
    EXPECT_EQ(readFile(file()), "[S]\r\nk=1\r\n");
}

TEST_F(PrivateProfileTest, FailedWritesAreReportedAndHarmless) {
    // A missing folder and a file used as a folder both fail.
    EXPECT_FALSE(writePrivateProfileString("S", "k", "v", (dir.path() / "no/such/dir/x.ini").string()));
    writeFile(file("plain"), "not a folder");
    EXPECT_FALSE(writePrivateProfileString("S", "k", "v", (dir.path() / "plain/x.ini").string()));
    if (::geteuid() != 0) { // the superuser writes anywhere
        std::filesystem::create_directory(dir.path() / "locked");
        writeFile(dir.path() / "locked/x.ini", "[S]\nk=1\n");
        ::chmod((dir.path() / "locked").c_str(), 0555);
        EXPECT_FALSE(writePrivateProfileString("S", "k", "2", (dir.path() / "locked/x.ini").string()));
        EXPECT_EQ(readFile(dir.path() / "locked/x.ini"), "[S]\nk=1\n");
        ::chmod((dir.path() / "locked").c_str(), 0755);
    }
}

TEST_F(PrivateProfileTest, ReplacementKeepsPermissionsAndSymlinks) {
    // Writing through the link changes the target's contents and leaves the link a link. The
    // target's 0640 mode and the folder's two entries must remain.
    writeFile(file("real.ini"), "[S]\nk=1\n");
    ::chmod(file("real.ini").c_str(), 0640);
    std::filesystem::create_symlink("real.ini", dir.path() / "link.ini");
    ASSERT_TRUE(writePrivateProfileString("S", "k", "2", file("link.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.ini"));
    EXPECT_EQ(readFile(file("real.ini")), "[S]\nk=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(file("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"link.ini", "real.ini"}));
}

TEST_F(PrivateProfileTest, ByteOrderMarkDoesNotHideTheFirstSection) {
    // The byte order mark is looked past when reading and kept when writing.
    writeFile(file(), "\xEF\xBB\xBF[S]\r\nk=1\r\n");
    EXPECT_EQ(getPrivateProfileString("S", "k", "", file()), "1");
    ASSERT_TRUE(writePrivateProfileString("S", "k", "2", file()));
    EXPECT_EQ(readFile(file()), "\xEF\xBB\xBF[S]\r\nk=2\r\n");
}

TEST_F(PrivateProfileTest, BatchedWritesEqualSingleWrites) {
    const std::string start = "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n";
    writeFile(file("one.ini"), start);
    writeFile(file("many.ini"), start);
    // Delete y, add w, set x, then set w again.
    std::vector<ProfileWrite> writes = {{"y", std::nullopt}, {"w", "4"}, {"x", "5"}, {"w", "6"}};
    ASSERT_TRUE(writePrivateProfileEntries("A", writes, file("one.ini")));
    for (const auto& [key, value] : writes) {
        std::optional<std::string_view> v;
        if (value) v = *value;
        ASSERT_TRUE(writePrivateProfileString("A", key, v, file("many.ini")));
    }
    EXPECT_EQ(readFile(file("one.ini")), readFile(file("many.ini")));
    EXPECT_EQ(readFile(file("one.ini")), "[A]\r\nx=5\r\nw=6\r\n[B]\r\nz=3\r\n");
}

TEST_F(PrivateProfileTest, NewKeysGoAfterTheLastLineThatIsLeft) {
    struct Row {
        const char* name;
        std::string start;
        std::vector<ProfileWrite> writes;
        std::string expected;
    };
    // Rows: a new key goes after the section's last line that is not blank, so trailing blank
    // lines stay before the next section, and a comment counts as a line. A new section in a file
    // without line ends gets CRLF, and the missing end is added first. Setting a duplicated key,
    // even in another case, changes only its first line.
    const std::vector<Row> rows = {
        {"blank lines before the next section",
         "[A]\nx=1\n\n\n[B]\nz=3\n",
         {{"y", "2"}},
         "[A]\nx=1\ny=2\n\n\n[B]\nz=3\n"},
        {"the last key deleted, blank lines inside",
         "[A]\nx=1\n\ny=2\n\n[B]\n",
         {{"y", std::nullopt}, {"w", "4"}},
         "[A]\nx=1\nw=4\n\n\n[B]\n"},
        {"every key deleted",
         "[A]\nx=1\ny=2\n",
         {{"x", std::nullopt}, {"y", std::nullopt}, {"w", "4"}},
         "[A]\nw=4\n"},
        {"a comment stays the last line",
         "[A]\nx=1\n; note\n",
         {{"x", std::nullopt}, {"w", "4"}},
         "[A]\n; note\nw=4\n"},
        {"a key written twice in a new section (a new file's line ends)",
         "x",
         {{"k", "1"}, {"k", "2"}, {"j", "3"}},
         "x\r\n[A]\r\nk=2\r\nj=3\r\n"},
        {"a new key deleted again",
         "[A]\nx=1\n",
         {{"n", "1"}, {"n", std::nullopt}, {"m", "2"}},
         "[A]\nx=1\nm=2\n"},
        {"duplicates: set changes the first, delete takes all",
         "[A]\nd=1\nd=2\n",
         {{"D", "3"}},
         "[A]\nd=3\nd=2\n"},
        {"header without a line end", "[A]", {{"k", "1"}}, "[A]\r\nk=1\r\n"},
    };
    for (const Row& row : rows) {
        writeFile(file(), row.start);
        ASSERT_TRUE(writePrivateProfileEntries("A", row.writes, file())) << row.name;
        EXPECT_EQ(readFile(file()), row.expected) << row.name;
    }
}

// Writes in one batch leave the bytes that the same writes one at a time leave, on files with
// blank lines, comments, duplicate keys and sections, and no final line end.
TEST_F(PrivateProfileTest, BatchedWritesEqualSingleWritesOnManyFiles) {
    // The fixed seed makes every round the same on each run, and a failing round prints its
    // starting file.
    std::mt19937 random(20240607);
    const std::vector<std::string> pieces = {"[A]", "[a]", "[B]", "x=1", "X = 2", "y=3",
                                             "z=",  "; c", "",    "  ",  "junk",  "w=5"};
    const std::vector<std::string> keys = {"x", "y", "z", "w", "v"};
    for (int round = 0; round < 60; ++round) {
        std::string start;
        // Up to nine lines from pieces, one in four ending LF and the rest CRLF. A third of files
        // lose their trailing line ends.
        int lines = int(random() % 10);
        for (int i = 0; i < lines; ++i)
            start += pieces[random() % pieces.size()] + (random() % 4 ? "\r\n" : "\n");
        if (random() % 3 == 0) // no final line end
            while (!start.empty() && (start.back() == '\n' || start.back() == '\r'))
                start.pop_back();
        std::vector<ProfileWrite> writes;
        int count = 1 + int(random() % 6);
        for (int i = 0; i < count; ++i) {
            std::optional<std::string> value;
            // Two writes in three set a value from 0 to 2; the rest are deletes.
            if (random() % 3) value = std::to_string(random() % 3);
            writes.emplace_back(keys[random() % keys.size()], value);
        }
        writeFile(file("one.ini"), start);
        writeFile(file("many.ini"), start);
        // Results are not checked, only that the batch and the single writes leave the same bytes.
        writePrivateProfileEntries("A", writes, file("one.ini"));
        for (const auto& [key, value] : writes) {
            std::optional<std::string_view> v;
            if (value) v = *value;
            writePrivateProfileString("A", key, v, file("many.ini"));
        }
        ASSERT_EQ(readFile(file("one.ini")), readFile(file("many.ini"))) << "round " << round << " from\n"
                                                                         << start;
    }
}

} // namespace
