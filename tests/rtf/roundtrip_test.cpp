// Writing a document and reading it back gives the same document: text, character and paragraph
// formats, colours, Unicode in several code pages, lists, tabs, indents, pictures and objects.
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"
#include "tests/rtf/writer_test_docs.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace rtf;
using namespace writertest;

namespace {

// One named case: the name feeds SCOPED_TRACE, and make builds a new document each time the case
// runs.
struct Row {
    const char* name;
    std::function<Document()> make;
};

// The format is taken by value, so each call starts from its own copy of the default and only the
// change differs.
CharFormat changed(std::function<void(CharFormat&)> change, CharFormat f = arial()) {
    change(f);
    return f;
}

// The document is written, read back with its status, and compared field by field. It is then
// written again, and the two outputs must match byte for byte. Each failure prints the written
// RTF, so a mismatch can be traced to what the writer produced.
void expectRoundTrip(const Document& original, const WriteOptions& options = {}) {
    const std::string written = writeRtf(original, options);
    ReadStatus status;
    const Document back = readRtf(written, &status);
    EXPECT_EQ(status.error, ReadError::None) << status.message;
    EXPECT_EQ(back.plainText(), original.plainText());
    // This is an ASSERT, not an EXPECT, because the loop below indexes both paragraph lists with
    // the same index and must stop when their counts differ.
    ASSERT_EQ(back.paragraphs.size(), original.paragraphs.size()) << written;
    for (std::size_t i = 0; i < back.paragraphs.size(); ++i) {
        SCOPED_TRACE("paragraph " + std::to_string(i));
        EXPECT_TRUE(back.paragraphs[i].format == original.paragraphs[i].format) << written;
        // Run counts are compared on their own so that a split or merged run reports a number,
        // before the whole lists are compared.
        EXPECT_EQ(back.paragraphs[i].runs.size(), original.paragraphs[i].runs.size()) << written;
        EXPECT_TRUE(back.paragraphs[i].runs == original.paragraphs[i].runs) << written;
    }
    EXPECT_TRUE(back.objects == original.objects) << written;
    // Equal bytes here show that one read and write already settles the document.
    EXPECT_EQ(writeRtf(back, options), written) << "writing what was read gives the same bytes";
}

void expectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectRoundTrip(row.make());
    }
}

} // namespace

TEST(RtfRoundTrip, CharacterFormats) {
    // Each row puts one attribute on its own run beside plain ones. A format lost on reading then
    // shows up as a run that no longer matches.
    expectRows({
        {"bold, italic, strike, hidden, caps, protect",
         [] {
             return doc({para({run("plain "), run("bold ", bold()),
                               run("italic ", changed([](CharFormat& f) { f.italic = true; })),
                               run("struck ", changed([](CharFormat& f) { f.strikeout = true; })),
                               run("hidden", changed([](CharFormat& f) { f.hidden = true; })),
                               run("CAPS", changed([](CharFormat& f) { f.caps = true; })),
                               run("small", changed([](CharFormat& f) { f.smallCaps = true; })),
                               run("locked", changed([](CharFormat& f) { f.protect = true; }))})});
         }},
        {"underline kinds",
         [] {
             Paragraph p;
             // Underline kinds 1 to 9 go on runs "b" to "j". Each run's single letter differs from
             // its neighbours, so every kind stays a run of its own.
             for (int u = 1; u <= 9; ++u)
                 p.runs.push_back(run(std::string(1, char('a' + u)),
                                      changed([u](CharFormat& f) { f.underline = Underline(u); })));
             return doc({p});
         }},
        {"sizes, faces, positions",
         [] {
             CharFormat courier = arial();
             courier.face = "Courier New";
             courier.pitchAndFamily = 0x31;
             return doc(
                 {para({run("big", changed([](CharFormat& f) { f.sizeTwips = 480; })), run("mono", courier),
                        run("x2", changed([](CharFormat& f) { f.vertical = VerticalPosition::Superscript; })),
                        run("x3", changed([](CharFormat& f) { f.vertical = VerticalPosition::Subscript; })),
                        run("up", changed([](CharFormat& f) { f.offsetTwips = 60; })),
                        run("down", changed([](CharFormat& f) { f.offsetTwips = -40; }))})});
         }},
        {"colours and highlight",
         [] {
             const ColorRef red = makeColor(255, 0, 0);
             const ColorRef teal = makeColor(0, 128, 128);
             // "auto" carries no colour and sits between coloured runs. The writer must return it
             // to automatic colours rather than carry the previous run's colours on.
             return doc({para({run("red", colored(red)), run("teal on red", colored(teal, highlighted(red))),
                               run("auto"), run("marked", highlighted(makeColor(255, 255, 0)))})});
         }},
        {"languages",
         [] {
             return doc({para({run("en", changed([](CharFormat& f) { f.lcid = 1033; })),
                               run("ru", changed([](CharFormat& f) { f.lcid = 1049; }))})});
         }},
        {"hyperlink",
         [] {
             CharFormat link = arial();
             link.link = true;
             // The target keeps '?' and '=' so that the address passes through the field
             // instruction unchanged.
             link.linkTarget = "https://example.org/?q=1";
             link.underline = Underline::Single;
             return doc({para({run("see "), run("here", link), run(" now")})});
         }},
    });
}

TEST(RtfRoundTrip, TextAndCodePages) {
    expectRows({
        {"escapes and special characters",
         [] {
             // The literal is split after the first hex escape because 'f' is a hex digit and
             // would otherwise be read into that escape. The other splits are harmless. The text
             // also holds RTF's own special characters: braces, backslash, tab and vertical tab.
             return doc({para({run("a{b}\\c\td\ve\xC2\xA0"
                                   "f\xC2\xAD"
                                   "g\xE2\x80\x91h -1 2")})});
         }},
        {"charset 0: code page and \\u characters",
         [] {
             return doc({para(
                 {run("caf\xC3\xA9 \xE2\x82\xAC \xC4\x81 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80!")})});
         }},
        {"charset 204 Cyrillic and a character outside it",
         [] {
             return doc({para(
                 {run("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xC3\xA9", withCharset(204))})});
         }},
        {"charset 128 Japanese",
         [] {
             // The split before "a" is needed because 'a' is a hex digit and would otherwise join
             // the escape before it.
             return doc({para({run("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\x82"
                                   "a",
                                   withCharset(128, "MS Mincho"))})});
         }},
        {"empty paragraphs",
         [] {
             // The final empty paragraph checks that the writer keeps a trailing paragraph with no
             // runs, as well as one between others.
             return doc({para({run("a")}), para({}), para({run("b")}), para({})});
         }},
    });
}

TEST(RtfRoundTrip, ParagraphFormats) {
    expectRows({
        {"alignment, indents, spacing",
         [] {
             const ParaFormat p = indentedAndSpaced();
             return doc({para({run("c")}, aligned(Alignment::Center)),
                         para({run("r")}, aligned(Alignment::Right)), para({run("j")}, p), para({run("l")})});
         }},
        {"tab stops",
         [] {
             ParaFormat p;
             // Each stop has a different alignment and leader, so every kind is written and read
             // once.
             p.tabs = {{720, TabAlignment::Left, TabLeader::None},
                       {1440, TabAlignment::Center, TabLeader::Dots},
                       {2160, TabAlignment::Right, TabLeader::Dashes},
                       {2880, TabAlignment::Decimal, TabLeader::Underline}};
             return doc({para({run("a\tb\tc")}, p)});
         }},
        {"bullets and numbering",
         [] {
             const ParaFormat dec = numbered(Numbering::Arabic, NumberingStyle::Period, 1);
             const ParaFormat alpha = numbered(Numbering::UpperLetter, NumberingStyle::Parens, 3);
             const ParaFormat roman = numbered(Numbering::LowerRoman, NumberingStyle::Paren, 1);
             ParaFormat fromZero = bulleted();
             // A start of 0 differs from the default of 1, so it must be written explicitly and
             // read back as 0, not as missing.
             fromZero.numberingStart = 0;
             // dec is used for two paragraphs in a row, so a continuing list is tested as well as
             // single items.
             return doc({para({run("dot")}, bulleted()), para({run("dot2")}, fromZero),
                         para({run("one")}, dec), para({run("two")}, dec), para({run("C")}, alpha),
                         para({run("i")}, roman), para({run("after")})});
         }},
    });
}

TEST(RtfRoundTrip, PicturesAndObjects) {
    // The numbers given to objectRun are positions in d.objects, which is filled below in that
    // order.
    Document d =
        doc({para({run("pic "), objectRun(0), run(" obj "), objectRun(1), run(" jpeg"), objectRun(2)})});
    Picture png = picture(PictureKind::Png, 300);
    for (std::size_t i = 0; i < png.bytes.size(); ++i)
        png.bytes[i] = std::uint8_t(i * 7);
    Picture jpeg = picture(PictureKind::Jpeg, 65, 0x5A);
    // The string is built with an explicit length of 13 ("data", the NUL and "with nul"), so the
    // NUL and the text after it are kept. A const char* constructor would stop at the NUL.
    d.objects = {barePicture(png), object("text/plain", std::string("data\0with nul", 13), png),
                 barePicture(jpeg)};
    expectRoundTrip(d);
}

// Documents other programs wrote settle after one reading: what the writer makes of them reads
// back to the same document and writes the same bytes again.
TEST(RtfRoundTrip, CorpusDocumentsAreStable) {
    std::filesystem::path corpus = testsupport::corpusDir();
#ifdef SCRIVLET_CORPUS_DIR
    // The folder is named to this executable too; the helper library may not know it.
    if (corpus.empty() && std::filesystem::is_directory(SCRIVLET_CORPUS_DIR)) corpus = SCRIVLET_CORPUS_DIR;
#endif
    // The test is skipped only when no folder is found. A folder without RTF files fails the count
    // check at the end instead.
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".rtf") continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        // The first reading is never compared with the file itself. Only what follows it must be
        // stable.
        const Document first = readRtf(testsupport::readFile(entry.path()));
        const std::string written = writeRtf(first);
        const Document second = readRtf(written);
        EXPECT_EQ(second.plainText(), first.plainText());
        EXPECT_TRUE(second.paragraphs == first.paragraphs);
        EXPECT_TRUE(second.objects == first.objects);
        EXPECT_EQ(writeRtf(second), written);
    }
    EXPECT_GT(files, 0);
}

// Inputs the round-trip fuzzer found (reduced): reading them, saving, reading and saving again once
// changed the text or the bytes of the second save.
TEST(RtfRoundTrip, FuzzFindingsSaveTheSameTwice) {
    // Inside the field instruction the name is closed by " x\"" after these thirty bytes, so the
    // blank falls right after them.
    const std::string thirtyBytes = "Wingdings and thirty bytes lon"; // 30 bytes, then a blank
    const struct {
        const char* name;
        std::string input;
    } rows[] = {
        {"numbering details of an unnumbered paragraph",
         "{\\rtf1\\pard\\li283{\\*\\pn\\pnstart5\\pnindent200}a\\par\\pard\\li283 b\\par}"},
        {"a SYMBOL field's font name cut to a blank",
         "{\\rtf1{\\field{\\*\\fldinst SYMBOL 65 \\\\f \"" + thirtyBytes + " x\"}{\\fldrslt A}}}"},
        {"a SYMBOL field's font name with a control character",
         "{\\rtf1{\\field{\\*\\fldinst SYMBOL 65 \\\\f \"Sym\\'03bol\"}{\\fldrslt A}}}"},
        {"a control character in a link address",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://a\\'01b\"}{\\fldrslt x}}"
         "{\\field{\\*\\fldinst HYPERLINK \"http://ab\"}{\\fldrslt y}}}"},
        {"a bullet in the symbol font named by \\pnf, read under another font",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Cyr;}{\\f1\\fcharset2 Symbol;}}\\f0\\pard"
         "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}x\\par}"},
        {"a quoted backslash address is no switch", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"\\\\\\\\l\"}{\\fldrslt x}}y}"},
    };
    // Only the plain text and the second write are compared here, not the formats, so these cases
    // check stability and lost text alone.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Document first = readRtf(row.input);
        const std::string written = writeRtf(first);
        const Document second = readRtf(written);
        EXPECT_EQ(second.plainText(), first.plainText());
        EXPECT_EQ(writeRtf(second), written);
    }
}
