#include "richedit/rtf/rtf_reader.h"

#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_codepage.h"
#include "richedit/rtf/rtf_keywords.h"
#include "richedit/rtf/rtf_tokenizer.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace rtf {

namespace {

// Where the text of a group goes.
enum class Dest : std::uint8_t {
    Text,      // the document
    ObjResult, // the document, inside an object's \result
    FontTable,
    ColorTable,
    FieldInst,
    Picture,
    Object,
    ObjClass,
    ObjData,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Pn,
    PnTextBefore,
    PnTextAfter,
    Upr,
    Ignore, // read for structure, text dropped
};

struct CharState {
    std::int32_t font = -1; // -1: the default font (\deff)
    std::int32_t halfPoints = 24;
    std::int32_t offsetHalfPoints = 0;
    std::int32_t textColor = -1; // colour table index, -1 automatic
    std::int32_t backColor = -1;
    std::int32_t link = -1; // index into the reader's link targets
    std::uint16_t lang = 0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    bool caps = false;
    bool smallCaps = false;
    bool protect = false;
    Underline underline = Underline::None;
    VerticalPosition vertical = VerticalPosition::Baseline;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Alignment alignment = Alignment::Left;
    bool lineSpacingMultiple = false;
    bool rightToLeft = false;
    TabAlignment nextTabAlignment = TabAlignment::Left;
    TabLeader nextTabLeader = TabLeader::None;
    Numbering numbering = Numbering::None;
    NumberingStyle numberingStyle = NumberingStyle::Period;
    std::uint8_t tabCount = 0;
    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t firstIndent = 0;
    std::int32_t spaceBefore = 0;
    std::int32_t spaceAfter = 0;
    std::int32_t lineSpacing = 0;
    std::int32_t numberingStart = 1;
    std::int32_t numberingTab = 0;
    std::uint32_t bulletChar = 0x2022;
    std::int32_t listOverride = 0; // \ls
    std::int32_t listLevel = 0;    // \ilvl
    std::array<TabStop, kMaxTabStops> tabs{};
};

struct Group {
    CharState chars;
    ParaState para;
    Dest dest = Dest::Text;
    std::uint8_t unicodeSkip = 1; // \uc
    bool starred = false;         // \* seen, waiting for the destination word
    std::int32_t field = -1;      // index into fields
    std::int32_t pnTarget = -1;   // the group whose paragraph a \pn group describes
    Dest uprDest = Dest::Text;    // inside \upr: where the \ud text goes
};

struct FontEntry {
    std::string name;
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
    std::uint32_t codePage = 0; // \cpg, 0 = from the charset
};

struct ColorEntry {
    bool automatic = true;
    ColorRef color = 0;
};

struct ListLevelInfo {
    Numbering numbering = Numbering::Arabic;
    NumberingStyle style = NumberingStyle::Period;
    std::int32_t start = 1;
    std::uint32_t bulletChar = 0x2022;
};

struct FieldInfo {
    std::string instruction;
};

// Every run carries its face name and link address, so their length multiplies with the number of
// runs; capped, a document stays a fixed multiple of its input. A face longer than the engine's
// 32-byte face field is no use anyway; 2048 bytes hold any address a browser would follow.
constexpr std::size_t kMaxFaceBytes = 31;
constexpr std::size_t kMaxLinkTarget = 2048;

// Cuts UTF-8 text to at most max bytes without splitting a character.
void truncateUtf8(std::string& s, std::size_t max) {
    if (s.size() <= max) return;
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    s.resize(n);
}

inline bool isTextDest(Dest d) {
    return d == Dest::Text || d == Dest::ObjResult;
}

constexpr std::array<std::int8_t, 256> makeHexTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t)
        v = -1;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = std::int8_t(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] = std::int8_t(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = std::int8_t(c - 'A' + 10);
    return t;
}
constexpr std::array<std::int8_t, 256> kHex = makeHexTable();

// The underline kind each underline control word switches on.
Underline underlineKind(Keyword k) {
    switch (k) {
    case Keyword::UlDotted:
        return Underline::Dotted;
    case Keyword::UlDash:
        return Underline::Dash;
    case Keyword::UlDashDot:
        return Underline::DashDot;
    case Keyword::UlDashDotDot:
        return Underline::DashDotDot;
    case Keyword::UlDouble:
        return Underline::Double;
    case Keyword::UlWords:
        return Underline::Words;
    case Keyword::UlWave:
        return Underline::Wave;
    case Keyword::UlThick:
        return Underline::Thick;
    default:
        return Underline::Single;
    }
}

// Bullets that only make sense in a symbol font stand for the ordinary bullet.
std::uint32_t bulletFrom(char32_t ch) {
    if (ch < 0x20 || ch == 0xB7 || (ch >= 0xE000 && ch <= 0xF8FF) || ch > 0x10FFFF) return 0x2022;
    return ch;
}

Numbering numberingFromNfc(std::int32_t nfc) {
    switch (nfc) {
    case 1:
        return Numbering::UpperRoman;
    case 2:
        return Numbering::LowerRoman;
    case 3:
        return Numbering::UpperLetter;
    case 4:
        return Numbering::LowerLetter;
    case 23:
        return Numbering::Bullet;
    case 255:
        return Numbering::None;
    default:
        return Numbering::Arabic;
    }
}

NumberingStyle styleFromAffixes(std::u32string_view before, std::u32string_view after) {
    const bool open = !before.empty() && before.back() == U'(';
    const bool close = !after.empty() && after.front() == U')';
    if (open && close) return NumberingStyle::Parens;
    if (close) return NumberingStyle::Paren;
    if (!after.empty() && after.front() == U'.') return NumberingStyle::Period;
    return NumberingStyle::Plain;
}

std::u32string toU32(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + n > utf8.size()) break;
        char32_t ch = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n; ++k)
            ch = ch << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(ch);
        i += n;
    }
    return out;
}

// The target of a HYPERLINK field instruction, or empty when the field is not a link.
std::string hyperlinkTarget(std::string_view instruction) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < instruction.size() && (instruction[i] == ' ' || instruction[i] == '\t'))
            ++i;
    };
    auto readArgument = [&]() -> std::string {
        skipSpace();
        std::string arg;
        if (i < instruction.size() && instruction[i] == '"') {
            // Inside quotes a backslash takes the next character as it is (\" and \\ in paths).
            ++i;
            while (i < instruction.size() && instruction[i] != '"') {
                if (instruction[i] == '\\' && i + 1 < instruction.size()) ++i;
                arg.push_back(instruction[i++]);
            }
            ++i;
        } else {
            while (i < instruction.size() && instruction[i] != ' ' && instruction[i] != '\t')
                arg.push_back(instruction[i++]);
        }
        return arg;
    };
    std::string word = readArgument();
    std::transform(word.begin(), word.end(), word.begin(), [](char c) { return char(c & ~0x20); });
    if (word != "HYPERLINK") return {};
    std::string target;
    std::string anchor;
    while (i < instruction.size()) {
        std::string arg = readArgument();
        if (arg.size() == 2 && arg[0] == '\\') {
            const char sw = char(arg[1] | 0x20);
            std::string value = readArgument();
            if (sw == 'l') anchor = value;
            continue; // \o tooltip, \t frame, \m, \n: not part of the address
        }
        if (target.empty()) target = arg;
    }
    if (!anchor.empty()) target += "#" + anchor;
    return target;
}

} // namespace

class ReaderImpl {
public:
    explicit ReaderImpl(RtfSink& sink) : m_sink(sink) {
        m_stack.reserve(64);
        m_stack.emplace_back();
    }

    bool feed(std::string_view chunk) {
        if (m_status.fatal() || m_finished) return !m_status.fatal();
        m_tokenizer.feed(chunk);
        run();
        return !m_status.fatal();
    }

    bool finish() {
        if (m_finished) return !m_status.fatal();
        m_tokenizer.finish();
        if (!m_status.fatal()) {
            run();
            if (!m_started && m_signatureStep > 0)
                report(ReadError::NotRtf, "not an RTF document: it does not begin with \"{\\rtf\"");
            if (m_started && m_stack.size() > 1 && !m_status.fatal())
                report(ReadError::Truncated, "the document ends inside " +
                                                 std::to_string(m_stack.size() - 1) +
                                                 " open group(s); the text read so far is kept");
        }
        m_finished = true;
        if (!m_status.fatal()) {
            dropHighSurrogate();
            flushText();
            ensureInfo();
            m_sink.finish(buildPara(top().para));
        } else {
            m_sink.finish(ParaFormat{});
        }
        return !m_status.fatal();
    }

    const ReadStatus& status() const { return m_status; }

private:
    // ---- error reporting: one path, the first problem wins ----
    void report(ReadError error, std::string message) {
        if (m_status.error != ReadError::None && !(error == ReadError::NotRtf)) return;
        m_status.error = error;
        m_status.message = std::move(message);
    }
    std::string at() const { return " at byte " + std::to_string(m_tokenizer.offset()); }

    Group& top() { return m_stack.back(); }

    // ---- the token loop ----
    void run() {
        Token t;
        while (!m_status.fatal() && m_tokenizer.next(t)) {
            if (t.type != TokenType::Binary) m_skipBinary = false;
            if (!m_started) {
                if (!checkSignature(t)) return;
                continue;
            }
            if (m_skipDepth > 0) {
                skipToken(t);
                continue;
            }
            switch (t.type) {
            case TokenType::GroupOpen:
                openGroup();
                break;
            case TokenType::GroupClose:
                closeGroup();
                break;
            case TokenType::ControlWord:
                controlWord(t);
                break;
            case TokenType::ControlSymbol:
                controlSymbol(t.symbol);
                break;
            case TokenType::Text:
                textBytes(t.text);
                break;
            case TokenType::HexByte:
                hexByte(t.byte);
                break;
            case TokenType::Binary:
                binary(t.text);
                break;
            }
        }
    }

    // The document must open with "{\rtf" ("{\rtf1" normally; the version may be missing).
    bool checkSignature(const Token& t) {
        if (m_signatureStep == 0) {
            if (t.type == TokenType::Text && t.text.find_first_not_of(" \t") == std::string_view::npos)
                return true;
            if (t.type == TokenType::GroupOpen) {
                m_signatureStep = 1;
                return true;
            }
        } else if (t.type == TokenType::ControlWord && t.text == "rtf") {
            m_started = true;
            return true;
        }
        report(ReadError::NotRtf, "not an RTF document: it does not begin with \"{\\rtf\"");
        return false;
    }

    void skipToken(const Token& t) {
        if (t.type == TokenType::GroupOpen) {
            ++m_skipDepth;
        } else if (t.type == TokenType::GroupClose) {
            if (--m_skipDepth == 0) closeGroup();
        }
    }

    // Skips the rest of the current group (its closing brace pops it as usual).
    void skipGroup() {
        m_skipDepth = 1;
        m_unicodeSkipLeft = 0;
    }

    void openGroup() {
        m_unicodeSkipLeft = 0;
        dropHighSurrogate();
        if (top().starred) {
            // "{\*{" - an ignorable destination that starts with a group: skip it whole.
            skipGroup();
            m_skipDepth = 2;
            return;
        }
        if (m_stack.size() >= RtfReader::kMaxDepth) {
            if (m_overflowDepth == 0)
                report(ReadError::TooDeep, "groups are nested deeper than " +
                                               std::to_string(RtfReader::kMaxDepth) + " levels" + at() +
                                               "; the deeper groups are read as part of the outer one");
            ++m_overflowDepth;
            return;
        }
        m_stack.push_back(m_stack.back());
        top().starred = false;
        if (top().dest == Dest::Upr)
            top().dest = Dest::Ignore; // the ANSI half of \upr; the \ud half replaces it
    }

    void closeGroup() {
        m_unicodeSkipLeft = 0;
        // A surrogate half cannot pair with one from another group: the group may have been a
        // destination of its own, and its format ends with it.
        dropHighSurrogate();
        if (m_overflowDepth > 0) {
            --m_overflowDepth;
            return;
        }
        if (m_stack.size() <= 1) {
            // Text after the document's closing brace is still read, at the outermost level.
            if (!m_rootClosed)
                m_rootClosed = true;
            else
                report(ReadError::UnmatchedClose, "a '}' closes no group" + at() + "; it was ignored");
            return;
        }
        // A font entry without its ';' ends with its group.
        if (m_fontPending && m_stack.size() == m_fontGroupDepth) commitFont();
        const Dest closed = top().dest;
        const std::int32_t closedField = top().field;
        const std::int32_t closedPnTarget = top().pnTarget;
        m_stack.pop_back();
        const Dest parent = top().dest;
        if (closed != parent) destinationEnded(closed, parent, closedField, closedPnTarget);
    }

    void destinationEnded(Dest closed, Dest parent, std::int32_t field, std::int32_t pnTarget) {
        switch (closed) {
        case Dest::Picture:
            pictureEnded(parent);
            break;
        case Dest::Object:
            objectEnded();
            break;
        case Dest::ListLevel:
            m_listLevels.push_back(m_level);
            break;
        case Dest::LevelText:
            levelTextEnded();
            break;
        case Dest::List:
            if (m_listId != 0) m_lists[m_listId] = std::move(m_listLevels);
            m_listLevels.clear();
            break;
        case Dest::ListOverride:
            if (m_overrideLs != 0) m_overrides[m_overrideLs] = m_overrideListId;
            break;
        case Dest::Pn:
            if (pnTarget >= 0 && std::size_t(pnTarget) < m_stack.size())
                pnEnded(m_stack[std::size_t(pnTarget)].para);
            break;
        case Dest::FieldInst:
            if (field >= 0 && std::size_t(field) < m_fields.size())
                m_fieldDecoder.flush(m_fields[std::size_t(field)].instruction);
            break;
        default:
            break;
        }
    }

    // ---- control words ----
    void controlWord(const Token& t) {
        // A \u never stands in for another: writers that leave out \uc0 put the two halves of a
        // surrogate pair side by side, and the second half must not be taken for the first's fallback.
        if (m_unicodeSkipLeft > 0 && t.hasParam && t.text == "u") m_unicodeSkipLeft = 0;
        if (m_unicodeSkipLeft > 0) {
            --m_unicodeSkipLeft;
            if (t.text == "bin") m_skipBinary = true;
            return;
        }
        const KeywordInfo info = lookupKeyword(t.text);
        Group& g = top();
        if (g.starred) {
            g.starred = false;
            if (!isStarredDestination(info.keyword)) {
                skipGroup();
                return;
            }
        }
        const std::int32_t p = t.param;
        const bool has = t.hasParam;
        const bool on = !has || p != 0;
        CharState& c = g.chars;
        ParaState& para = g.para;
        switch (info.keyword) {
        case Keyword::Unknown:
        case Keyword::Rtf:
            break;
        case Keyword::SkipDest:
            skipGroup();
            break;
        // header
        case Keyword::Ansi:
            m_codePage = 1252;
            break;
        case Keyword::Mac:
            m_codePage = 10000;
            break;
        case Keyword::Pc:
            m_codePage = 437;
            break;
        case Keyword::Pca:
            m_codePage = 850;
            break;
        case Keyword::AnsiCpg:
            if (has && p > 0 && isKnownCodePage(std::uint32_t(p))) m_codePage = std::uint32_t(p);
            break;
        case Keyword::Deff:
            if (has) m_defaultFont = p;
            break;
        case Keyword::DefLang:
            if (has && p > 0 && p <= 0xFFFF) m_defaultLanguage = std::uint16_t(p);
            break;
        case Keyword::DefTab:
            if (has && p > 0) m_defaultTab = p;
            break;
        case Keyword::Uc:
            g.unicodeSkip = std::uint8_t(std::clamp(has ? p : 1, 0, 100));
            break;
        case Keyword::U:
            if (has) unicodeChar(p);
            break;
        case Keyword::Bin:
            break; // the tokenizer delivers the data as Binary tokens
        // destinations
        case Keyword::FontTable:
            g.dest = Dest::FontTable;
            m_fontPending = false;
            break;
        case Keyword::ColorTable:
            g.dest = Dest::ColorTable;
            m_colorGiven = false;
            m_colorPending = {};
            break;
        case Keyword::Field:
            m_fields.emplace_back();
            g.field = std::int32_t(m_fields.size() - 1);
            break;
        case Keyword::FldInst:
            if (g.field >= 0 && isTextDest(g.dest)) {
                g.dest = Dest::FieldInst;
                m_fieldDecoder.setCodePage(fontCodePage(c.font));
            } else {
                skipGroup();
            }
            break;
        case Keyword::FldRslt:
            if (g.field >= 0 && g.field < std::int32_t(m_fields.size())) {
                std::string target = hyperlinkTarget(m_fields[std::size_t(g.field)].instruction);
                truncateUtf8(target, kMaxLinkTarget);
                if (!target.empty()) {
                    m_links.push_back(std::move(target));
                    c.link = std::int32_t(m_links.size() - 1);
                }
            }
            break;
        case Keyword::Pict:
            if (isTextDest(g.dest)) {
                g.dest = Dest::Picture;
                m_picture = Picture{};
                m_hexHalf = -1;
            } else {
                skipGroup();
            }
            break;
        case Keyword::Object:
            if (isTextDest(g.dest)) {
                g.dest = Dest::Object;
                m_object = EmbeddedObject{};
                m_objectResultText = false;
            } else {
                skipGroup();
            }
            break;
        case Keyword::ObjClass:
            if (g.dest == Dest::Object) {
                g.dest = Dest::ObjClass;
                m_object.objectClass.clear();
            } else {
                skipGroup();
            }
            break;
        case Keyword::ObjData:
            if (g.dest == Dest::Object) {
                g.dest = Dest::ObjData;
                m_hexHalf = -1;
            } else {
                skipGroup();
            }
            break;
        case Keyword::Result:
            if (g.dest == Dest::Object) g.dest = Dest::ObjResult;
            break;
        case Keyword::ShpPict:
            break; // the picture inside is read where the group stands
        case Keyword::ListTable:
            g.dest = Dest::ListTable;
            break;
        case Keyword::List:
            if (g.dest == Dest::ListTable) {
                g.dest = Dest::List;
                m_listId = 0;
                m_listLevels.clear();
            }
            break;
        case Keyword::ListLevel:
            if (g.dest == Dest::List) {
                g.dest = Dest::ListLevel;
                m_level = ListLevelInfo{};
            }
            break;
        case Keyword::LevelText:
            if (g.dest == Dest::ListLevel) {
                g.dest = Dest::LevelText;
                m_levelText.clear();
            } else {
                skipGroup();
            }
            break;
        case Keyword::ListOverrideTable:
            g.dest = Dest::ListOverrideTable;
            break;
        case Keyword::ListOverride:
            if (g.dest == Dest::ListOverrideTable) {
                g.dest = Dest::ListOverride;
                m_overrideLs = 0;
                m_overrideListId = 0;
            }
            break;
        case Keyword::Pn:
            if (isTextDest(g.dest) && m_stack.size() >= 2) {
                g.dest = Dest::Pn;
                g.pnTarget = std::int32_t(m_stack.size() - 2);
                m_pnBefore.clear();
                m_pnAfter.clear();
            } else {
                skipGroup();
            }
            break;
        case Keyword::PnTxtA:
        case Keyword::PnTxtB:
            if (g.dest == Dest::Pn)
                g.dest = info.keyword == Keyword::PnTxtA ? Dest::PnTextAfter : Dest::PnTextBefore;
            else
                skipGroup();
            break;
        case Keyword::Upr:
            // Its first group (the ANSI text) is dropped when opened (see openGroup); \ud is read.
            g.uprDest = g.dest;
            g.dest = Dest::Upr;
            break;
        case Keyword::Ud:
            if (g.dest == Dest::Ignore && m_stack.size() >= 2 &&
                m_stack[m_stack.size() - 2].dest == Dest::Upr)
                g.dest = m_stack[m_stack.size() - 2].uprDest;
            break;
        // font table
        case Keyword::F:
            if (g.dest == Dest::FontTable) {
                commitFont();
                m_font = FontEntry{};
                m_fontNumber = p;
                m_fontPending = true;
                m_fontGroupDepth = m_stack.size();
                m_fontDecoder.setCodePage(m_codePage);
            } else if (has) {
                c.font = p;
            }
            break;
        case Keyword::FNil:
        case Keyword::FBidi:
            setFamily(0x00);
            break;
        case Keyword::FRoman:
            setFamily(0x10);
            break;
        case Keyword::FSwiss:
            setFamily(0x20);
            break;
        case Keyword::FModern:
            setFamily(0x30);
            break;
        case Keyword::FScript:
            setFamily(0x40);
            break;
        case Keyword::FDecor:
        case Keyword::FTech:
            setFamily(0x50);
            break;
        case Keyword::FCharset:
            if (g.dest == Dest::FontTable && m_fontPending) {
                m_font.charset = std::uint8_t(std::clamp(p, 0, 255));
                m_fontDecoder.setCodePage(fontEntryCodePage(m_font));
            }
            break;
        case Keyword::FPrq:
            if (g.dest == Dest::FontTable && m_fontPending)
                m_font.pitchAndFamily = std::uint8_t((m_font.pitchAndFamily & 0xF0) | (std::clamp(p, 0, 2)));
            break;
        case Keyword::Cpg:
            if (g.dest == Dest::FontTable && m_fontPending && p > 0 && isKnownCodePage(std::uint32_t(p))) {
                m_font.codePage = std::uint32_t(p);
                m_fontDecoder.setCodePage(m_font.codePage);
            }
            break;
        // colour table
        case Keyword::Red:
        case Keyword::Green:
        case Keyword::Blue:
            if (g.dest == Dest::ColorTable) {
                const int shift = info.keyword == Keyword::Red ? 0 : info.keyword == Keyword::Green ? 8 : 16;
                m_colorPending = (m_colorPending & ~(ColorRef(0xFF) << shift)) |
                                 (ColorRef(std::clamp(p, 0, 255)) << shift);
                m_colorGiven = true;
            }
            break;
        // character format
        case Keyword::Plain: {
            const std::int32_t link = c.link;
            c = CharState{};
            c.link = link;
            break;
        }
        case Keyword::B:
            c.bold = on;
            break;
        case Keyword::I:
            c.italic = on;
            break;
        case Keyword::Ul:
        case Keyword::UlDotted:
        case Keyword::UlDash:
        case Keyword::UlDashDot:
        case Keyword::UlDashDotDot:
        case Keyword::UlDouble:
        case Keyword::UlWords:
        case Keyword::UlWave:
        case Keyword::UlThick:
            c.underline = on ? underlineKind(info.keyword) : Underline::None;
            break;
        case Keyword::UlNone:
            c.underline = Underline::None;
            break;
        case Keyword::Strike:
            c.strike = on;
            break;
        case Keyword::Hidden:
            c.hidden = on;
            break;
        case Keyword::Caps:
            c.caps = on;
            break;
        case Keyword::SmallCaps:
            c.smallCaps = on;
            break;
        case Keyword::Protect:
            c.protect = on;
            break;
        case Keyword::Super:
            c.vertical = VerticalPosition::Superscript;
            break;
        case Keyword::Sub:
            c.vertical = VerticalPosition::Subscript;
            break;
        case Keyword::NoSuperSub:
            c.vertical = VerticalPosition::Baseline;
            break;
        case Keyword::Up:
            c.offsetHalfPoints = std::clamp(has ? p : 6, -32767, 32767);
            break;
        case Keyword::Dn:
            c.offsetHalfPoints = -std::clamp(has ? p : 6, -32767, 32767);
            break;
        case Keyword::Fs:
            c.halfPoints = (has && p > 0) ? std::min(p, 3276) : 24;
            break;
        // Index 0 means automatic whatever the table's first entry says, as word processors write it.
        case Keyword::Cf:
            c.textColor = has && p > 0 ? p : -1;
            break;
        case Keyword::Cb:
        case Keyword::Highlight:
            c.backColor = has && p > 0 ? p : -1;
            break;
        case Keyword::Lang:
            c.lang = std::uint16_t(std::clamp(p, 0, 0xFFFF));
            break;
        // paragraph format
        case Keyword::Pard:
            para = ParaState{};
            break;
        case Keyword::Ql:
            para.alignment = Alignment::Left;
            break;
        case Keyword::Qr:
            para.alignment = Alignment::Right;
            break;
        case Keyword::Qc:
            para.alignment = Alignment::Center;
            break;
        case Keyword::Qj:
            para.alignment = Alignment::Justify;
            break;
        case Keyword::Li:
            para.leftIndent = p;
            break;
        case Keyword::Ri:
            para.rightIndent = p;
            break;
        case Keyword::Fi:
            para.firstIndent = p;
            break;
        case Keyword::Sb:
            para.spaceBefore = p;
            break;
        case Keyword::Sa:
            para.spaceAfter = p;
            break;
        case Keyword::Sl:
            para.lineSpacing = p;
            break;
        case Keyword::SlMult:
            para.lineSpacingMultiple = on;
            break;
        case Keyword::Tx:
            addTab(para, p, para.nextTabAlignment);
            break;
        case Keyword::Tb:
            addTab(para, p, TabAlignment::Bar);
            break;
        case Keyword::Tqr:
            para.nextTabAlignment = TabAlignment::Right;
            break;
        case Keyword::Tqc:
            para.nextTabAlignment = TabAlignment::Center;
            break;
        case Keyword::Tqdec:
            para.nextTabAlignment = TabAlignment::Decimal;
            break;
        case Keyword::TlDot:
            para.nextTabLeader = TabLeader::Dots;
            break;
        case Keyword::TlHyph:
            para.nextTabLeader = TabLeader::Dashes;
            break;
        case Keyword::TlUl:
            para.nextTabLeader = TabLeader::Underline;
            break;
        case Keyword::TlTh:
            para.nextTabLeader = TabLeader::Thick;
            break;
        case Keyword::TlEq:
            para.nextTabLeader = TabLeader::Equals;
            break;
        case Keyword::RtlPar:
            para.rightToLeft = true;
            break;
        case Keyword::LtrPar:
            para.rightToLeft = false;
            break;
        case Keyword::InTable:
            break;
        case Keyword::Ls:
            if (g.dest == Dest::ListOverride)
                m_overrideLs = p;
            else
                para.listOverride = p;
            break;
        case Keyword::Ilvl:
            para.listLevel = std::clamp(p, 0, 8);
            break;
        // legacy numbering: describes the paragraph of the group around \pn
        case Keyword::PnBullet:
            pnPara().numbering = Numbering::Bullet;
            break;
        case Keyword::PnBody:
            if (pnPara().numbering == Numbering::None || pnPara().numbering == Numbering::Bullet)
                pnPara().numbering = Numbering::Arabic;
            break;
        case Keyword::PnCont:
            pnPara().numberingStyle = NumberingStyle::NoNumber;
            break;
        case Keyword::PnDec:
            pnPara().numbering = Numbering::Arabic;
            break;
        case Keyword::PnLcltr:
            pnPara().numbering = Numbering::LowerLetter;
            break;
        case Keyword::PnUcltr:
            pnPara().numbering = Numbering::UpperLetter;
            break;
        case Keyword::PnLcrm:
            pnPara().numbering = Numbering::LowerRoman;
            break;
        case Keyword::PnUcrm:
            pnPara().numbering = Numbering::UpperRoman;
            break;
        case Keyword::PnStart:
            pnPara().numberingStart = p;
            break;
        case Keyword::PnIndent:
            pnPara().numberingTab = p;
            break;
        // special characters and breaks
        case Keyword::Par:
            if (isTextDest(g.dest)) paragraphEnd();
            break;
        case Keyword::Line:
            appendChar(0x000B);
            break;
        case Keyword::Tab:
            appendChar(U'\t');
            break;
        case Keyword::Char:
            appendChar(info.character);
            break;
        case Keyword::Cell:
            if (isTextDest(g.dest)) ++m_pendingCells;
            break;
        case Keyword::Row:
            if (isTextDest(g.dest)) {
                m_pendingCells = 0;
                paragraphEnd();
            }
            break;
        // pictures and objects
        case Keyword::PngBlip:
            if (g.dest == Dest::Picture) m_picture.kind = PictureKind::Png, m_picture.blipTag.clear();
            break;
        case Keyword::JpegBlip:
            if (g.dest == Dest::Picture) m_picture.kind = PictureKind::Jpeg, m_picture.blipTag.clear();
            break;
        case Keyword::OtherBlip:
            if (g.dest == Dest::Picture && m_picture.kind == PictureKind::None) {
                m_picture.kind = PictureKind::Other;
                m_picture.blipTag = std::string(t.text) + (has ? std::to_string(p) : std::string());
            }
            break;
        case Keyword::PicW:
            m_picture.widthPixels = p;
            break;
        case Keyword::PicH:
            m_picture.heightPixels = p;
            break;
        case Keyword::PicWGoal:
            m_picture.goalWidthTwips = p;
            break;
        case Keyword::PicHGoal:
            m_picture.goalHeightTwips = p;
            break;
        case Keyword::PicScaleX:
            m_picture.scaleX = p;
            break;
        case Keyword::PicScaleY:
            m_picture.scaleY = p;
            break;
        case Keyword::ObjW:
            if (g.dest == Dest::Object) m_object.widthTwips = p;
            break;
        case Keyword::ObjH:
            if (g.dest == Dest::Object) m_object.heightTwips = p;
            break;
        // list tables
        case Keyword::ListId:
            if (g.dest == Dest::List)
                m_listId = p;
            else if (g.dest == Dest::ListOverride)
                m_overrideListId = p;
            break;
        case Keyword::LevelNfc:
            if (g.dest == Dest::ListLevel) m_level.numbering = numberingFromNfc(p);
            break;
        case Keyword::LevelStartAt:
            if (g.dest == Dest::ListLevel) m_level.start = p;
            break;
        }
    }

    // Words allowed after \*: the destinations this reader understands. Any other starred group is
    // skipped whole.
    static bool isStarredDestination(Keyword k) {
        switch (k) {
        case Keyword::FldInst:
        case Keyword::ShpPict:
        case Keyword::ListTable:
        case Keyword::ListOverrideTable:
        case Keyword::Pn:
        case Keyword::Ud:
        case Keyword::ObjClass:
        case Keyword::ObjData:
            return true;
        default:
            return false;
        }
    }

    void controlSymbol(char symbol) {
        if (symbol == '*') {
            top().starred = true;
            return;
        }
        if (m_unicodeSkipLeft > 0) {
            --m_unicodeSkipLeft;
            return;
        }
        if (top().starred) {
            top().starred = false;
            skipGroup();
            return;
        }
        switch (symbol) {
        case '\\':
        case '{':
        case '}': {
            const char c = symbol;
            literalBytes(std::string_view(&c, 1));
            break;
        }
        case '~':
            appendChar(0x00A0);
            break;
        case '-':
            appendChar(0x00AD);
            break;
        case '_':
            appendChar(0x2011);
            break;
        case '\n':
            if (isTextDest(top().dest)) paragraphEnd();
            break;
        case '\t':
            appendChar(U'\t');
            break;
        default:
            break; // \: \| and unknown symbols have no text
        }
    }

    // ---- text ----
    void textBytes(std::string_view bytes) {
        if (m_unicodeSkipLeft > 0) {
            const std::size_t n = std::min<std::size_t>(m_unicodeSkipLeft, bytes.size());
            bytes.remove_prefix(n);
            m_unicodeSkipLeft -= std::uint32_t(n);
            if (bytes.empty()) return;
        }
        if (top().starred) {
            top().starred = false;
            skipGroup();
            return;
        }
        literalBytes(bytes);
    }

    // A high surrogate with no low one after it is not a character.
    void dropHighSurrogate() {
        if (m_highSurrogate) {
            m_highSurrogate = 0;
            appendChar(0xFFFD);
        }
    }

    void literalBytes(std::string_view bytes) {
        dropHighSurrogate();
        Group& g = top();
        switch (g.dest) {
        case Dest::Text:
        case Dest::ObjResult:
            documentBytes(bytes);
            break;
        case Dest::FontTable:
            fontNameBytes(bytes);
            break;
        case Dest::ColorTable:
            for (char ch : bytes)
                if (ch == ';') commitColor();
            break;
        case Dest::FieldInst:
            if (g.field >= 0) m_fieldDecoder.decode(bytes, m_fields[std::size_t(g.field)].instruction);
            break;
        case Dest::Picture:
            hexData(bytes, m_picture.bytes);
            break;
        case Dest::ObjData:
            hexData(bytes, m_object.data);
            break;
        case Dest::ObjClass:
            m_object.objectClass.append(bytes);
            break;
        case Dest::LevelText:
            for (char ch : bytes)
                m_levelText.push_back(static_cast<unsigned char>(ch));
            break;
        case Dest::PnTextBefore:
            m_pnBefore.append(bytes);
            break;
        case Dest::PnTextAfter:
            m_pnAfter.append(bytes);
            break;
        default:
            break;
        }
    }

    void documentBytes(std::string_view bytes) {
        prepareText();
        if (top().dest == Dest::ObjResult) m_objectResultText = true;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t start = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (data[i] >= 0x20) continue;
            // Control bytes are not text; a literal tab is a tab.
            if (i > start) m_decoder.decode(bytes.substr(start, i - start), m_pendingText);
            if (data[i] == '\t') m_pendingText.push_back('\t');
            start = i + 1;
        }
        if (start < bytes.size()) m_decoder.decode(bytes.substr(start), m_pendingText);
    }

    void hexByte(std::uint8_t byte) {
        if (m_unicodeSkipLeft > 0) {
            --m_unicodeSkipLeft;
            return;
        }
        if (top().starred) {
            top().starred = false;
            skipGroup();
            return;
        }
        dropHighSurrogate();
        Group& g = top();
        switch (g.dest) {
        case Dest::Text:
        case Dest::ObjResult:
            prepareText();
            if (g.dest == Dest::ObjResult) m_objectResultText = true;
            if (byte < 0x20 && byte != '\t') break;
            m_decoder.decodeByte(byte, m_pendingText);
            break;
        case Dest::FontTable:
            if (m_fontPending) m_fontDecoder.decodeByte(byte, m_font.name);
            break;
        case Dest::FieldInst:
            if (g.field >= 0) m_fieldDecoder.decodeByte(byte, m_fields[std::size_t(g.field)].instruction);
            break;
        case Dest::LevelText:
            m_levelText.push_back(byte);
            break;
        case Dest::PnTextBefore:
        case Dest::PnTextAfter: {
            std::string& target = g.dest == Dest::PnTextBefore ? m_pnBefore : m_pnAfter;
            ByteDecoder d;
            d.setCodePage(fontCodePage(g.chars.font));
            d.decodeByte(byte, target);
            break;
        }
        case Dest::ObjClass:
            appendUtf8(m_object.objectClass, byte);
            break;
        default:
            break;
        }
    }

    void binary(std::string_view data) {
        if (m_skipBinary) return;
        const Dest d = top().dest;
        if (d == Dest::Picture)
            m_picture.bytes.insert(m_picture.bytes.end(), data.begin(), data.end());
        else if (d == Dest::ObjData)
            m_object.data.insert(m_object.data.end(), data.begin(), data.end());
    }

    void unicodeChar(std::int32_t value) {
        if (value < 0) value += 65536;
        appendChar(value < 0 ? 0xFFFD : char32_t(value));
        m_unicodeSkipLeft = top().unicodeSkip;
    }

    // One character from a control word or \u, routed to the current destination.
    void appendChar(char32_t ch) {
        if (m_highSurrogate) {
            const char32_t high = m_highSurrogate;
            m_highSurrogate = 0;
            if (ch >= 0xDC00 && ch <= 0xDFFF) {
                ch = 0x10000 + ((high - 0xD800) << 10) + (ch - 0xDC00);
            } else {
                appendChar(0xFFFD);
                if (ch >= 0xD800 && ch <= 0xDBFF) {
                    m_highSurrogate = ch;
                    return;
                }
            }
        } else if (ch >= 0xD800 && ch <= 0xDBFF) {
            m_highSurrogate = ch;
            return;
        }
        Group& g = top();
        switch (g.dest) {
        case Dest::Text:
        case Dest::ObjResult:
            prepareText();
            if (g.dest == Dest::ObjResult) m_objectResultText = true;
            m_decoder.flush(m_pendingText);
            appendUtf8(m_pendingText, ch);
            break;
        case Dest::FontTable:
            if (m_fontPending) appendUtf8(m_font.name, ch);
            break;
        case Dest::FieldInst:
            if (g.field >= 0) appendUtf8(m_fields[std::size_t(g.field)].instruction, ch);
            break;
        case Dest::LevelText:
            m_levelText.push_back(ch);
            break;
        case Dest::PnTextBefore:
            appendUtf8(m_pnBefore, ch);
            break;
        case Dest::PnTextAfter:
            appendUtf8(m_pnAfter, ch);
            break;
        default:
            break;
        }
    }

    // Makes the pending text carry the current character format, and writes pending cell breaks.
    void prepareText() {
        ensureInfo();
        const CharState& cs = top().chars;
        if (!m_textStateValid || !(cs == m_textState)) {
            flushText();
            m_textState = cs;
            m_textStateValid = true;
            m_textFormat = buildFormat(cs);
            m_decoder.setCodePage(fontCodePage(cs.font));
        }
        if (m_pendingCells > 0) {
            m_pendingText.append(m_pendingCells, '\t');
            m_pendingCells = 0;
        }
    }

    void flushText() {
        m_decoder.flush(m_pendingText);
        if (!m_pendingText.empty()) {
            m_sink.text(m_pendingText, m_textFormat);
            m_pendingText.clear();
        }
    }

    void paragraphEnd() {
        dropHighSurrogate();
        flushText();
        ensureInfo();
        m_pendingCells = 0;
        m_sink.paragraphEnd(buildPara(top().para));
    }

    void ensureInfo() {
        if (m_infoSent) return;
        m_infoSent = true;
        DocumentInfo info;
        info.codePage = m_codePage;
        info.defaultLanguage = m_defaultLanguage;
        info.defaultTabTwips = m_defaultTab;
        info.defaultFormat = buildFormat(CharState{});
        m_sink.documentInfo(info);
    }

    // ---- formats ----
    const FontEntry* findFont(std::int32_t number) const {
        auto it = m_fonts.find(number < 0 ? m_defaultFont : number);
        if (it == m_fonts.end() && number >= 0) it = m_fonts.find(m_defaultFont);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    std::uint32_t fontEntryCodePage(const FontEntry& f) const {
        return f.codePage ? f.codePage : charsetToCodePage(f.charset, m_codePage);
    }

    std::uint32_t fontCodePage(std::int32_t number) const {
        const FontEntry* f = findFont(number);
        return f ? fontEntryCodePage(*f) : m_codePage;
    }

    CharFormat buildFormat(const CharState& cs) const {
        CharFormat f;
        if (const FontEntry* font = findFont(cs.font)) {
            if (!font->name.empty()) f.face = font->name;
            f.charset = font->charset;
            f.pitchAndFamily = font->pitchAndFamily;
        }
        f.sizeTwips = cs.halfPoints * 10;
        f.weight = cs.bold ? 700 : 400;
        f.italic = cs.italic;
        f.underline = cs.underline;
        f.strikeout = cs.strike;
        f.hidden = cs.hidden;
        f.caps = cs.caps;
        f.smallCaps = cs.smallCaps;
        f.protect = cs.protect;
        f.vertical = cs.vertical;
        f.offsetTwips = cs.offsetHalfPoints * 10;
        if (cs.textColor >= 0 && std::size_t(cs.textColor) < m_colors.size() &&
            !m_colors[std::size_t(cs.textColor)].automatic) {
            f.autoTextColor = false;
            f.textColor = m_colors[std::size_t(cs.textColor)].color;
        }
        if (cs.backColor >= 0 && std::size_t(cs.backColor) < m_colors.size() &&
            !m_colors[std::size_t(cs.backColor)].automatic) {
            f.autoBackColor = false;
            f.backColor = m_colors[std::size_t(cs.backColor)].color;
        }
        f.lcid = cs.lang;
        if (cs.link >= 0 && std::size_t(cs.link) < m_links.size()) {
            f.link = true;
            f.linkTarget = m_links[std::size_t(cs.link)];
        }
        return f;
    }

    ParaFormat buildPara(const ParaState& p) const {
        ParaFormat f;
        f.alignment = p.alignment;
        f.leftIndent = p.leftIndent;
        f.rightIndent = p.rightIndent;
        f.firstIndent = p.firstIndent;
        f.spaceBefore = p.spaceBefore;
        f.spaceAfter = p.spaceAfter;
        f.lineSpacing = p.lineSpacing;
        f.lineSpacingMultiple = p.lineSpacingMultiple;
        f.tabs.assign(p.tabs.begin(), p.tabs.begin() + p.tabCount);
        f.numbering = p.numbering;
        f.numberingStyle = p.numberingStyle;
        f.numberingStart = p.numberingStart;
        f.numberingTab = p.numberingTab;
        f.bulletChar = p.bulletChar;
        f.rightToLeft = p.rightToLeft;
        if (p.listOverride != 0) {
            auto o = m_overrides.find(p.listOverride);
            if (o != m_overrides.end()) {
                auto l = m_lists.find(o->second);
                if (l != m_lists.end() && !l->second.empty()) {
                    const ListLevelInfo& level =
                        l->second[std::min<std::size_t>(std::size_t(p.listLevel), l->second.size() - 1)];
                    f.numbering = level.numbering;
                    f.numberingStyle = level.style;
                    f.numberingStart = level.start;
                    f.bulletChar = level.bulletChar;
                }
            }
        }
        return f;
    }

    static void addTab(ParaState& para, std::int32_t position, TabAlignment alignment) {
        TabStop stop{position, alignment, para.nextTabLeader};
        para.nextTabAlignment = TabAlignment::Left;
        para.nextTabLeader = TabLeader::None;
        auto* begin = para.tabs.data();
        auto* end = begin + para.tabCount;
        auto* it = std::lower_bound(begin, end, position,
                                    [](const TabStop& s, std::int32_t pos) { return s.positionTwips < pos; });
        if (it != end && it->positionTwips == position) {
            *it = stop;
            return;
        }
        if (para.tabCount >= kMaxTabStops) return;
        std::move_backward(it, end, end + 1);
        *it = stop;
        ++para.tabCount;
    }

    ParaState& pnPara() {
        const std::int32_t target = top().pnTarget;
        if (top().dest == Dest::Pn && target >= 0 && std::size_t(target) < m_stack.size())
            return m_stack[std::size_t(target)].para;
        return m_scratchPara;
    }

    void pnEnded(ParaState& para) {
        if (para.numbering == Numbering::Bullet) {
            const std::u32string before = toU32(m_pnBefore);
            if (before.size() == 1) para.bulletChar = bulletFrom(before[0]);
        } else if (para.numberingStyle != NumberingStyle::NoNumber) {
            para.numberingStyle = styleFromAffixes(toU32(m_pnBefore), toU32(m_pnAfter));
        }
    }

    // ---- tables in the header ----
    void setFamily(std::uint8_t family) {
        if (top().dest == Dest::FontTable && m_fontPending)
            m_font.pitchAndFamily = std::uint8_t((m_font.pitchAndFamily & 0x0F) | family);
    }

    void fontNameBytes(std::string_view bytes) {
        if (!m_fontPending) return;
        while (!bytes.empty()) {
            const std::size_t semi = bytes.find(';');
            m_fontDecoder.decode(bytes.substr(0, semi), m_font.name);
            if (semi == std::string_view::npos) return;
            commitFont();
            bytes.remove_prefix(semi + 1);
            if (!m_fontPending) return;
        }
    }

    void commitFont() {
        if (!m_fontPending) return;
        m_fontPending = false;
        m_fontDecoder.flush(m_font.name);
        const auto first = m_font.name.find_first_not_of(' ');
        const auto last = m_font.name.find_last_not_of(' ');
        m_font.name =
            first == std::string::npos ? std::string() : m_font.name.substr(first, last - first + 1);
        truncateUtf8(m_font.name, kMaxFaceBytes);
        m_fonts[m_fontNumber] = std::move(m_font);
        m_font = FontEntry{};
    }

    void commitColor() {
        m_colors.push_back(ColorEntry{!m_colorGiven, m_colorPending});
        m_colorGiven = false;
        m_colorPending = 0;
    }

    void hexData(std::string_view bytes, std::vector<std::uint8_t>& out) {
        for (char ch : bytes) {
            const int v = kHex[static_cast<unsigned char>(ch)];
            if (v < 0) continue;
            if (m_hexHalf < 0) {
                m_hexHalf = v;
            } else {
                out.push_back(std::uint8_t(m_hexHalf << 4 | v));
                m_hexHalf = -1;
            }
        }
    }

    void levelTextEnded() {
        // The text is a length, then literal characters with the level placeholders \'00-\'08.
        std::u32string_view text(m_levelText);
        if (!text.empty()) text.remove_prefix(1);
        std::size_t first = std::u32string_view::npos;
        std::size_t last = std::u32string_view::npos;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] < 9) {
                if (first == std::u32string_view::npos) first = i;
                last = i;
            }
        }
        if (m_level.numbering == Numbering::Bullet) {
            for (char32_t ch : text)
                if (ch >= 0x20) {
                    m_level.bulletChar = bulletFrom(ch);
                    break;
                }
        } else if (first != std::u32string_view::npos) {
            std::u32string_view after = text.substr(last + 1);
            if (!after.empty() && after.back() == U';') after.remove_suffix(1);
            m_level.style = styleFromAffixes(text.substr(0, first), after);
        }
    }

    void pictureEnded(Dest parent) {
        if (parent == Dest::Object || parent == Dest::ObjResult) {
            if (m_picture.kind != PictureKind::None) m_object.picture = std::move(m_picture);
            return;
        }
        if (!isTextDest(parent) || m_picture.kind == PictureKind::None) return;
        EmbeddedObject object;
        object.isPicture = true;
        object.picture = std::move(m_picture);
        emitObject(std::move(object));
    }

    // An object is shown by its result picture; an object whose result is only text has been shown
    // as that text already, and one with data but no result keeps its data.
    void objectEnded() {
        if (m_object.picture.kind == PictureKind::None &&
            ((m_object.data.empty() && m_object.objectClass.empty()) || m_objectResultText))
            return;
        emitObject(std::move(m_object));
        m_object = EmbeddedObject{};
    }

    void emitObject(EmbeddedObject&& object) {
        prepareText();
        flushText();
        m_sink.object(std::move(object), m_textFormat);
    }

    RtfSink& m_sink;
    Tokenizer m_tokenizer;
    ReadStatus m_status;
    bool m_started = false;
    int m_signatureStep = 0;
    bool m_finished = false;
    bool m_rootClosed = false;

    std::vector<Group> m_stack;
    std::size_t m_overflowDepth = 0;
    std::size_t m_skipDepth = 0;
    std::uint32_t m_unicodeSkipLeft = 0;
    bool m_skipBinary = false;
    char32_t m_highSurrogate = 0;

    // document
    std::uint32_t m_codePage = 1252;
    std::int32_t m_defaultFont = 0;
    std::uint16_t m_defaultLanguage = 1033;
    std::int32_t m_defaultTab = 720;
    bool m_infoSent = false;

    // fonts and colours
    std::unordered_map<std::int32_t, FontEntry> m_fonts;
    FontEntry m_font;
    std::int32_t m_fontNumber = 0;
    bool m_fontPending = false;
    std::size_t m_fontGroupDepth = 0;
    ByteDecoder m_fontDecoder;
    std::vector<ColorEntry> m_colors;
    ColorRef m_colorPending = 0;
    bool m_colorGiven = false;

    // text output
    ByteDecoder m_decoder;
    std::string m_pendingText;
    CharState m_textState;
    bool m_textStateValid = false;
    CharFormat m_textFormat;
    std::size_t m_pendingCells = 0;

    // fields
    std::vector<FieldInfo> m_fields;
    ByteDecoder m_fieldDecoder;
    std::vector<std::string> m_links;

    // pictures and objects
    Picture m_picture;
    EmbeddedObject m_object;
    bool m_objectResultText = false;
    int m_hexHalf = -1;

    // lists
    std::unordered_map<std::int32_t, std::vector<ListLevelInfo>> m_lists;
    std::unordered_map<std::int32_t, std::int32_t> m_overrides;
    std::vector<ListLevelInfo> m_listLevels;
    ListLevelInfo m_level;
    std::u32string m_levelText;
    std::int32_t m_listId = 0;
    std::int32_t m_overrideLs = 0;
    std::int32_t m_overrideListId = 0;
    std::string m_pnBefore;
    std::string m_pnAfter;
    ParaState m_scratchPara;
};

RtfReader::RtfReader(RtfSink& sink) : m_impl(std::make_unique<ReaderImpl>(sink)) {}
RtfReader::~RtfReader() = default;
bool RtfReader::feed(std::string_view chunk) {
    return m_impl->feed(chunk);
}
bool RtfReader::finish() {
    return m_impl->finish();
}
const ReadStatus& RtfReader::status() const {
    return m_impl->status();
}

Document readRtf(std::string_view rtf, ReadStatus* status) {
    DocumentBuilder builder;
    RtfReader reader(builder);
    reader.feed(rtf);
    reader.finish();
    if (status) *status = reader.status();
    return builder.takeDocument();
}

} // namespace rtf
