// Fields: the instruction (\fldinst) is collected, the result (\fldrslt, also when written as an
// ignorable \*\fldrslt) is shown. A HYPERLINK result becomes link text; a SYMBOL field shows its
// character in the font it names, in place of its result.
#include "richedit/rtf/rtf_reader_impl.h"

#include <algorithm>
#include <optional>

namespace rtf {

using namespace reader;

namespace {

// Splits a field instruction into its words: quoted arguments lose their quotes, and inside quotes a
// backslash takes the next character as it is (\" and \\ in paths).
class FieldArguments {
public:
    explicit FieldArguments(std::string_view instruction) : m_text(instruction) {}

    bool atEnd() {
        skipSpace();
        return m_pos >= m_text.size();
    }

    std::string next() {
        skipSpace();
        std::string arg;
        m_quoted = m_pos < m_text.size() && m_text[m_pos] == '"';
        if (m_quoted) {
            ++m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != '"') {
                if (m_text[m_pos] == '\\' && m_pos + 1 < m_text.size()) ++m_pos;
                arg.push_back(m_text[m_pos++]);
            }
            ++m_pos;
        } else {
            while (m_pos < m_text.size() && m_text[m_pos] != ' ' && m_text[m_pos] != '\t')
                arg.push_back(m_text[m_pos++]);
        }
        return arg;
    }

    // Whether the last argument was quoted: "\\l" is an address, not a switch.
    bool quoted() const { return m_quoted; }

    // The field's kind: its first word in capitals.
    std::string kind() {
        std::string word = next();
        std::transform(word.begin(), word.end(), word.begin(), [](char c) { return char(c & ~0x20); });
        return word;
    }

private:
    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_quoted = false;
};

// A switch argument ("\l"): its letter in lower case, or 0.
char switchLetter(const std::string& arg) {
    return arg.size() == 2 && arg[0] == '\\' ? char(arg[1] | 0x20) : 0;
}

// The target of a HYPERLINK field instruction, or empty when the field is not a link.
std::string hyperlinkTarget(std::string_view instruction) {
    FieldArguments args(instruction);
    if (args.kind() != "HYPERLINK") return {};
    std::string target;
    std::string anchor;
    while (!args.atEnd()) {
        std::string arg = args.next();
        if (!args.quoted() && switchLetter(arg)) {
            std::string value = args.next();
            if (switchLetter(arg) == 'l') anchor = value;
            continue; // \o tooltip, \t frame, \m, \n: not part of the address
        }
        if (target.empty()) target = arg;
    }
    if (!anchor.empty()) target += "#" + anchor;
    return target;
}

// What a SYMBOL field asks for: SYMBOL code [\f "font"] [\s points] [\u | \a | \j] [\h].
struct SymbolRequest {
    std::uint32_t code = 0;
    std::string font;
    std::int32_t points = 0;
    char encoding = 'a'; // \a the font's code page, \u Unicode, \j Shift-JIS
};

// A number as a field writes it: decimal, or hexadecimal after 0x. Nothing above the last code point.
std::optional<std::uint32_t> parseCode(std::string_view s) {
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] | 0x20) == 'x') {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : s) {
        const char lower = char(c | 0x20);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && lower >= 'a' && lower <= 'f')
            digit = lower - 'a' + 10;
        if (digit < 0) return std::nullopt;
        value = value * std::uint32_t(base) + std::uint32_t(digit);
        if (value > 0x10FFFF) return std::nullopt;
    }
    return value;
}

std::optional<SymbolRequest> symbolRequest(std::string_view instruction) {
    FieldArguments args(instruction);
    if (args.kind() != "SYMBOL") return std::nullopt;
    const std::optional<std::uint32_t> code = parseCode(args.next());
    if (!code) return std::nullopt;
    SymbolRequest request;
    request.code = *code;
    while (!args.atEnd()) {
        const std::string arg = args.next();
        const char sw = args.quoted() ? 0 : switchLetter(arg);
        if (sw == 'f') {
            request.font = args.next();
            normalizeFaceName(request.font);
        } else if (sw == 's') {
            if (const std::optional<std::uint32_t> points = parseCode(args.next()))
                request.points = std::int32_t(std::min<std::uint32_t>(*points, 1638));
        } else if (sw == 'u' || sw == 'a' || sw == 'j') {
            request.encoding = sw;
        }
    }
    return request;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] | 0x20) : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] | 0x20) : b[i];
        if (x != y) return false;
    }
    return true;
}

// Fonts whose glyphs are pictures rather than letters: a SYMBOL field naming one that the font table
// lacks still gets the symbol character set.
bool isSymbolFontName(std::string_view name) {
    for (std::string_view symbol : {"Symbol", "Wingdings", "Wingdings 2", "Wingdings 3", "Webdings",
                                    "Marlett", "MT Extra", "ZapfDingbats", "Zapf Dingbats"})
        if (equalsIgnoringCase(name, symbol)) return true;
    return false;
}

constexpr std::uint8_t kSymbolCharset = 2;

} // namespace

void ReaderImpl::fieldWord(const Word& w) {
    Group& g = top();
    switch (w.keyword) {
    case Keyword::Field:
        m_fields.emplace_back();
        g.field = std::int32_t(m_fields.size() - 1);
        break;
    case Keyword::FldInst:
        // An instruction after the field's first result would change what is already shown.
        if (fieldOpen(g.field) && isTextDest(g.dest)) {
            g.dest = Dest::FieldInst;
            m_fieldDecoder.setCodePage(fontCodePage(g.chars.font));
        } else {
            skipGroup();
        }
        break;
    case Keyword::FldRslt:
        if (g.field >= 0 && g.field < std::int32_t(m_fields.size())) {
            // A field may have any number of results; its instruction is parsed for the first, and
            // only what the results need of it is kept.
            FieldInfo& field = m_fields[std::size_t(g.field)];
            if (!field.resultRead) {
                field.resultRead = true;
                if (isTextDest(g.dest) && symbolRequest(field.instruction)) {
                    // The result repeats the character (or is empty); the field's own request wins.
                    symbolField(field);
                    std::string().swap(field.instruction);
                    skipGroup();
                    return;
                }
                std::string target = hyperlinkTarget(field.instruction);
                // Control characters are no part of an address, and would not be written back.
                std::erase_if(target, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
                utf8Truncate(target, kMaxLinkTarget);
                std::string().swap(field.instruction);
                if (!target.empty()) {
                    target.shrink_to_fit(); // a cut copy would keep the whole allocation
                    m_links.push_back(std::move(target));
                    field.link = std::int32_t(m_links.size() - 1);
                }
            }
            if (field.link >= 0) g.chars.link = field.link;
        }
        break;
    default:
        break;
    }
}

// A field group closed: a SYMBOL field without a result still shows its character.
void ReaderImpl::fieldEnded(std::int32_t field) {
    if (std::size_t(field) >= m_fields.size()) return;
    FieldInfo& info = m_fields[std::size_t(field)];
    if (info.resultRead || !isTextDest(top().dest)) return;
    info.resultRead = true;
    symbolField(info);
    std::string().swap(info.instruction);
}

void ReaderImpl::symbolField(const FieldInfo& field) {
    const std::optional<SymbolRequest> request = symbolRequest(field.instruction);
    if (!request) return;
    CharState cs = top().chars;
    if (request->points > 0) cs.halfPoints = std::clamp(request->points * 2, 1, 3276);
    std::uint32_t codePage = fontCodePage(cs.font);
    std::optional<std::uint8_t> namedCharset;
    if (!request->font.empty()) {
        auto it = m_fontsByName.find(request->font);
        if (it != m_fontsByName.end() && findFont(it->second) &&
            findFont(it->second)->name == request->font) {
            cs.font = it->second;
            codePage = fontCodePage(cs.font);
        } else {
            namedCharset = isSymbolFontName(request->font) ? kSymbolCharset : 0;
            codePage = charsetToCodePage(*namedCharset, m_codePage);
        }
    }
    std::string text;
    const std::uint32_t code = request->code;
    if (request->encoding == 'u' || code > 0xFFFF || (code > 0xFF && request->encoding != 'j')) {
        appendUtf8(text, code);
    } else if (request->encoding == 'j') {
        std::string bytes;
        if (code > 0xFF) bytes.push_back(char(code >> 8));
        bytes.push_back(char(code & 0xFF));
        text = decodeToUtf8(932, bytes);
    } else {
        text = decodeToUtf8(codePage, std::string(1, char(code)));
    }
    // Control characters and U+0000 are no symbols.
    if (text.empty() || static_cast<unsigned char>(text[0]) < 0x20) return;
    CharFormat format = buildFormat(cs);
    if (namedCharset) {
        format.face = request->font;
        format.charset = *namedCharset;
        format.pitchAndFamily = 0;
    }
    emitText(text, format);
}

} // namespace rtf
