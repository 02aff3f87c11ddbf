#include "richedit/rtf/rtf_writer.h"

#include "richedit/rtf/rtf_codepage.h"
#include "richedit/rtf/rtf_list_table.h"

#include "base/utf8.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iconv.h>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace rtf {
namespace {

constexpr char kHexLower[] = "0123456789abcdef";
constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr std::size_t kHexLineChars = 128;
constexpr std::uint8_t kSymbolCharset = 2;

// Printable ASCII that goes out as itself: everything from space to '~' except \ { }.
constexpr std::array<bool, 256> makePlainTable() {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[c] = true;
    t['\\'] = t['{'] = t['}'] = false;
    return t;
}
constexpr std::array<bool, 256> kPlain = makePlainTable();

// After a control word these would be read as part of it (letters, digits, '-') or swallowed as its
// delimiter (a space), so a space must separate them.
inline bool needsDelimiter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
}

// How one character goes out in one code page; looked up once per (code page, character).
//
// Many readers ignore \ansicpg and \fcharset and take every \'xx as Windows-1252. A character whose
// bytes they would read as another one goes out as \uN, so that any reader that knows \uN reads it
// right; its bytes in the font's code page follow as the fallback for readers that know code pages
// but not \uN. Windows-1252 text (in a font read as Windows-1252) keeps the compact \'xx alone.
struct Encoded {
    bool unicode = false;    // write \uN first
    std::uint8_t length = 0; // bytes to write as \'xx (alone, or as the \uN fallback: then at most 1)
    std::uint8_t bytes[2] = {};
    char fallback = '?'; // the \uN fallback when there is no byte
};

// The plain-ASCII look-alike a reader without Unicode shows instead of a \uN character ("a" for
// U+0101), from iconv's transliteration; '?' when there is none.
class Transliterator {
public:
    explicit Transliterator(std::uint32_t codePage) : m_codePage(codePage) {}
    ~Transliterator() {
        if (m_cd != kNoConverter) iconv_close(m_cd);
    }
    Transliterator(const Transliterator&) = delete;
    Transliterator& operator=(const Transliterator&) = delete;

    char fallback(char32_t ch) {
        if (!m_opened) {
            m_opened = true;
            const std::string name = "CP" + std::to_string(m_codePage) + "//TRANSLIT";
            m_cd = iconv_open(name.c_str(), "UTF-32LE");
        }
        if (m_cd == kNoConverter) return '?';
        char in[4] = {char(ch & 0xFF), char((ch >> 8) & 0xFF), char((ch >> 16) & 0xFF), char(ch >> 24)};
        char out[8];
        char* inPtr = in;
        std::size_t inLeft = sizeof in;
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        const bool ok = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && inLeft == 0;
        const std::size_t length = sizeof out - outLeft;
        // Only one printable ASCII byte can stand in for the single skipped character.
        if (!ok || length != 1 || !kPlain[static_cast<unsigned char>(out[0])]) return '?';
        return out[0];
    }

private:
    static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
    std::uint32_t m_codePage;
    bool m_opened = false;
    iconv_t m_cd = kNoConverter;
};

// One code page's cache. Fonts of the same code page share it.
class CodePageCache {
public:
    CodePageCache(std::uint32_t codePage, bool symbol)
        : m_codePage(codePage), m_symbol(symbol), m_transliterator(codePage) {}
    std::uint32_t codePage() const { return m_codePage; }
    bool symbol() const { return m_symbol; }

    const Encoded& lookup(char32_t ch) {
        auto it = m_cache.find(ch);
        if (it != m_cache.end()) return it->second;
        return m_cache.emplace(ch, encode(ch)).first->second;
    }

private:
    Encoded encode(char32_t ch) {
        Encoded e;
        // What a reader that knows no code page but Windows-1252 makes of the character's byte.
        std::string ansi;
        const bool plainAnsi = encodeChar(1252, ch, ansi) && ansi.size() == 1;
        if (m_symbol) {
            // Symbol fonts are read as Windows-1252 here too. Their glyphs also live at U+F020..U+F0FF,
            // whose low byte is the font's own code: the fallback for readers without \uN.
            if (plainAnsi) {
                e.length = 1;
                e.bytes[0] = static_cast<std::uint8_t>(ansi[0]);
            } else {
                e.unicode = true;
                if (ch >= 0xF020 && ch <= 0xF0FF) {
                    e.length = 1;
                    e.bytes[0] = static_cast<std::uint8_t>(ch & 0xFF);
                }
            }
            return e;
        }
        std::string bytes;
        if (encodeChar(m_codePage, ch, bytes) && (bytes.size() == 1 || bytes.size() == 2)) {
            e.length = static_cast<std::uint8_t>(bytes.size());
            e.bytes[0] = static_cast<std::uint8_t>(bytes[0]);
            e.bytes[1] = bytes.size() == 2 ? static_cast<std::uint8_t>(bytes[1]) : 0;
            if (plainAnsi && bytes == ansi) return e;
            e.unicode = true;
            if (e.length == 1) return e;
            e.length = 0; // \uc1 skips one byte only: two would leave a stray half behind
        } else {
            e.unicode = true;
        }
        if (ch < 0x10000) e.fallback = m_transliterator.fallback(ch);
        return e;
    }

    std::uint32_t m_codePage;
    bool m_symbol;
    Transliterator m_transliterator;
    std::unordered_map<char32_t, Encoded> m_cache;
};

struct FontEntry {
    std::string face;
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
    int codePage = 0; // index into Writer::m_codePages
};

// What a reader believes the character format is at the current point of the output.
struct CharState {
    int font = -1; // -1: nothing written yet, so the first run always names font and size
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    bool hidden = false;
    bool caps = false;
    bool smallCaps = false;
    bool protect = false;
    VerticalPosition vertical = VerticalPosition::Baseline;
    int offsetHalfPoints = 0;
    int textColor = 0; // colour-table index, 0 = automatic
    int backColor = 0;
    int lang = 0;
};

const char* familyWord(std::uint8_t pitchAndFamily) {
    switch (pitchAndFamily >> 4) {
    case 1:
        return "\\froman";
    case 2:
        return "\\fswiss";
    case 3:
        return "\\fmodern";
    case 4:
        return "\\fscript";
    case 5:
        return "\\fdecor";
    default:
        return "\\fnil";
    }
}

const char* underlineWord(Underline u) {
    switch (u) {
    case Underline::None:
        return "\\ulnone";
    case Underline::Single:
        return "\\ul";
    case Underline::Words:
        return "\\ulw";
    case Underline::Double:
        return "\\uldb";
    case Underline::Dotted:
        return "\\uld";
    case Underline::Dash:
        return "\\uldash";
    case Underline::DashDot:
        return "\\uldashd";
    case Underline::DashDotDot:
        return "\\uldashdd";
    case Underline::Wave:
        return "\\ulwave";
    case Underline::Thick:
        return "\\ulth";
    }
    return "\\ul";
}

const char* leaderWord(TabLeader l) {
    switch (l) {
    case TabLeader::Dots:
        return "\\tldot";
    case TabLeader::Dashes:
        return "\\tlhyph";
    case TabLeader::Underline:
        return "\\tlul";
    case TabLeader::Thick:
        return "\\tlth";
    case TabLeader::Equals:
        return "\\tleq";
    case TabLeader::None:
        break;
    }
    return nullptr;
}

// A picture's blip tag must be a plain control word, or the output would not parse.
bool isControlWord(std::string_view w) {
    if (w.empty() || w.size() > 32) return false;
    std::size_t i = 0;
    while (i < w.size() && ((w[i] >= 'a' && w[i] <= 'z') || (w[i] >= 'A' && w[i] <= 'Z')))
        ++i;
    if (i == 0) return false;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9')
        ++i;
    return i == w.size();
}

int halfPointsOf(std::int32_t twips) {
    const int hp = int((std::int64_t(twips) + 5) / 10);
    return hp < 1 ? 1 : hp;
}

// A paragraph's properties as the output states them. A \page before it is not one of them, and
// what is not written (the numbering details of an unnumbered paragraph, the kind of a spacing of
// zero) does not come back when read: paragraphs that differ only there share one \pard, so that a
// second save gives the bytes of the first.
ParaFormat writtenLayout(const ParaFormat& pf) {
    ParaFormat w = pf;
    const ParaFormat defaults;
    w.afterPageBreak = false;
    if (w.numbering == Numbering::None) {
        w.numberingStyle = defaults.numberingStyle;
        w.numberingStart = defaults.numberingStart;
        w.numberingTab = defaults.numberingTab;
        w.bulletChar = defaults.bulletChar;
        w.listId = defaults.listId;
        w.listLevel = defaults.listLevel;
        w.levelText.clear();
    }
    if (w.lineSpacing == 0) w.lineSpacingMultiple = false;
    return w;
}

bool isBulletSymbol(std::uint32_t ch) {
    return ch == 0x2022 || (ch >= 0xF020 && ch <= 0xF0FF);
}

// A whole model as one piece.
class ModelSource : public WriterSource {
public:
    explicit ModelSource(const Document& document) : m_document(document) {}
    DocumentInfo facts() override {
        return DocumentInfo{m_document.codePage, m_document.defaultLanguage, m_document.defaultTabTwips,
                            m_document.defaultFormat};
    }
    void scanFormats(const std::function<void(const CharFormat&)>& run,
                     const std::function<void(const ParaFormat&)>& paragraph) override {
        for (const Paragraph& p : m_document.paragraphs) {
            paragraph(p.format);
            for (const Run& r : p.runs)
                run(r.format);
        }
    }
    void scanRows(const std::function<void(const TableRow&)>& row) override {
        const TableRow* previous = nullptr;
        for (const Paragraph& p : m_document.paragraphs)
            if (p.row && p.row.get() != previous) row(*(previous = p.row.get()));
    }
    const Document* nextPiece() override {
        if (m_given) return nullptr;
        m_given = true;
        return &m_document;
    }

private:
    const Document& m_document;
    bool m_given = false;
};

// The output grows to about this much before it goes to the caller's sink.
constexpr std::size_t kPieceBytes = 64 * 1024;

class Writer {
public:
    // With a sink, the output goes there in pieces as it is made (out is the buffer between); the
    // sink returns false to stop the writing.
    Writer(std::string& out, WriterSource& source, const WriteOptions& options,
           const std::function<bool(std::string_view)>* sink = nullptr)
        : m_out(out), m_source(source), m_options(options), m_sink(sink) {}

    bool failed() const { return m_failed; }

    void write() {
        m_facts = m_source.facts();
        collectTables();
        writeHeader();
        writeBody();
    }

private:
    // ---- tables --------------------------------------------------------------------------------

    int codePageIndex(std::uint8_t charset) {
        const bool symbol = charset == kSymbolCharset;
        std::uint32_t cp = symbol ? kSymbolCodePage : charsetToCodePage(charset, m_docCodePage);
        if (cp == 0) cp = m_docCodePage;
        for (std::size_t i = 0; i < m_codePages.size(); ++i)
            if (m_codePages[i]->codePage() == cp && m_codePages[i]->symbol() == symbol) return int(i);
        m_codePages.push_back(std::make_unique<CodePageCache>(cp, symbol));
        return int(m_codePages.size() - 1);
    }

    // Hashed lookups: a hostile document may use a distinct font or colour in every run.
    int fontIndex(const std::string& face, std::uint8_t charset, std::uint8_t pitchAndFamily, bool add) {
        std::string key = face;
        key += '\0';
        key += char(charset);
        key += char(pitchAndFamily);
        if (auto it = m_fontIndex.find(key); it != m_fontIndex.end()) return it->second;
        if (!add) return 0;
        m_fonts.push_back(FontEntry{face, charset, pitchAndFamily, codePageIndex(charset)});
        const int index = int(m_fonts.size() - 1);
        m_fontIndex.emplace(std::move(key), index);
        return index;
    }

    // Runs mostly repeat the previous run's font; remembering the last answer skips the search.
    int fontOf(const CharFormat& f, bool add = false) {
        if (m_lastFont >= 0 && m_lastFontFace == f.face && m_lastFontCharset == f.charset &&
            m_lastFontPitch == f.pitchAndFamily)
            return m_lastFont;
        m_lastFont = fontIndex(f.face, f.charset, f.pitchAndFamily, add);
        m_lastFontFace = f.face;
        m_lastFontCharset = f.charset;
        m_lastFontPitch = f.pitchAndFamily;
        return m_lastFont;
    }

    int colorIndex(ColorRef c, bool add = false) {
        c &= 0xFFFFFF;
        if (auto it = m_colorIndex.find(c); it != m_colorIndex.end()) return it->second;
        if (!add) return 0;
        m_colors.push_back(c);
        m_colorIndex.emplace(c, int(m_colors.size()));
        return int(m_colors.size());
    }

    CodePageCache& codePageOfFont(std::size_t font) {
        return *m_codePages[std::size_t(m_fonts[font].codePage)];
    }
    CodePageCache& codePageOfFont(int font) { return codePageOfFont(std::size_t(font)); }

    const Picture* pictureOfRun(const Run& run) const {
        if (!m_piece || run.object < 0 || std::size_t(run.object) >= m_piece->objects.size()) return nullptr;
        const Picture& p = m_piece->objects[std::size_t(run.object)].picture;
        return p.kind == PictureKind::None && p.bytes.empty() ? nullptr : &p;
    }

    void collectTables() {
        m_docCodePage = m_facts.codePage ? m_facts.codePage : 1252;
        const CharFormat* previous = nullptr;
        bool bullets = false;
        bool anyRun = false;
        m_source.scanFormats(
            [&](const CharFormat& f) {
                anyRun = true;
                if (previous == &f) return;
                previous = &f;
                fontOf(f, true);
                if (!f.autoTextColor) colorIndex(f.textColor, true);
                if (!f.autoBackColor) colorIndex(f.backColor, true);
            },
            [&](const ParaFormat& pf) {
                if (pf.numbering == Numbering::Bullet && isBulletSymbol(pf.bulletChar)) bullets = true;
                m_scanPlan.add(pf);
            });
        if (!anyRun) {
            const CharFormat& f = m_facts.defaultFormat;
            fontOf(f, true);
            if (!f.autoTextColor) colorIndex(f.textColor, true);
            if (!f.autoBackColor) colorIndex(f.backColor, true);
        }
        m_source.scanRows([&](const TableRow& row) {
            for (const TableCell& cell : row.cells)
                if (cell.shaded) colorIndex(cell.shading, true);
        });
        m_writeDefaultFormat = !anyRun;
        m_listNumbers = m_scanPlan.numbers();
        if (bullets) m_symbolFont = fontIndex("Symbol", kSymbolCharset, 0, true);
        if (m_sink) m_out.reserve(kPieceBytes + kPieceBytes / 4);
    }

    // Hands the output made so far to the sink once there is enough of it; false when the sink
    // wants no more.
    bool deliver(bool force) {
        if (!m_sink || m_failed) return !m_failed;
        if (!force && m_out.size() < kPieceBytes) return true;
        if (!m_out.empty() && !(*m_sink)(m_out)) m_failed = true;
        m_out.clear();
        return !m_failed;
    }

    // ---- primitives ----------------------------------------------------------------------------

    void word(const char* w) {
        m_out += w;
        m_delimiter = true;
    }
    void word(const char* w, long long n) {
        m_out += w;
        appendNumber(n);
        m_delimiter = true;
    }
    void appendNumber(long long n) {
        char buf[24];
        char* e = buf + sizeof buf;
        char* p = e;
        const bool negative = n < 0;
        unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(n) : n;
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (negative) *--p = '-';
        m_out.append(p, std::size_t(e - p));
    }
    // Raw RTF syntax that ends any control word by itself (braces, control symbols, line ends).
    void raw(std::string_view s) {
        m_out += s;
        m_delimiter = false;
    }
    void hexByte(std::uint8_t b, const char* digits) {
        const char s[4] = {'\\', '\'', digits[b >> 4], digits[b & 15]};
        m_out.append(s, 4);
        m_delimiter = false;
    }
    void literal(char c) {
        if (m_delimiter && needsDelimiter(c)) m_out += ' ';
        m_out += c;
        m_delimiter = false;
    }
    void unicode(char32_t ch, const Encoded& e) {
        auto unit = [&](std::uint32_t u) {
            word("\\u", static_cast<std::int16_t>(static_cast<std::uint16_t>(u)));
            if (e.length == 1)
                hexByte(e.bytes[0], kHexLower);
            else
                literal(e.fallback);
        };
        if (ch >= 0x10000) {
            unit(0xD800 + ((ch - 0x10000) >> 10));
            unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            unit(ch);
        }
    }

    // ---- header --------------------------------------------------------------------------------

    void writeHeader() {
        raw("{");
        word("\\rtf1\\ansi\\ansicpg", m_docCodePage);
        word("\\deff0\\deflang", m_facts.defaultLanguage);
        raw("{");
        word("\\fonttbl");
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            const FontEntry& f = m_fonts[i];
            raw("{");
            word("\\f", (long long)i);
            word(familyWord(f.pitchAndFamily));
            if (f.pitchAndFamily & 3) word("\\fprq", f.pitchAndFamily & 3);
            word("\\fcharset", f.charset);
            writeFontName(f.face, *m_codePages[std::size_t(f.codePage)]);
            raw(";}");
        }
        raw("}\r\n");
        if (!m_colors.empty()) {
            raw("{\\colortbl ;");
            for (ColorRef c : m_colors) {
                word("\\red", c & 0xFF);
                word("\\green", (c >> 8) & 0xFF);
                word("\\blue", (c >> 16) & 0xFF);
                raw(";");
            }
            raw("}\r\n");
        }
        writeListTables();
        if (m_facts.defaultTabTwips != 720 && m_facts.defaultTabTwips > 0)
            word("\\deftab", m_facts.defaultTabTwips);
        word("\\viewkind4\\uc1");
    }

    // The lists of the list table, one per written list of the plan, each with its override (\ls).
    void writeListTables() {
        const std::vector<PlannedList>& lists = m_scanPlan.lists();
        if (lists.empty()) return;
        raw("{");
        word("\\*");
        word("\\listtable");
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const PlannedList& list = lists[i];
            // A run of paragraphs numbered on their own is a simple list: one level, and read back
            // as paragraphs numbered on their own.
            const bool simple = list.listId == 0;
            raw("\r\n{");
            word("\\list");
            if (simple) word("\\listsimple1");
            const std::size_t levels = simple ? 1 : list.levels.size();
            for (std::size_t level = 0; level < levels; ++level)
                writeListLevel(list.levels[level], int(level));
            word("\\listid", listNumber(int(i + 1)));
            raw("}");
        }
        raw("}\r\n{");
        word("\\*");
        word("\\listoverridetable");
        for (std::size_t i = 0; i < lists.size(); ++i) {
            raw("{");
            word("\\listoverride\\listid", listNumber(int(i + 1)));
            word("\\ls", listNumber(int(i + 1)));
            raw("}");
        }
        raw("}\r\n");
    }

    // Both plans meet the same paragraphs, so the body's lists are the table's.
    std::int32_t listNumber(int list) const {
        return list >= 1 && std::size_t(list) <= m_listNumbers.size() ? m_listNumbers[std::size_t(list - 1)]
                                                                      : list;
    }

    void writeListLevel(const ListLevelFormat& given, int level) {
        ListLevelFormat f = given;
        if (!f.used) f.leftIndent = 720 * (level + 1); // a level no paragraph uses: "1." one step in
        const std::int32_t nfc = nfcOf(f.numbering);
        raw("{");
        // Left-aligned labels followed by a tab, as readers assume when nothing is said.
        word("\\listlevel\\levelnfc", nfc);
        word("\\levelstartat", f.start);
        raw("{");
        word("\\leveltext");
        bool symbol = false;
        if (f.numbering == Numbering::Bullet) {
            symbol = isBulletSymbol(f.bulletChar) && m_symbolFont >= 0;
            hexByte(1, kHexLower);
            if (symbol)
                hexByte(f.bulletChar == 0x2022 ? 0xB7 : std::uint8_t(f.bulletChar & 0xFF), kHexLower);
            else
                writeChar(f.bulletChar, codePageOfFont(std::size_t(0)));
            raw(";}{");
            word("\\levelnumbers");
            raw(";}");
        } else if (!f.levelText.empty()) {
            writeLevelText(f.levelText);
        } else if (f.style == NumberingStyle::NoNumber) {
            hexByte(0, kHexLower);
            raw(";}{");
            word("\\levelnumbers");
            raw(";}");
        } else {
            const std::string_view prefix = numberPrefix(f.style);
            const std::string_view suffix = numberSuffix(f.style);
            hexByte(std::uint8_t(prefix.size() + 1 + suffix.size()), kHexLower);
            for (char c : prefix)
                literal(c);
            hexByte(std::uint8_t(level), kHexLower);
            for (char c : suffix)
                literal(c);
            raw(";}{");
            word("\\levelnumbers");
            hexByte(std::uint8_t(prefix.size() + 1), kHexLower);
            raw(";}");
        }
        if (symbol) word("\\f", m_symbolFont);
        word("\\fi", f.firstIndent);
        word("\\li", f.leftIndent);
        raw("}");
    }

    // A level text of its own: its length in characters, the characters with the placeholders as
    // \'00 to \'08, and where the placeholders stand.
    void writeLevelText(std::string_view text) {
        std::u32string chars = base::toU32(text);
        if (chars.size() > 255) chars.resize(255);
        hexByte(std::uint8_t(chars.size()), kHexLower);
        for (char32_t ch : chars) {
            if (ch <= char32_t(kMaxListLevel))
                hexByte(std::uint8_t(ch), kHexLower);
            else
                writeChar(ch, codePageOfFont(std::size_t(0)));
        }
        raw(";}{");
        word("\\levelnumbers");
        for (std::uint8_t position : levelNumberPositions(chars))
            hexByte(position, kHexLower);
        raw(";}");
    }

    // ---- body ----------------------------------------------------------------------------------

    void writeBody() {
        while (const Document* piece = m_source.nextPiece()) {
            m_piece = piece;
            for (const Paragraph& para : piece->paragraphs) {
                writeParagraph(para);
                if (!deliver(false)) return;
            }
        }
        m_piece = nullptr;
        raw("}\r\n");
        deliver(true);
    }

    void writeParagraph(const Paragraph& para) {
        const ParaFormat& pf = para.format;
        const ListPlan::Place place = m_bodyPlan.add(pf);
        const int textFont = para.runs.empty() ? std::max(m_state.font, 0) : fontOf(para.runs.front().format);
        // A \page goes where a word processor writes it: after the previous paragraph's mark.
        if (pf.afterPageBreak) word("\\page");
        const bool inTable = bool(para.row);
        if (inTable && m_rowStarts) {
            appendRowDefinition(m_out, *para.row, [this](ColorRef c) { return colorIndex(c); });
            m_delimiter = true;
            m_rowCell = 0;
        }
        if (inTable && m_cellStarts) writeCoveredCells(*para.row);
        m_rowStarts = !inTable || para.end == ParagraphEnd::Row;
        m_cellStarts = !inTable || para.end != ParagraphEnd::Paragraph;
        ParaFormat layout = writtenLayout(pf);
        // A paragraph in another written list or level states its list anew, and a \pn reader's
        // count starts again there.
        const bool listChanged = place.list != m_writtenPlace.list || place.level != m_writtenPlace.level;
        if (!m_haveWrittenPara || !(m_writtenPara == layout) || listChanged || m_writtenInTable != inTable) {
            word("\\pard");
            if (inTable) word("\\intbl");
            m_writtenInTable = inTable;
            // The label after the paragraph's properties, as word processors write it: readers
            // that take a paragraph's list from what precedes its first text see it in the list.
            writeParagraphFormat(pf, textFont, place);
            writeNumberText(pf, place, textFont);
            m_writtenPara = std::move(layout);
            m_haveWrittenPara = true;
            m_writtenPlace = place;
        } else {
            writeNumberText(pf, place, textFont);
        }
        if (m_paragraphs++ == 0 && m_writeDefaultFormat) writeCharFormat(m_facts.defaultFormat);
        for (const Run& run : para.runs)
            writeRun(run);
        closeLink();
        if (para.end == ParagraphEnd::Paragraph) {
            word("\\par");
        } else {
            word("\\cell");
            ++m_rowCell;
            if (para.end == ParagraphEnd::Row) {
                writeCoveredCells(*para.row);
                word("\\row");
            }
        }
        raw("\r\n");
    }

    // The cells a merge covers have no paragraphs in the model but are cells of the row all the
    // same: each goes out empty where the definition has it, so that every reader counts the
    // row's cells alike.
    void writeCoveredCells(const TableRow& row) {
        if (m_rowCell >= row.cells.size() || !row.cells[m_rowCell].covered()) return;
        if (!m_haveWrittenPara || !m_writtenInTable) {
            word("\\pard");
            word("\\intbl");
            m_haveWrittenPara = false; // the next paragraph states its format again
            m_writtenInTable = true;
        }
        for (; m_rowCell < row.cells.size() && row.cells[m_rowCell].covered(); ++m_rowCell)
            word("\\cell");
    }

    void writeNumberText(const ParaFormat& pf, const ListPlan::Place& place, int textFont) {
        if (pf.numbering == Numbering::None) return;
        // The label for readers that know no lists. \pntext, not \listtext: readers of \pn skip
        // only this one (they number the paragraph themselves), and readers of the list table skip
        // both.
        raw("{");
        word("\\pntext");
        if (pf.numbering == Numbering::Bullet) {
            writeBullet(pf, textFont);
        } else {
            word("\\f", textFont);
            const std::vector<PlannedList>& lists = m_bodyPlan.lists();
            const std::string label = place.list >= 1 && std::size_t(place.list) <= lists.size()
                                          ? listLabel(pf, place, lists[std::size_t(place.list - 1)])
                                          : listLabel(pf, place.number);
            writeText(label, codePageOfFont(std::size_t(textFont)));
        }
        word("\\tab");
        raw("}");
    }

    // The bullet in the symbol font when it has one there, else the character in the text's font.
    void writeBullet(const ParaFormat& pf, int textFont) {
        if (isBulletSymbol(pf.bulletChar) && m_symbolFont >= 0) {
            word("\\f", m_symbolFont);
            hexByte(pf.bulletChar == 0x2022 ? 0xB7 : std::uint8_t(pf.bulletChar & 0xFF), kHexUpper);
        } else {
            word("\\f", textFont);
            writeChar(pf.bulletChar, codePageOfFont(std::size_t(textFont)));
        }
    }

    void writeParagraphFormat(const ParaFormat& pf, int textFont, const ListPlan::Place& place) {
        if (pf.numbering != Numbering::None) {
            // The older form, for readers that know \pn but no list table: the number this run of
            // paragraphs starts at, so that they count on from the right one.
            raw("{");
            word("\\*");
            word("\\pn");
            if (pf.numbering == Numbering::Bullet) {
                const bool symbol = isBulletSymbol(pf.bulletChar) && m_symbolFont >= 0;
                word("\\pnlvlblt\\pnf", symbol ? m_symbolFont : textFont);
                word("\\pnindent", pf.numberingTab);
                if (pf.numberingStart != 1) word("\\pnstart", pf.numberingStart);
                raw("{");
                word("\\pntxtb");
                if (symbol)
                    hexByte(pf.bulletChar == 0x2022 ? 0xB7 : std::uint8_t(pf.bulletChar & 0xFF), kHexUpper);
                else
                    writeChar(pf.bulletChar, codePageOfFont(std::size_t(textFont)));
                raw("}");
            } else {
                word("\\pnlvlbody\\pnf", textFont);
                word("\\pnindent", pf.numberingTab);
                word("\\pnstart", place.runStart);
                switch (pf.numbering) {
                case Numbering::LowerLetter:
                    word("\\pnlcltr");
                    break;
                case Numbering::UpperLetter:
                    word("\\pnucltr");
                    break;
                case Numbering::LowerRoman:
                    word("\\pnlcrm");
                    break;
                case Numbering::UpperRoman:
                    word("\\pnucrm");
                    break;
                default:
                    word("\\pndec");
                    break;
                }
                if (pf.numberingStyle == NumberingStyle::Parens) raw("{\\pntxtb(}");
                if (pf.numberingStyle == NumberingStyle::Paren || pf.numberingStyle == NumberingStyle::Parens)
                    raw("{\\pntxta)}");
                else if (pf.numberingStyle == NumberingStyle::Period)
                    raw("{\\pntxta.}");
            }
            raw("}");
            word("\\ls", listNumber(place.list));
            word("\\ilvl", place.level);
        }
        if (pf.rightToLeft) word("\\rtlpar");
        if (pf.pageBreakBefore) word("\\pagebb");
        switch (pf.alignment) {
        case Alignment::Right:
            word("\\qr");
            break;
        case Alignment::Center:
            word("\\qc");
            break;
        case Alignment::Justify:
            word("\\qj");
            break;
        case Alignment::Left:
            break;
        }
        // A list paragraph states both indents, 0 too: a reader takes those it leaves out from the
        // list's level.
        const bool listed = pf.numbering != Numbering::None;
        if (pf.firstIndent || listed) word("\\fi", pf.firstIndent);
        if (pf.leftIndent || listed) word("\\li", pf.leftIndent);
        if (pf.rightIndent) word("\\ri", pf.rightIndent);
        if (pf.spaceBefore) word("\\sb", pf.spaceBefore);
        if (pf.spaceAfter) word("\\sa", pf.spaceAfter);
        if (pf.lineSpacing) {
            word("\\sl", pf.lineSpacing);
            word("\\slmult", pf.lineSpacingMultiple ? 1 : 0);
        }
        const std::size_t tabs = std::min(pf.tabs.size(), kMaxTabStops);
        for (std::size_t t = 0; t < tabs; ++t) {
            const TabStop& tab = pf.tabs[t];
            if (const char* leader = leaderWord(tab.leader)) word(leader);
            switch (tab.alignment) {
            case TabAlignment::Center:
                word("\\tqc");
                break;
            case TabAlignment::Right:
                word("\\tqr");
                break;
            case TabAlignment::Decimal:
                word("\\tqdec");
                break;
            case TabAlignment::Left:
            case TabAlignment::Bar:
                break;
            }
            word(tab.alignment == TabAlignment::Bar ? "\\tb" : "\\tx", tab.positionTwips);
        }
    }

    void writeRun(const Run& run) {
        const CharFormat& f = run.format;
        if (f.link && !f.linkTarget.empty()) {
            if (!m_inLink || m_linkTarget != f.linkTarget) openLink(f.linkTarget);
        } else {
            closeLink();
        }
        if (!m_haveLastWritten || !(m_lastWritten == f)) {
            writeCharFormat(f);
            m_lastWritten = f;
            m_haveLastWritten = true;
        }
        if (run.object >= 0) {
            writeObjectRun(run);
            return;
        }
        const int font = fontOf(f);
        writeText(run.text, codePageOfFont(std::size_t(font)));
    }

    // A hyperlink is a field whose result holds the link's runs; formats set inside the field's
    // groups end with it, so the state before it comes back when it closes.
    void openLink(const std::string& target) {
        closeLink();
        raw("{");
        word("\\field");
        raw("{");
        word("\\*");
        word("\\fldinst");
        raw("{HYPERLINK \"");
        // Field codes escape '"' and '\\' inside a quoted argument with a backslash.
        CodePageCache& cp = codePageOfFont(std::size_t(std::max(m_state.font, 0)));
        std::string_view rest = target;
        for (std::size_t at = rest.find_first_of("\"\\"); at != std::string_view::npos;
             at = rest.find_first_of("\"\\")) {
            writeText(rest.substr(0, at), cp);
            raw("\\\\");
            writeChar(char32_t(rest[at]), cp);
            rest.remove_prefix(at + 1);
        }
        writeText(rest, cp);
        literal('"');
        raw("}}{");
        word("\\fldrslt");
        raw("{");
        m_inLink = true;
        m_linkTarget = target;
        m_savedState = m_state;
        m_savedLastWritten = m_lastWritten;
        m_savedHaveLastWritten = m_haveLastWritten;
    }

    void closeLink() {
        if (!m_inLink) return;
        raw("}}}");
        m_inLink = false;
        m_state = m_savedState;
        m_lastWritten = m_savedLastWritten;
        m_haveLastWritten = m_savedHaveLastWritten;
    }

    void writeCharFormat(const CharFormat& f) {
        CharState n;
        n.font = fontOf(f);
        n.halfPoints = halfPointsOf(f.sizeTwips);
        n.bold = f.bold();
        n.italic = f.italic;
        n.underline = f.underline;
        n.strike = f.strikeout;
        n.hidden = f.hidden;
        n.caps = f.caps;
        n.smallCaps = f.smallCaps;
        n.protect = f.protect;
        n.vertical = f.vertical;
        n.offsetHalfPoints = int(f.offsetTwips / 10);
        n.textColor = f.autoTextColor ? 0 : colorIndex(f.textColor);
        n.backColor = f.autoBackColor ? 0 : colorIndex(f.backColor);
        n.lang = f.lcid;
        CharState& s = m_state;
        // A language of 0 means none was given; only \plain takes a named one back, and it resets
        // everything else too, so the whole format is written again after it.
        if (n.lang == 0 && s.lang != 0) {
            word("\\plain");
            s = CharState{};
        }
        if (n.textColor != s.textColor) word("\\cf", n.textColor);
        if (n.backColor != s.backColor) word("\\highlight", n.backColor);
        if (n.bold != s.bold) word(n.bold ? "\\b" : "\\b0");
        if (n.italic != s.italic) word(n.italic ? "\\i" : "\\i0");
        if (n.underline != s.underline) word(underlineWord(n.underline));
        if (n.strike != s.strike) word(n.strike ? "\\strike" : "\\strike0");
        if (n.hidden != s.hidden) word(n.hidden ? "\\v" : "\\v0");
        if (n.caps != s.caps) word(n.caps ? "\\caps" : "\\caps0");
        if (n.smallCaps != s.smallCaps) word(n.smallCaps ? "\\scaps" : "\\scaps0");
        if (n.protect != s.protect) word(n.protect ? "\\protect" : "\\protect0");
        if (n.vertical != s.vertical)
            word(n.vertical == VerticalPosition::Superscript ? "\\super"
                 : n.vertical == VerticalPosition::Subscript ? "\\sub"
                                                             : "\\nosupersub");
        if (n.offsetHalfPoints != s.offsetHalfPoints) {
            if (n.offsetHalfPoints < 0)
                word("\\dn", -n.offsetHalfPoints);
            else
                word("\\up", n.offsetHalfPoints);
        }
        if (n.lang != s.lang) word("\\lang", n.lang);
        if (n.font != s.font) word("\\f", n.font);
        if (n.halfPoints != s.halfPoints) word("\\fs", n.halfPoints);
        s = n;
    }

    void writeObjectRun(const Run& run) {
        if (!m_piece || std::size_t(run.object) >= m_piece->objects.size()) return;
        const EmbeddedObject& o = m_piece->objects[std::size_t(run.object)];
        if (o.isPicture || m_options.objectsAsPictures) {
            if (pictureOfRun(run)) writePicture(o.picture);
            return;
        }
        raw("{");
        // No control word carries an object's aspect; \objicemb marks one shown as an icon, and a
        // reader that does not know it shows the result picture, which is that icon.
        word(o.aspect == kAspectIcon ? "\\object\\objicemb" : "\\object\\objemb");
        if (!o.objectClass.empty()) {
            raw("{");
            word("\\*");
            word("\\objclass");
            writeText(o.objectClass, codePageOfFont(0));
            raw("}");
        }
        word("\\objw", o.widthTwips);
        word("\\objh", o.heightTwips);
        raw("{");
        word("\\*");
        word("\\objdata");
        writeHex(o.data);
        raw("}");
        if (pictureOfRun(run)) {
            raw("{");
            word("\\result");
            writePicture(o.picture);
            raw("}");
        }
        raw("}");
    }

    void writePicture(const Picture& p) {
        raw("{");
        word("\\pict");
        switch (p.kind) {
        case PictureKind::Png:
            word("\\pngblip");
            break;
        case PictureKind::Jpeg:
            word("\\jpegblip");
            break;
        case PictureKind::Other:
            if (isControlWord(p.blipTag)) {
                m_out += '\\';
                word(p.blipTag.c_str());
            }
            break;
        case PictureKind::None:
            break;
        }
        if (p.scaleX != 100) word("\\picscalex", p.scaleX);
        if (p.scaleY != 100) word("\\picscaley", p.scaleY);
        word("\\picw", p.widthPixels);
        word("\\pich", p.heightPixels);
        word("\\picwgoal", p.goalWidthTwips);
        word("\\pichgoal", p.goalHeightTwips);
        writeHex(p.bytes);
        raw("}");
    }

    // Binary data as hex lines of 128 digits, each line after a CRLF.
    void writeHex(const std::vector<std::uint8_t>& bytes) {
        const std::size_t lines = (bytes.size() * 2 + kHexLineChars - 1) / kHexLineChars;
        m_out.reserve(m_out.size() + bytes.size() * 2 + lines * 2 + 2);
        std::size_t column = kHexLineChars;
        for (std::uint8_t b : bytes) {
            if (column == kHexLineChars) {
                m_out += "\r\n";
                column = 0;
            }
            m_out += kHexLower[b >> 4];
            m_out += kHexLower[b & 15];
            column += 2;
        }
        m_delimiter = bytes.empty() && m_delimiter;
    }

    // ---- text ----------------------------------------------------------------------------------

    void writeText(std::string_view text, CodePageCache& cp) {
        const char* p = text.data();
        const char* end = p + text.size();
        while (p < end) {
            const char* q = p;
            while (q < end && kPlain[static_cast<unsigned char>(*q)])
                ++q;
            if (q != p) {
                if (m_delimiter && needsDelimiter(*p)) m_out += ' ';
                m_out.append(p, std::size_t(q - p));
                m_delimiter = false;
                p = q;
                if (p == end) break;
            }
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x80) {
                ++p;
                writeChar(c, cp);
                continue;
            }
            writeChar(base::decodeUtf8(p, end), cp);
        }
    }

    // A ';' ends a font table entry, so one inside the name goes out escaped.
    void writeFontName(std::string_view name, CodePageCache& cp) {
        for (std::size_t semi = name.find(';'); semi != std::string_view::npos; semi = name.find(';')) {
            writeText(name.substr(0, semi), cp);
            hexByte(';', kHexLower);
            name.remove_prefix(semi + 1);
        }
        writeText(name, cp);
    }

    void writeChar(char32_t ch, CodePageCache& cp) {
        switch (ch) {
        case '\\':
            raw("\\\\");
            return;
        case '{':
            raw("\\{");
            return;
        case '}':
            raw("\\}");
            return;
        case '\t':
            word("\\tab");
            return;
        case 0x0B:
        case '\n':
        case '\r':
            word("\\line");
            return;
        case 0xA0:
            raw("\\~");
            return;
        case 0xAD:
            raw("\\-");
            return;
        case 0x2011:
            raw("\\_");
            return;
        default:
            break;
        }
        if (ch < 0x80) {
            // Other control characters are no text: the reader drops them however they are written.
            if (ch < 0x20) return;
            if (ch == 0x7F)
                hexByte(std::uint8_t(ch), kHexLower);
            else
                literal(char(ch));
            return;
        }
        const Encoded& e = cp.lookup(ch);
        if (e.unicode) {
            unicode(ch, e);
            return;
        }
        hexByte(e.bytes[0], kHexLower);
        if (e.length == 2) hexByte(e.bytes[1], kHexLower);
    }

    std::string& m_out;
    WriterSource& m_source;
    const WriteOptions& m_options;
    const std::function<bool(std::string_view)>* m_sink;
    bool m_failed = false;
    DocumentInfo m_facts;
    const Document* m_piece = nullptr;
    std::uint32_t m_docCodePage = 1252;
    std::vector<std::unique_ptr<CodePageCache>> m_codePages;
    std::vector<FontEntry> m_fonts;
    std::vector<ColorRef> m_colors;
    std::unordered_map<std::string, int> m_fontIndex;
    std::unordered_map<ColorRef, int> m_colorIndex;
    int m_symbolFont = -1;
    bool m_writeDefaultFormat = false;
    int m_lastFont = -1;
    std::string m_lastFontFace;
    std::uint8_t m_lastFontCharset = 0;
    std::uint8_t m_lastFontPitch = 0;

    // Paragraphs: the layout last written after \\pard, and the running number.
    std::size_t m_paragraphs = 0;
    bool m_haveWrittenPara = false;
    bool m_writtenInTable = false; // \intbl stands after the last \pard
    bool m_rowStarts = true;       // a table paragraph next starts a row
    bool m_cellStarts = true;      // a table paragraph next starts a cell
    std::size_t m_rowCell = 0;     // the index in its row's definition of the cell being written
    ParaFormat m_writtenPara;
    // Lists: one plan over the formats for the list table, one over the body for the labels.
    ListPlan m_scanPlan;
    ListPlan m_bodyPlan;
    std::vector<std::int32_t> m_listNumbers; // \ls of each written list
    ListPlan::Place m_writtenPlace;          // the list and level stated after the last \pard

    bool m_delimiter = false; // the output ends with a control word
    CharState m_state;
    bool m_haveLastWritten = false;
    CharFormat m_lastWritten;
    bool m_inLink = false;
    std::string m_linkTarget;
    CharState m_savedState;
    bool m_savedHaveLastWritten = false;
    CharFormat m_savedLastWritten;
};

} // namespace

// Room for the whole output of a model, so that it is not copied as it grows.
std::size_t estimatedSize(const Document& document) {
    std::size_t bytes = 0;
    for (const Paragraph& para : document.paragraphs) {
        for (const Run& run : para.runs) {
            bytes += run.text.size() + 16;
            if (run.object >= 0 && std::size_t(run.object) < document.objects.size()) {
                const EmbeddedObject& o = document.objects[std::size_t(run.object)];
                bytes += (o.data.size() + o.picture.bytes.size()) * 2 + 256;
            }
        }
    }
    return bytes + bytes / 8 + 512;
}

void appendRtf(std::string& out, const Document& document, const WriteOptions& options) {
    out.reserve(out.size() + estimatedSize(document));
    ModelSource source(document);
    Writer(out, source, options).write();
}

bool writeRtf(WriterSource& source, const WriteOptions& options,
              const std::function<bool(std::string_view)>& sink) {
    std::string buffer;
    Writer writer(buffer, source, options, &sink);
    writer.write();
    return !writer.failed();
}

std::string writeRtf(const Document& document, const WriteOptions& options) {
    std::string out;
    appendRtf(out, document, options);
    return out;
}

} // namespace rtf
