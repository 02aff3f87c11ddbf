// Reader faults found in review: each row is read whole and one byte at a time (both must give the
// stated document), and hostile inputs must leave a document whose size stays a fixed multiple of
// the input's.
#include "tests/rtf/reader_test_util.h"

#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

rtf::Document readByteByByte(std::string_view rtf) {
    rtf::DocumentBuilder builder;
    rtf::RtfReader reader(builder);
    // The view points at the loop variable, which holds the next byte on the next pass.
    for (char c : rtf)
        reader.feed(std::string_view(&c, 1));
    reader.finish();
    return builder.takeDocument();
}

// One table row: a name for the failure trace, the RTF source, and the expected
// rtftest::describe() string.
struct Case {
    const char* name;
    std::string rtf;
    std::string expected; // rtftest::describe of the document
};

TEST(RtfReaderHardening, Cases) {
    // Font 1 is charset 2 and font 2 is charset 128; the byte rows below select one of them with
    // \f before their escapes.
    const std::string fonts = "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset128 Mincho;}}";
    // -10179 and 55357 name the same UTF-16 unit, since 65536 - 10179 = 55357, so halves written
    // as positive values must pair up too. In the "cut by a format change" row, the \b between
    // \'82 and \'a0 leaves the lead byte alone as U+FFFD, and \'a0 is read on its own in bold as
    // U+00A0. With the colour tables here, \cf1 and \highlight1 take entry 1, which is 0000FF,
    // while index 0 means automatic.
    const std::vector<Case> cases = {
        {"uc fallback skip stops at the group end", "{\\rtf1 {\\uc2\\u8364}ab}", "\u20ACab"},
        {"uc0 skips nothing", "{\\rtf1\\uc0\\u8364 ab}", "\u20ACab"},
        {"surrogate pair in one group", "{\\rtf1\\u-10179?\\u-8704?}", "\U0001F600"},
        {"surrogate halves as positive values, no \\uc0", "{\\rtf1 a\\u55357 \\u56835  x}", "a\U0001F603x"},
        {"lone high surrogate before text", "{\\rtf1\\u-10179?x}", "\uFFFDx"},
        {"lone high surrogate at the end", "{\\rtf1 a\\u-10179?}", "a\uFFFD"},
        {"lone low surrogate", "{\\rtf1\\u-8704?x}", "\uFFFDx"},
        {"surrogate halves in two groups", "{\\rtf1{\\u-10179?}{\\u-8704?}}", "\uFFFD\uFFFD"},
        {"high surrogate before a paragraph mark", "{\\rtf1\\u-10179?\\par x}", "\uFFFD | x"},
        {"high surrogate at a field instruction's end",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"a\\u-10179?\"}{\\fldrslt b}}}", "b[link=a\uFFFD]"},
        {"symbol font bytes", "{\\rtf1" + fonts + "\\f1\\'b7}", "\u00B7[Symbol cs2]"},
        {"double-byte pair", "{\\rtf1" + fonts + "\\f2\\'82\\'a0}", "\u3042[Mincho cs128]"},
        {"double-byte pair cut by a format change", "{\\rtf1" + fonts + "\\f2\\'82\\b\\'a0}",
         "\uFFFD[Mincho cs128]\u00A0[b Mincho cs128]"},
        {"missing font falls back to the default font", "{\\rtf1" + fonts + "\\f9 x}", "x"},
        {"colour index beyond the table", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf7 x}", "x"},
        {"cf0 is automatic even when entry 0 has a colour",
         "{\\rtf1{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf1 a\\cf0 b}",
         "a[fg=0000FF]b"},
        {"highlight0 is no highlight",
         "{\\rtf1{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\highlight1 a\\highlight0 b}",
         "a[bg=0000FF]b"},
        {"plain inside a field result keeps the link",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt \\b a\\plain b}}}",
         "a[b link=http://x]b[link=http://x]"},
        {"nested field in a result",
         "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt a{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt "
         "b}}c}}d}",
         "ab[link=u]cd"},
        {"hyperlink with \\l anchor and quotes",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"doc.htm\" \\\\l \"sec 2\" \\\\o \"tip\"}{\\fldrslt a}}}",
         "a[link=doc.htm#sec 2]"},
        {"hyperlink with only an anchor",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \\\\l \"top\"}{\\fldrslt a}}}", "a[link=#top]"},
        {"hyperlink without quotes", "{\\rtf1{\\field{\\*\\fldinst {HYPERLINK http://y }}{\\fldrslt a}}}",
         "a[link=http://y]"},
        {"semicolon escaped in a font name", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 A\\'3bB;}}\\f1 x}",
         "x[A;B]"},
        {"invalid hex digits", "{\\rtf1 a\\'zzb\\'4}", "azzb"},
        {"bin beyond the input", "{\\rtf1 a{\\pict\\pngblip\\bin999999 xyz", "a"},
    };
    // Every row is checked twice and must give the same described document both times.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtftest::describeRtf(c.rtf), c.expected);
        // The byte-by-byte read is compared with the same expected string, not with the whole
        // read. A row where both reads go wrong in the same way therefore still fails.
        EXPECT_EQ(rtftest::describe(readByteByByte(c.rtf)), c.expected);
    }
}

// Rough heap use of a document: what its containers and strings hold.
std::size_t documentBytes(const rtf::Document& doc) {
    // Capacities are counted rather than sizes, so memory reserved but not yet used counts against
    // the bound as well.
    std::size_t n = sizeof doc + doc.paragraphs.capacity() * sizeof(rtf::Paragraph);
    for (const rtf::Paragraph& p : doc.paragraphs) {
        n += p.format.tabs.capacity() * sizeof(rtf::TabStop) + p.runs.capacity() * sizeof(rtf::Run);
        for (const rtf::Run& r : p.runs)
            n += r.text.capacity() + r.format.face.capacity() + r.format.linkTarget.capacity();
    }
    for (const rtf::EmbeddedObject& o : doc.objects)
        n += sizeof o + o.data.capacity() + o.picture.bytes.capacity() + o.objectClass.capacity();
    return n;
}

// Appends whole pieces until the result reaches at least the given number of bytes, so it may
// overshoot by less than one piece. For example, "\par" with 10 bytes gives 12. Reserving one
// extra piece lets the last append fit without reallocating. Zero bytes gives an empty string.
std::string repeat(std::string_view piece, std::size_t bytes) {
    std::string out;
    // The extra piece in the reservation covers the final append, which may start just below the
    // target size.
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

TEST(RtfReaderHardening, DocumentSizeIsBoundedByTheInput) {
    // 256 << 10 is 262144 bytes, the size every hostile row is built up to.
    constexpr std::size_t kInput = 256 << 10;
    const std::string longFace = "{\\fonttbl{\\f0 " + std::string(100000, 'F') + ";}}";
    const std::string longLink =
        "{\\field{\\*\\fldinst HYPERLINK \"" + std::string(200000, 'u') + "\"}{\\fldrslt ";
    std::string tabs;
    // A full tab list of 40 stops at 100, 200, and so on up to 4000 twips, used by the "full tab
    // list then marks" row.
    for (int i = 1; i <= 40; ++i)
        tabs += "\\tx" + std::to_string(i * 100);
    std::string fontTable = "{\\fonttbl";
    // Adds one font entry at a time until the table itself reaches kInput bytes.
    for (int i = 0; fontTable.size() < kInput; ++i)
        fontTable += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
    struct Hostile {
        const char* name;
        std::string rtf;
    };
    // Each row repeats one construct up to kInput bytes so that any copy made per paragraph, run
    // or group grows with the input.
    const std::vector<Hostile> inputs = {
        {"open braces", "{\\rtf1 " + repeat("{", kInput)},
        {"paragraph marks", "{\\rtf1 " + repeat("\\par", kInput)},
        {"escaped line ends", "{\\rtf1 " + repeat("\\\n", kInput)},
        {"tab stops", "{\\rtf1 " + repeat("\\tx1", kInput)},
        {"full tab list then marks", "{\\rtf1 " + tabs + repeat("\\\n", kInput)},
        {"font table", "{\\rtf1 " + fontTable + "}x"},
        {"format changes with a long face", "{\\rtf1 " + longFace + repeat("\\b x\\b0 x", kInput)},
        {"format changes inside a long link", "{\\rtf1 " + longLink + repeat("\\b x\\b0 x", kInput)},
        {"fields", "{\\rtf1 " + repeat("{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt a}}", kInput)},
        {"cells", "{\\rtf1 " + repeat("\\cell", kInput) + "x"},
    };
    for (const Hostile& h : inputs) {
        SCOPED_TRACE(h.name);
        // The bound is taken against each row's full input, including its prefix, not against
        // kInput alone.
        const rtf::Document doc = rtf::readRtf(h.rtf);
        // The worst rows (a full tab list copied into every two-byte paragraph, two-kilobyte link
        // addresses copied into every four-byte run) come to about 300 times the input.
        EXPECT_LE(documentBytes(doc), 400 * h.rtf.size());
    }
}

} // namespace
