// Saving never changes the text: for documents that once lost or changed characters on the way,
// read -> save -> read gives the same text, and the second save gives the same bytes as the first.
#include "engine_fixture.h"

namespace enginetest {
namespace {

struct RoundTripRow {
    const char* name;
    std::uint32_t format; // how the document comes in first
    std::string input;
    std::string text; // the text after the first reading (getTextRange)
};

// The character format at a position (the character after it).
CharFormat2 formatAt(RichEditWindow& w, int cp) {
    w.setSel(cp, cp + 1);
    CharFormat2 cf;
    w.getCharFormat(SCF_SELECTION, cf);
    return cf;
}

TEST_F(EngineTest, SavingWhatWasReadKeepsTheTextAndTheBytes) {
    const std::string face31 = "Font name of thirty characters";       // 30 bytes
    const std::string longFace = face31 + " with more after it"; // cut at 31 bytes: a blank
    const RoundTripRow rows[] = {
        {"\\u0 and \\u5 are no text", SF_RTF, "{\\rtf1\\ansi a\\u0?b\\u5?c\\uc0\\u1d}", "abcd"},
        {"NUL bytes as \\'00 and raw", SF_RTF, std::string("{\\rtf1\\ansi a\\'00b\0c}", 20), "abc"},
        {"control characters in plain text", SF_TEXT, std::string("a\0b\x05" "c\x1b" "d\te", 10), "abcd\te"},
        {"CR and LF as \\u are line breaks", SF_RTF, "{\\rtf1\\ansi a\\u13?b\\u10?c\\line d}", "a\vb\vc\vd"},
        {"a typed object character is text", SF_RTF, "{\\rtf1\\ansi a\\u-4?b}", "a\xEF\xBF\xBC" "b"},
        {"Symbol-font private-use character", SF_RTF,
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f0 a\\f1\\u-3913?\\f0 b}",
         "a\xEF\x82\xB7"
         "b"},
        {"Symbol-font byte", SF_RTF,
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f0 a\\f1\\'b7\\f0 b}",
         "a\xC2\xB7"
         "b"},
        {"bullet paragraph in the Symbol font", SF_RTF,
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
         "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}\\f0 item\\par}",
         "item"},
        {"font name cut to a blank", SF_RTF,
         "{\\rtf1\\ansi{\\fonttbl{\\f0 " + longFace + ";}}\\f0 x}", "x"},
        {"font name with a NUL", SF_RTF, "{\\rtf1\\ansi{\\fonttbl{\\f0 Ari\\'00al;}}\\f0 x}", "x"},
        // Runs of blank paragraphs go in together; a table must not leave them for later.
        {"blank lines before and between tables", SF_RTF,
         "{\\rtf1 a\\par\\par\\par\\trowd\\cellx1440\\pard\\intbl r\\cell\\row\\pard\\par\\par\\par"
         "\\trowd\\cellx1440\\pard\\intbl e\\cell\\row\\pard z\\par}",
         "a\r\r\rr\r\r\r\re\rz"},
        {"blank lines around a row that a group leaves unfinished", SF_RTF,
         "{\\rtf\\\n{\\par\\intbl\\fs6 r\\par}\\par\\par e\\cell}", "\r\rr\r\r\re\r"},
    };
    for (const RoundTripRow& row : rows) {
        SCOPED_TRACE(row.name);
        streamInString(*w, row.format, row.input);
        ASSERT_EQ(w->getTextRange(0, -1), row.text);
        const std::string first = streamOutString(*w, SF_RTF);

        RichEditWindow again;
        again.exLimitText(-1);
        streamInString(again, SF_RTF, first);
        EXPECT_EQ(again.getTextRange(0, -1), row.text);
        EXPECT_EQ(streamOutString(again, SF_RTF), first);
        // Each character keeps its font through the save.
        for (int cp = 0; cp < w->getTextLengthEx(0, 1200); ++cp)
            EXPECT_STREQ(formatAt(again, cp).szFaceName, formatAt(*w, cp).szFaceName) << "at " << cp;
    }
}

TEST_F(EngineTest, SymbolCharactersKeepTheirFontAndCutNamesLoseTheirBlank) {
    loadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
            "{\\f2 Font name of thirty characters and more;}}\\f0 a\\f1\\u-3913?\\f2 z}");
    EXPECT_STREQ(formatAt(*w, 1).szFaceName, "Symbol");
    EXPECT_STREQ(formatAt(*w, 2).szFaceName, "Font name of thirty characters");
    const std::string saved = streamOutString(*w, SF_RTF);
    // The private-use character goes out as itself, not as a byte that reads back as U+00B7.
    EXPECT_NE(saved.find("\\u-3913"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("characters ;"), std::string::npos) << saved;
}

} // namespace
} // namespace enginetest
