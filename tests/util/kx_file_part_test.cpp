// File-name parts and backslash stripping, with both kinds of separator.
#include "util/kx_utility.h"

#include <gtest/gtest.h>

namespace {

// Each row gives a path, an exact mask value and the expected part. The rows cover both
// separators, a leading drive, dots inside folder names and trailing blanks. They also cover masks
// such as 5 and 0 that match no single part and so yield an empty string.
TEST(KXFilePartTest, Parts) {
    struct Row {
        const char* path;
        int mask;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"C:\\Tools\\Scrivlet.exe", 3, "C:\\Tools"},
        {"C:\\Tools\\Scrivlet.exe", 12, "Scrivlet.exe"},
        {"C:\\Tools\\Scrivlet.exe", 8, ".exe"},
        {"C:\\Tools\\Scrivlet.exe", 5, ""},
        {"C:\\Tools\\Scrivlet.exe", 1, "C:"},
        {"C:\\Tools\\Scrivlet.exe", 2, "\\Tools"},
        {"C:\\Tools\\Scrivlet.exe", 4, "Scrivlet"},
        {"C:\\Tools\\Scrivlet.exe", 7, "C:\\Tools\\Scrivlet"},
        {"C:\\Tools\\Scrivlet.exe", 0, ""},
        {"Scrivlet.exe", 3, ""},
        {"Scrivlet.exe", 12, "Scrivlet.exe"},
        {"/usr/local/bin/scrivlet", 3, "/usr/local/bin"},
        {"/usr/local/bin/scrivlet", 4, "scrivlet"},
        {"/usr/local/bin/scrivlet", 8, ""},
        {"/srv/archive.tar.gz", 8, ".gz"},
        {"/srv/archive.tar.gz", 4, "archive.tar"},
        {"/etc.d/name", 8, ""},
        {"/etc.d/name", 2, "/etc.d"},
        {"C:/mixed\\style/file.rtf   ", 3, "C:/mixed\\style"},
        {"C:/mixed\\style/file.rtf   ", 12, "file.rtf"},
        {"/scrivlet", 3, ""},
        {"C:", 1, "C:"},
        {"", 3, ""},
        {"      ", 12, ""},
        {"name.", 8, "."},
    };
    // One object serves every row, since GetFilePart is const and keeps no state between calls.
    KXUtilityClass util;
    for (const Row& row : rows)
        EXPECT_EQ(util.GetFilePart(row.path, row.mask), row.expected) << row.path << " mask " << row.mask;
}

// With trailing true, one final separator is removed after trailing blanks, but text without one
// comes back with its blanks. With false, only a separator at the very first byte is removed, as
// the leading-blank row shows.
TEST(KXFilePartTest, StripBackslash) {
    struct Row {
        const char* text;
        bool trailing;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"C:\\Tools\\", true, "C:\\Tools"},
        {"C:\\Tools\\   ", true, "C:\\Tools"},
        {"/usr/bin/", true, "/usr/bin"},
        {"C:\\Tools", true, "C:\\Tools"},
        {"C:\\Tools  ", true, "C:\\Tools  "},
        {"\\Tools\\x  ", false, "Tools\\x"},
        {"/usr  ", false, "usr"},
        {"Tools\\", false, "Tools\\"},
        {" \\Tools", false, " \\Tools"},
        {"", true, ""},
        {"", false, ""},
    };
    KXUtilityClass util;
    for (const Row& row : rows)
        EXPECT_EQ(util.StripBackslash(row.text, row.trailing), row.expected)
            << "'" << row.text << "' trailing " << row.trailing;
}

} // namespace
