/*
 * Builds a deterministic, word-processor-like RTF string of a requested size for the benchmarks. A
 * Generator appends a fixed header, then random paragraphs until the output is within two bytes of
 * the target, then the closing brace. Every choice comes from one Lcg seeded by the caller, so the
 * same size and seed give the same bytes. Each paragraph picks a list, alignment and indent mix,
 * then a series of text runs drawn from the word, accent, Cyrillic, Unicode and punctuation
 * tables, and control() and text() break lines past column 200.
 */
#include "bench/rtf_generator.h"

#include <cstdint>
#include <string_view>

namespace benchsupport {
namespace {

// A 64-bit LCG (Knuth's MMIX constants): the same seed gives the same document on every platform,
// which the standard distributions do not promise.
class Lcg {
public:
    // XOR-ing the seed into a fixed start and stepping once before any value is handed out means
    // seed 0 does not start the state at 0.
    explicit Lcg(unsigned seed) : m_state(0x853C49E6748FEA9BULL ^ seed) { next(); }
    std::uint32_t next() {
        // The result keeps the top bits of the state and drops the low 33, so values lie below
        // 2^31.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(m_state >> 33);
    }
    // 0 <= result < n
    std::uint32_t below(std::uint32_t n) { return n ? next() % n : 0; }
    // True when below(100) falls in 0..percent-1, so chance(30) succeeds on 30 of the 100
    // outcomes, chance(0) never does and chance(100) always does.
    bool chance(std::uint32_t percent) { return below(100) < percent; }

private:
    std::uint64_t m_state;
};

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
    "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}"
    "{\\f3\\froman\\fprq2\\fcharset204 Times New Roman CYR;}"
    "{\\f4\\fswiss\\fprq2\\fcharset0 Calibri;}"
    "{\\f5\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
    "\\red0\\green0\\blue255;\\red255\\green255\\blue0;\\red128\\green0\\blue128;"
    "\\red0\\green128\\blue128;\\red192\\green192\\blue192;}\r\n"
    "{\\stylesheet{ Normal;}{\\s1\\sb240\\sa60\\keepn\\b\\f1\\fs32 heading 1;}"
    "{\\*\\cs10\\additive Default Paragraph Font;}}\r\n"
    "{\\*\\generator Bench Writer 1.0;}"
    "{\\info{\\title A generated document}{\\author Benchmark}"
    "{\\creatim\\yr2024\\mo5\\dy17\\hr9\\min30}{\\doccomm made for timing}}\r\n"
    "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440"
    "\\viewkind4\\uc1\r\n";

constexpr std::string_view kWords[] = {
    "the",  "document", "format", "reader", "writer", "paragraph", "quick",   "brown",  "fox",       "jumps",
    "over", "lazy",     "dog",    "engine", "margin", "table",     "program", "window", "selection", "caret",
    "font", "colour",   "size",   "text",   "a",      "of",        "and",     "to",     "in",        "is",
    "for",  "with",     "record", "report", "value",  "number",    "2024",    "42",     "item",      "order",
};

// Accented letters as Windows-1252 bytes (café, naïve, Größe...).
constexpr std::string_view kAccented[] = {
    "caf\\'e9",  "na\\'efve",      "Gr\\'f6\\'dfe", "fa\\'e7ade",
    "se\\'f1or", "\\'e0 la carte", "co\\'f6perate", "r\\'e9sum\\'e9",
};

// Cyrillic in the charset-204 font, once as code-page bytes and once as \u with fallbacks.
constexpr std::string_view kCyrillicBytes[] = {"\\'ef\\'f0\\'e8\\'e2\\'e5\\'f2", "\\'ec\\'e8\\'f0",
                                               "\\'e4\\'ee\\'ea\\'f3\\'ec\\'e5\\'ed\\'f2"};
constexpr std::string_view kUnicode[] = {
    "\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?", // Привет
    "\\u26085?\\u26412?\\u35486?",                      // 日本語
    "\\u20013?\\u25991?",                               // 中文
    "\\u-10179?\\u-8694?",                              // an emoji as a surrogate pair
    "\\u8364?",                                         // euro sign
    "\\u945?\\u946?\\u947?",                            // greek
};
constexpr std::string_view kPunctuation[] = {"\\emdash ",    "\\endash ",    "\\lquote ", "\\rquote ",
                                             "\\ldblquote ", "\\rdblquote ", "\\bullet "};

class Generator {
public:
    Generator(std::size_t target, unsigned seed) : m_target(target), m_rng(seed) {
        // The slack leaves room for the last paragraph, which run() lets go past the target.
        m_out.reserve(target + 4096);
    }

    std::string run() {
        m_out += kHeader;
        m_column = 0;
        // The size is tested before each paragraph, so the loop stops at the first size of at
        // least target-2, and the 3-byte "}\r\n" lifts the result above the target. Example:
        // target 10000 and size 9999 stops the loop and gives 10002 bytes. A target below the
        // header's size gets no paragraph at all.
        while (m_out.size() + 2 < m_target)
            paragraph();
        m_out += "}\r\n";
        return std::move(m_out);
    }

private:
    // Real writers break their lines every couple of hundred characters, before a control word or
    // after a space, where a line end changes nothing.
    void control(std::string_view word) {
        // The break comes before the word, and append() never breaks, so a parameter appended
        // after a control word stays on the same line.
        if (m_column > 200) {
            m_out += "\r\n";
            m_column = 0;
        }
        append(word);
    }
    void append(std::string_view s) {
        m_out += s;
        m_column += s.size();
    }
    void text(std::string_view s) {
        append(s);
        // A break comes only after a trailing space, so words stay whole.
        if (m_column > 200 && !s.empty() && s.back() == ' ') {
            m_out += "\r\n";
            m_column = 0;
        }
    }

    void paragraph() {
        control("\\pard");
        // kind 0–11 (12%) starts a bullet item, 12–21 (10%) a numbered item, and the rest a plain
        // paragraph.
        const std::uint32_t kind = m_rng.below(100);
        if (kind < 12) {
            bullet();
        } else if (kind < 22) {
            numbered();
        } else {
            m_numbered = 0;
            if (m_rng.chance(30)) {
                static constexpr std::string_view kAlign[] = {"\\qc", "\\qr", "\\qj"};
                control(kAlign[m_rng.below(3)]);
            }
            if (m_rng.chance(25)) control(m_rng.chance(50) ? "\\li720" : "\\fi360\\li360\\ri360");
            if (m_rng.chance(20)) control("\\tx1440\\tqc\\tx4320\\tqr\\tldot\\tx8640");
        }
        control(m_rng.chance(50) ? "\\sa200\\sl276\\slmult1" : "\\sb120\\sa120");
        control("\\plain\\f");
        // Only fonts 0–2 are used for body text, and sizes come out as 20, 22, 24, 26 or 28.
        append(std::to_string(m_rng.below(3)));
        control("\\fs");
        append(std::to_string(20 + 2 * m_rng.below(5)));
        // The space ends the \fs number; it is added directly, so m_column is bumped by hand.
        m_out += ' ';
        ++m_column;
        const std::uint32_t runs = 3 + m_rng.below(10);
        for (std::uint32_t i = 0; i < runs; ++i)
            runOfText();
        control("\\par\r\n");
        m_column = 0;
    }

    void bullet() {
        m_numbered = 0;
        control("{\\pntext\\f5\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf5\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720");
    }

    void numbered() {
        // Three numbered paragraphs in a row write 1., 2. and 3.; a bullet or plain paragraph
        // resets the count, so the next list starts again at 1.
        ++m_numbered;
        control("{\\pntext\\f0 ");
        append(std::to_string(m_numbered));
        append(".\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720");
    }

    void words(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            text(kWords[m_rng.below(std::size(kWords))]);
            text(" ");
        }
    }

    void runOfText() {
        const std::uint32_t what = m_rng.below(100);
        if (what < 35) {
            words(2 + m_rng.below(8));
        } else if (what < 45) {
            // A formatted run as a group, the way many writers scope a change.
            static constexpr std::string_view kOn[] = {"{\\b ",    "{\\i ",    "{\\ul ",
                                                       "{\\b\\i ", "{\\uldb ", "{\\strike "};
            control(kOn[m_rng.below(std::size(kOn))]);
            words(1 + m_rng.below(4));
            control("}");
        } else if (what < 55) {
            // The same as toggles, the way the classic engines write it.
            static constexpr std::string_view kOn[] = {"\\b ", "\\i ", "\\ul "};
            static constexpr std::string_view kOff[] = {"\\b0 ", "\\i0 ", "\\ulnone "};
            const std::uint32_t k = m_rng.below(3);
            control(kOn[k]);
            words(1 + m_rng.below(4));
            control(kOff[k]);
        } else if (what < 63) {
            control("\\cf");
            // Indexes 1–8 match the header's eight colours.
            append(std::to_string(1 + m_rng.below(8)));
            append(" ");
            words(1 + m_rng.below(4));
            control("\\cf0 ");
        } else if (what < 67) {
            control("\\highlight");
            append(std::to_string(5 + m_rng.below(4)));
            append(" ");
            words(1 + m_rng.below(3));
            control("\\highlight0 ");
        } else if (what < 72) {
            control("{\\fs");
            append(std::to_string(16 + 2 * m_rng.below(12)));
            append(" ");
            words(1 + m_rng.below(3));
            control("}");
        } else if (what < 78) {
            text(kAccented[m_rng.below(std::size(kAccented))]);
            text(" ");
        } else if (what < 82) {
            // f3 is the header's charset-204 font, so the \'xx bytes are read in that code page;
            // the group restores the font afterwards.
            control("{\\f3\\lang1049 ");
            append(kCyrillicBytes[m_rng.below(std::size(kCyrillicBytes))]);
            append("}");
            text(" ");
        } else if (what < 88) {
            control(kUnicode[m_rng.below(std::size(kUnicode))]);
            text(" ");
        } else if (what < 93) {
            control(kPunctuation[m_rng.below(std::size(kPunctuation))]);
        } else if (what < 96) {
            control("\\tab ");
        } else {
            control("\\line ");
        }
    }

    std::size_t m_target;
    Lcg m_rng;
    std::string m_out;
    std::size_t m_column = 0;
    int m_numbered = 0;
};

} // namespace

// The same approxBytes and seed always give the same string.
std::string makeWordProcessorRtf(std::size_t approxBytes, unsigned seed) {
    return Generator(approxBytes, seed).run();
}

} // namespace benchsupport
