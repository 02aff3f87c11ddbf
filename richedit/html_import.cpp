/*
 * Turns a UTF-8 HTML fragment into an rtf::Document in one left-to-right scan, with no element
 * tree. HtmlReader::read sends '<' to tag, '&' to entity and everything else to text. All three
 * produce UTF-8 that append adds to the last paragraph as runs. Character formatting is a stack of
 * open elements. Each entry holds the full format in force inside its element, above a base entry
 * from plainOf that never closes, and the top entry formats every run. Block elements, <br> and
 * newlines inside <pre> call breakParagraph, and finish drops trailing empty paragraphs.
 */
#include "richedit/html_import.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace richedit {

namespace {

// Formatting elements open at once beyond this many are read as text without more formatting:
// malformed HTML that never closes them must not make every close cost more.
constexpr std::size_t kMaxOpenFormats = 256;

// ASCII white space only: U+00A0 (&nbsp;) is not among it, so it survives as text.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A tag name stops at the first other character, so "<b>" and "<b class=x>" both read "b".
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':';
}

// Elements whose content is not text: skipped up to their end tag.
constexpr std::array<std::string_view, 7> kSkippedElements = {"script",   "style",    "title", "template",
                                                              "noscript", "textarea", "head"};
// Elements that end the paragraph before them and begin a new one.
constexpr std::array<std::string_view, 25> kBlockElements = {
    "p",  "div",     "h1",      "h2",     "h3",         "h4",      "h5",    "h6", "li",
    "tr", "ul",      "ol",      "table",  "blockquote", "pre",     "hr",    "dl", "dt",
    "dd", "section", "article", "header", "footer",     "address", "figure"};

// Elements that never hold anything, and so have no end tag.
constexpr std::array<std::string_view, 14> kVoidElements = {"area",  "base",   "br",    "col",  "embed",
                                                            "hr",    "img",    "input", "link", "meta",
                                                            "param", "source", "track", "wbr"};

// A linear exact comparison; tag() lowers names before they get here.
template <std::size_t N> bool oneOf(const std::string& name, const std::array<std::string_view, N>& list) {
    for (std::string_view item : list)
        if (name == item) return true;
    return false;
}

struct Entity {
    std::string_view name;
    char32_t ch;
};
constexpr std::array<Entity, 16> kEntities = {{{"amp", U'&'},
                                               {"lt", U'<'},
                                               {"gt", U'>'},
                                               {"quot", U'"'},
                                               {"apos", U'\''},
                                               {"nbsp", 0xA0},
                                               {"copy", 0xA9},
                                               {"reg", 0xAE},
                                               {"trade", 0x2122},
                                               {"hellip", 0x2026},
                                               {"mdash", 0x2014},
                                               {"ndash", 0x2013},
                                               {"lsquo", 0x2018},
                                               {"rsquo", 0x2019},
                                               {"ldquo", 0x201C},
                                               {"rdquo", 0x201D}}};

struct NamedColor {
    std::string_view name;
    rtf::ColorRef color;
};
// The basic colour keywords of HTML.
constexpr std::array<NamedColor, 16> kNamedColors = {{{"black", rtf::makeColor(0, 0, 0)},
                                                      {"silver", rtf::makeColor(192, 192, 192)},
                                                      {"gray", rtf::makeColor(128, 128, 128)},
                                                      {"white", rtf::makeColor(255, 255, 255)},
                                                      {"maroon", rtf::makeColor(128, 0, 0)},
                                                      {"red", rtf::makeColor(255, 0, 0)},
                                                      {"purple", rtf::makeColor(128, 0, 128)},
                                                      {"fuchsia", rtf::makeColor(255, 0, 255)},
                                                      {"green", rtf::makeColor(0, 128, 0)},
                                                      {"lime", rtf::makeColor(0, 255, 0)},
                                                      {"olive", rtf::makeColor(128, 128, 0)},
                                                      {"yellow", rtf::makeColor(255, 255, 0)},
                                                      {"navy", rtf::makeColor(0, 0, 128)},
                                                      {"blue", rtf::makeColor(0, 0, 255)},
                                                      {"teal", rtf::makeColor(0, 128, 128)},
                                                      {"aqua", rtf::makeColor(0, 255, 255)}}};

// The value 0 to 15 of a hex digit in either case, -1 for any other character.
int hexDigit(char c) {
    c = base::lowerAscii(c);
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "#rgb", "#rrggbb", "rgb(r, g, b)" or a basic colour name (no blanks, lower case); false for
// anything else, which leaves the colour as it was.
bool parseColor(const std::string& value, rtf::ColorRef& color) {
    if (value.size() == 4 || value.size() == 7) {
        if (value[0] != '#') return false;
        // In the short form each digit stands for both nibbles: "#f0a" gives 0xff, 0x00, 0xaa,
        // while "#1a2b3c" gives 0x1a, 0x2b, 0x3c.
        const bool shortForm = value.size() == 4;
        int parts[3];
        for (int k = 0; k < 3; ++k) {
            const int hi = hexDigit(value[std::size_t(shortForm ? 1 + k : 1 + 2 * k)]);
            const int lo = hexDigit(value[std::size_t(shortForm ? 1 + k : 2 + 2 * k)]);
            if (hi < 0 || lo < 0) return false;
            parts[k] = hi * 16 + lo;
        }
        color = rtf::makeColor(parts[0], parts[1], parts[2]);
        return true;
    }
    if (value.starts_with("rgb(") && value.ends_with(")")) {
        int parts[3] = {0, 0, 0};
        int k = 0;
        // Only digits and commas may stand between the parentheses. Each component stops at 255,
        // so "rgb(300,0,12)" gives 255, 0, 12, and an empty component counts as 0. The loop ends
        // at a third comma, so parts is never indexed past 2, and the k check then rejects the
        // value.
        for (std::size_t i = 4; i + 1 < value.size() && k < 3; ++i) {
            const char c = value[i];
            if (c == ',') {
                ++k;
            } else if (c >= '0' && c <= '9') {
                parts[k] = std::min(255, parts[k] * 10 + (c - '0'));
            } else {
                return false;
            }
        }
        if (k != 2) return false;
        color = rtf::makeColor(parts[0], parts[1], parts[2]);
        return true;
    }
    for (const NamedColor& named : kNamedColors)
        if (value == named.name) {
            color = named.color;
            return true;
        }
    return false;
}

// What text starts from: the face and size of the place it goes to, with none of its effects, so
// that the HTML's own bold, italics and colours show as they were copied.
rtf::CharFormat plainOf(const rtf::CharFormat& place) {
    rtf::CharFormat plain;
    plain.face = place.face;
    plain.pitchAndFamily = place.pitchAndFamily;
    plain.charset = place.charset;
    plain.sizeTwips = place.sizeTwips;
    return plain;
}

class HtmlReader {
public:
    // The base entry has an empty element name and sits at index 0. endElement never removes it,
    // so m_formats.back() always exists for append.
    HtmlReader(std::string_view html, const rtf::CharFormat& charFormat, const rtf::ParaFormat& paraFormat)
        : m_html(html), m_paraFormat(paraFormat) {
        m_formats.push_back({std::string(), plainOf(charFormat)});
        // Text before any block goes into the model's first paragraph, which gets the same
        // paragraph format as those breakParagraph adds.
        m_model.paragraphs.front().format = paraFormat;
    }

    rtf::Document read() {
        std::size_t i = 0;
        // tag and entity each return a position at least one past the '<' or '&', so the loop
        // always advances.
        while (i < m_html.size()) {
            const char c = m_html[i];
            if (c == '<') {
                i = tag(i);
            } else if (c == '&') {
                i = entity(i);
            } else {
                const std::size_t from = i;
                while (i < m_html.size() && m_html[i] != '<' && m_html[i] != '&')
                    ++i;
                text(m_html.substr(from, i - from));
            }
        }
        finish();
        return std::move(m_model);
    }

private:
    // One entry of the formatting stack: the element that opened it and the complete format in
    // force inside it, not only what the element added.
    struct OpenFormat {
        std::string element;
        rtf::CharFormat format;
    };

    // ---- markup ----

    std::size_t tag(std::size_t at) {
        const std::size_t size = m_html.size();
        // A comment runs to the first "-->" after it; one never closed swallows the rest of the
        // input.
        if (m_html.substr(at, 4) == "<!--") {
            const std::size_t end = m_html.find("-->", at + 4);
            return end == std::string_view::npos ? size : end + 3;
        }
        std::size_t i = at + 1;
        const bool closing = i < size && m_html[i] == '/';
        if (closing) ++i;
        // After "<" or "</" a tag must begin with a name character, '!' or '?'. In "a < b" the "<"
        // is therefore text and reading resumes just after it.
        if (i >= size || !(isNameChar(m_html[i]) || m_html[i] == '!' || m_html[i] == '?')) {
            text("<"); // a "<" that starts no tag is text
            return at + 1;
        }
        std::string name;
        while (i < size && isNameChar(m_html[i]))
            name += base::lowerAscii(m_html[i++]);
        // Attributes are passed over, quoted values whole; only a style is read.
        const std::size_t attributesFrom = i;
        char quote = 0;
        // A '>' inside a quoted value does not end the tag: <a title="x>y"> ends after the closing
        // quote.
        while (i < size) {
            const char c = m_html[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
            ++i;
        }
        if (i >= size) return size; // a tag left open takes the rest with it
        // A '/' just before '>' makes the tag self-closing, and such a tag opens no format.
        const bool selfClosing = i > at && m_html[i - 1] == '/';
        const std::string_view attributes = m_html.substr(attributesFrom, i - attributesFrom);
        ++i;
        if (name.empty()) return i; // <!DOCTYPE>, <?xml?>
        // Only a start tag skips; a stray </script> goes to endElement, which finds nothing to
        // close.
        if (!closing && !selfClosing && oneOf(name, kSkippedElements)) return skipElement(name, i);
        if (closing)
            endElement(name);
        else
            startElement(name, selfClosing, attributes);
        return i;
    }

    // Past the end tag of an element whose content is not text; its end when there is none.
    std::size_t skipElement(const std::string& name, std::size_t from) {
        const std::string end = "</" + name;
        // At each '<' after the start tag, the text is compared with "</" plus the name, ignoring
        // ASCII case; with no end tag the rest of the input is skipped.
        for (std::size_t i = m_html.find('<', from); i != std::string_view::npos;
             i = m_html.find('<', i + 1)) {
            // Once too few characters remain for the end tag, no later '<' can hold it either.
            if (i + end.size() > m_html.size()) break;
            if (base::equalNoCase(m_html.substr(i, end.size()), end)) {
                const std::size_t close = m_html.find('>', i);
                return close == std::string_view::npos ? m_html.size() : close + 1;
            }
        }
        return m_html.size();
    }

    void startElement(const std::string& name, bool selfClosing, std::string_view attributes) {
        // <br> ends the paragraph even when it is empty, so repeated breaks keep blank lines
        // (finish drops only those at the very end).
        if (name == "br") {
            breakParagraph(true);
            return;
        }
        // Table cells are neither pushed nor paragraphs: a tab parts a cell from text already in
        // the row's paragraph, which <tr> started.
        if (name == "td" || name == "th") {
            if (!m_paragraphEmpty) append("\t");
            m_pendingSpace = false;
            return;
        }
        // A block ends a paragraph only when that paragraph holds text, so nested blocks such as
        // <div><p> make one break.
        if (oneOf(name, kBlockElements)) {
            breakParagraph(false);
            // m_preDepth counts open <pre> elements; a self-closing one opens nothing.
            if (name == "pre") m_preDepth += selfClosing ? 0 : 1;
        }
        // The bullet takes the format outside the <li>, since any entry for the li is pushed only
        // after it.
        if (name == "li") {
            append("\xE2\x80\xA2\t"); // a bullet and a tab, as a list reads in plain text
            m_pendingSpace = false;
        }
        // Past kMaxOpenFormats entries new elements push nothing; their end tags then close the
        // innermost open element of the same name, if there is one.
        if (selfClosing || oneOf(name, kVoidElements) || m_formats.size() > kMaxOpenFormats) return;
        rtf::CharFormat format = m_formats.back().format;
        // The bitwise | runs applyStyle even when formatFor already formatted, so <b
        // style="color:red"> is bold and red. The style is applied second, so <h1
        // style="font-weight:normal"> is not bold.
        bool formats = formatFor(name, format) | applyStyle(attributeValue(attributes, "style"), format);
        // Of <font>, only the color attribute is read.
        if (name == "font") formats |= applyColor(std::string(attributeValue(attributes, "color")), format);
        // Inline elements are held open even when they add nothing, so that their end tags close
        // what they opened; blocks often go unclosed and are held only when they format.
        if (!formats && oneOf(name, kBlockElements)) return;
        // Each entry starts as a copy of the one below, so a close restores the outer format just
        // by popping.
        m_formats.push_back({name, std::move(format)});
    }

    // The value of an attribute (ASCII case ignored), "" when the tag has none.
    static std::string_view attributeValue(std::string_view attributes, std::string_view name) {
        // Example: in ` class=x STYLE = 'a:b'`, looking up "style" passes over the class pair and
        // returns "a:b". An attribute with no '=' gives an empty value, and an unclosed quote
        // gives the rest of the attributes. The view points into m_html.
        std::size_t i = 0;
        const std::size_t size = attributes.size();
        while (i < size) {
            while (i < size && (isSpace(attributes[i]) || attributes[i] == '/'))
                ++i;
            const std::size_t nameFrom = i;
            while (i < size && !isSpace(attributes[i]) && attributes[i] != '=' && attributes[i] != '/')
                ++i;
            const std::string_view attribute = attributes.substr(nameFrom, i - nameFrom);
            while (i < size && isSpace(attributes[i]))
                ++i;
            std::string_view value;
            if (i < size && attributes[i] == '=') {
                ++i;
                while (i < size && isSpace(attributes[i]))
                    ++i;
                if (i < size && (attributes[i] == '"' || attributes[i] == '\'')) {
                    const char quote = attributes[i++];
                    const std::size_t end = std::min(attributes.find(quote, i), size);
                    value = attributes.substr(i, end - i);
                    i = end + 1;
                } else {
                    const std::size_t from = i;
                    while (i < size && !isSpace(attributes[i]))
                        ++i;
                    value = attributes.substr(from, i - from);
                }
            }
            if (base::equalNoCase(attribute, name)) return value;
            // Keeps the loop moving should a pass read neither a name nor a value.
            if (attribute.empty() && i == nameFrom) ++i;
        }
        return {};
    }

    // The few declarations of an inline style that are basic formatting; true when it held one.
    static bool applyStyle(std::string_view style, rtf::CharFormat& format) {
        bool applied = false;
        while (!style.empty()) {
            // Each declaration, split at ';', loses all white space and is lowered before
            // matching, so "Font-Weight : Bold" reads as font-weight:bold.
            const std::size_t semicolon = std::min(style.find(';'), style.size());
            std::string declaration;
            for (char c : style.substr(0, semicolon))
                if (!isSpace(c)) declaration += base::lowerAscii(c);
            style.remove_prefix(std::min(semicolon + 1, style.size()));
            const std::size_t colon = declaration.find(':');
            if (colon == std::string::npos) continue;
            const std::string property = declaration.substr(0, colon);
            const std::string value = declaration.substr(colon + 1);
            if (property == "font-weight") {
                // Besides bold and bolder, a three-character value is compared as text with "600",
                // so "600" to "900" are bold; any other value, "normal" included, sets 400.
                const bool bold =
                    value == "bold" || value == "bolder" || (value.size() == 3 && value >= "600");
                format.weight = bold ? 700 : 400;
            } else if (property == "font-style") {
                // Any other font-style, such as normal, clears italics inherited from an outer
                // element.
                format.italic = value.starts_with("italic") || value.starts_with("oblique");
            } else if (property == "text-decoration" || property == "text-decoration-line") {
                // One declaration sets both underline and strike-through: "underline" alone also
                // clears a strike-through from an outer <s>, and "none" clears both.
                format.underline = value.find("underline") != std::string::npos ? rtf::Underline::Single
                                                                                : rtf::Underline::None;
                format.strikeout = value.find("line-through") != std::string::npos;
            } else if (property == "color") {
                // A colour that does not parse is skipped and does not count as formatting.
                if (!applyColor(value, format)) continue;
            } else if (property == "background-color" || property == "background") {
                // A background shorthand counts only when its whole value is one colour.
                rtf::ColorRef back = 0;
                if (!parseColor(value, back)) continue;
                format.autoBackColor = false;
                format.backColor = back;
            } else if (property == "vertical-align") {
                // Any other vertical-align puts text back on the baseline.
                format.vertical = value == "super" ? rtf::VerticalPosition::Superscript
                                  : value == "sub" ? rtf::VerticalPosition::Subscript
                                                   : rtf::VerticalPosition::Baseline;
            } else {
                continue;
            }
            // Reached only for a recognised declaration that took effect.
            applied = true;
        }
        return applied;
    }

    void endElement(const std::string& name) {
        // An end tag of a block breaks like its start did, so text after </p> begins a new
        // paragraph.
        if (oneOf(name, kBlockElements)) {
            breakParagraph(false);
            if (name == "pre" && m_preDepth > 0) --m_preDepth;
        }
        // The innermost open element of the name closes, with whatever was left open inside it.
        for (std::size_t n = m_formats.size(); n > 1; --n) {
            // In <b><i>x</b>y the </b> pops both entries, so y is plain and the later </i> finds
            // nothing. Index 0 is never examined, and an end tag with no open match changes
            // nothing.
            if (m_formats[n - 1].element == name) {
                m_formats.resize(n - 1);
                return;
            }
        }
    }

    // Blanks are removed and letters lowered first, so "RGB(1, 2, 3)" and "#FFF" parse; on failure
    // the format is left as it was.
    static bool applyColor(const std::string& value, rtf::CharFormat& format) {
        std::string lower;
        for (char c : value)
            if (!isSpace(c)) lower += base::lowerAscii(c);
        rtf::ColorRef color = 0;
        if (!parseColor(lower, color)) return false;
        format.autoTextColor = false;
        format.textColor = color;
        return true;
    }

    // The formatting an element adds; false for an element that adds none.
    static bool formatFor(const std::string& name, rtf::CharFormat& format) {
        if (name == "b" || name == "strong" || name == "th") {
            format.weight = 700;
        } else if (name == "i" || name == "em" || name == "cite" || name == "var" || name == "dfn") {
            format.italic = true;
        } else if (name == "u" || name == "ins") {
            format.underline = rtf::Underline::Single;
        } else if (name == "s" || name == "strike" || name == "del") {
            format.strikeout = true;
        } else if (name == "sup") {
            format.vertical = rtf::VerticalPosition::Superscript;
        } else if (name == "sub") {
            format.vertical = rtf::VerticalPosition::Subscript;
        } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
            // Headings: bold, from twice the text's size down to the text's own.
            static constexpr int kPercent[] = {200, 150, 117, 100, 83, 67};
            format.weight = 700;
            // A percentage of the size in force, floored at 120 twips. From 240 twips, h1 is 480,
            // h3 is 240 * 117 / 100 = 280 in integer arithmetic, and h6 is 160. From 160 twips, h6
            // would be 107 and becomes 120.
            format.sizeTwips = std::max(120, format.sizeTwips * kPercent[name[1] - '1'] / 100);
        } else if (name == "code" || name == "tt" || name == "kbd" || name == "samp" || name == "pre") {
            format.face = "Courier New";
            format.pitchAndFamily = 0x31; // fixed pitch, modern
        } else {
            return false;
        }
        return true;
    }

    // ---- text ----

    std::size_t entity(std::size_t at) {
        std::size_t i = at + 1;
        // A name is at most 11 characters. The scan stops at the 12th position, at '<', '&' or
        // white space. Without a ';' there, the '&' is text and reading resumes after it, so
        // "AT&T" stays as written.
        const std::size_t limit = std::min(m_html.size(), at + 12);
        while (i < limit && m_html[i] != ';' && m_html[i] != '<' && m_html[i] != '&' && !isSpace(m_html[i]))
            ++i;
        if (i >= m_html.size() || m_html[i] != ';') {
            text("&");
            return at + 1;
        }
        const std::string_view name = m_html.substr(at + 1, i - at - 1);
        char32_t ch = 0;
        // "&#169;" gives 0xA9 and "&#x41;" gives 0x41. "&#;" falls through to the named lookup,
        // while "&#x;" or any bad digit leaves the '&' as text.
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            std::uint32_t value = 0;
            bool valid = name.size() > (hex ? 2u : 1u);
            for (std::size_t k = hex ? 2 : 1; k < name.size() && valid; ++k) {
                const char d = base::lowerAscii(name[k]);
                const int digit = d >= '0' && d <= '9'          ? d - '0'
                                  : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                                                : -1;
                if (digit < 0) valid = false;
                // The value stops at 0x110000 at each step, so no run of digits can overflow and a
                // too-large number still becomes U+FFFD below. std::max keeps the bad digit that
                // ends the loop from adding a negative.
                value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + std::uint32_t(std::max(digit, 0)),
                                                0x110000);
            }
            if (!valid) {
                text("&");
                return at + 1;
            }
            ch = char32_t(value);
        } else {
            for (const Entity& e : kEntities)
                if (e.name == name) ch = e.ch;
            // Names match exactly and with case, so "&AMP;" stays text; no entry holds 0, so 0
            // means not found.
            if (!ch) {
                text("&");
                return at + 1;
            }
        }
        // What no character is (a surrogate, past the last plane, nul) and the object mark read as
        // the replacement character.
        if (ch == 0 || ch == 0xFFFC || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) ch = 0xFFFD;
        std::string utf8;
        base::appendUtf8(utf8, ch);
        // The character goes through text() like typed text: "&#10;" is white space outside <pre>
        // and a line break inside it, and "&nbsp;" is kept.
        text(utf8);
        return i + 1;
    }

    // Text as it reads: runs of white space are one space (none at a paragraph's start) outside
    // preformatted text; control characters and the object mark never pass.
    void text(std::string_view raw) {
        // Outside <pre>, "  a \n b  " at a paragraph's start gives "a b" with a space still
        // pending. That space is written only before the next visible character, in that
        // character's format; breakParagraph discards it, so trailing blanks vanish.
        std::string out;
        out.reserve(raw.size());
        const char* p = raw.data();
        const char* end = p + raw.size();
        while (p < end) {
            const char32_t ch = base::decodeUtf8(p, end);
            // In <pre>, CR, LF and CR LF each end one paragraph, even an empty one. The text
            // gathered so far is flushed first so it stays in the old paragraph.
            if (m_preDepth > 0 && (ch == '\n' || ch == '\r')) {
                if (ch == '\r' && p < end && *p == '\n') ++p;
                flush(out);
                breakParagraph(true);
                continue;
            }
            // Checking for below 0x80 keeps a code point such as U+010A from being narrowed to
            // '\n'.
            if (ch < 0x80 && isSpace(char(ch))) {
                if (m_preDepth > 0) {
                    out += ch == '\t' ? '\t' : ' ';
                } else if (!m_paragraphEmpty || !out.empty()) {
                    m_pendingSpace = true;
                }
                continue;
            }
            if (m_pendingSpace) {
                out += ' ';
                m_pendingSpace = false;
            }
            // C0 controls other than white space, DEL and the C1 range are dropped; U+00A0 and
            // above pass.
            if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) continue;
            // Any value from decodeUtf8 that is no character, and the object mark, become U+FFFD.
            if (ch == 0xFFFC || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF || ch == 0)
                base::appendUtf8(out, 0xFFFD);
            else
                base::appendUtf8(out, ch);
        }
        flush(out);
    }

    void flush(std::string& out) {
        if (out.empty()) return;
        append(out);
        out.clear();
    }

    // Text joins the last run when that run's format equals the innermost open format; otherwise a
    // new run starts. So "<b>a</b><b>b</b>" gives one bold run "ab".
    void append(std::string_view utf8) {
        rtf::Paragraph& paragraph = m_model.paragraphs.back();
        const rtf::CharFormat& format = m_formats.back().format;
        if (paragraph.runs.empty() || paragraph.runs.back().format != format) {
            rtf::Run run;
            run.format = format;
            paragraph.runs.push_back(std::move(run));
        }
        paragraph.runs.back().text += utf8;
        m_paragraphEmpty = false;
    }

    // A line break always ends the paragraph; a block only ends one that holds text.
    void breakParagraph(bool always) {
        // No pending space carries into a new paragraph, even when no paragraph is made.
        m_pendingSpace = false;
        if (m_paragraphEmpty && !always) return;
        rtf::Paragraph paragraph;
        // Every paragraph gets the paragraph format passed in; HTML changes only where paragraphs
        // break.
        paragraph.format = m_paraFormat;
        m_model.paragraphs.push_back(std::move(paragraph));
        m_paragraphEmpty = true;
    }

    // At least one paragraph remains, so empty input gives one empty paragraph. Trailing breaks go
    // too: "a<br>" gives one paragraph.
    void finish() {
        // The paragraph the last block left open is no part of the text.
        while (m_model.paragraphs.size() > 1 && m_model.paragraphs.back().runs.empty())
            m_model.paragraphs.pop_back();
    }

    // The caller's input; every position and attribute view the reader handles indexes it.
    std::string_view m_html;
    rtf::ParaFormat m_paraFormat;
    rtf::Document m_model;
    // Stack of open formats; index 0 is the base entry and the back entry formats all text.
    std::vector<OpenFormat> m_formats;
    // True while the last paragraph has no text. It decides whether white space may start a
    // pending space and whether a block breaks.
    bool m_paragraphEmpty = true;
    bool m_pendingSpace = false;
    // Open <pre> elements; while above 0, white space is kept and newlines break paragraphs.
    int m_preDepth = 0;
};

} // namespace

rtf::Document htmlModel(std::string_view html, const rtf::CharFormat& charFormat,
                        const rtf::ParaFormat& paraFormat) {
    // A reader reads once, since read() moves its model out.
    return HtmlReader(html, charFormat, paraFormat).read();
}

} // namespace richedit
