// The reader's text path: literal bytes, \'xx, \uN, symbol words and breaks, each routed to the
// destination of the current group; document text is decoded in the font's code page and handed to
// the sink in runs of one format.
#include "richedit/rtf/byte_scan.h"
#include "richedit/rtf/rtf_reader_impl.h"

#include <algorithm>

namespace rtf {

using namespace reader;

void ReaderImpl::textBytes(std::string_view bytes) {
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
void ReaderImpl::dropHighSurrogate() {
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        appendChar(0xFFFD);
    }
}

void ReaderImpl::literalBytes(std::string_view bytes) {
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
        if (fieldOpen(g.field)) m_fieldDecoder.decode(bytes, m_fields[std::size_t(g.field)].instruction);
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
            if (m_levelText.size() < kMaxLevelText) m_levelText.push_back(static_cast<unsigned char>(ch));
        break;
    case Dest::PnTextBefore:
        m_pnBefore.append(bytes);
        break;
    case Dest::PnTextAfter:
        m_pnAfter.append(bytes);
        break;
    case Dest::ShapePropName:
        m_shapePropName.append(
            bytes.substr(0, kMaxShapePropName - std::min(kMaxShapePropName, m_shapePropName.size())));
        break;
    default:
        break;
    }
}

void ReaderImpl::documentBytes(std::string_view bytes) {
    prepareText();
    if (top().dest == Dest::ObjResult) m_objectResultText = true;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t start = 0;
    for (std::size_t i = findControl(data, 0, bytes.size()); i < bytes.size();
         i = findControl(data, i + 1, bytes.size())) {
        // Control bytes are not text; a literal tab is a tab.
        if (i > start) m_decoder.decode(bytes.substr(start, i - start), m_pendingText);
        if (data[i] == '\t') m_pendingText.push_back('\t');
        start = i + 1;
    }
    if (start < bytes.size()) m_decoder.decode(bytes.substr(start), m_pendingText);
}

void ReaderImpl::hexByte(std::uint8_t byte) {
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
        if (fieldOpen(g.field)) m_fieldDecoder.decodeByte(byte, m_fields[std::size_t(g.field)].instruction);
        break;
    case Dest::LevelText:
        if (m_levelText.size() < kMaxLevelText) m_levelText.push_back(byte);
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

void ReaderImpl::binary(std::string_view data) {
    if (m_skipBinary) return;
    const Dest d = top().dest;
    if (d == Dest::Picture)
        m_picture.bytes.insert(m_picture.bytes.end(), data.begin(), data.end());
    else if (d == Dest::ObjData)
        m_object.data.insert(m_object.data.end(), data.begin(), data.end());
}

void ReaderImpl::unicodeWord(const Word& w) {
    if (w.keyword == Keyword::Uc)
        top().unicodeSkip = std::uint8_t(std::clamp(w.hasParam ? w.param : 1, 0, 100));
    else if (w.hasParam)
        unicodeChar(w.param);
}

void ReaderImpl::unicodeChar(std::int32_t value) {
    if (value < 0) value += 65536;
    appendChar(value < 0 ? 0xFFFD : char32_t(value));
    m_unicodeSkipLeft = top().unicodeSkip;
}

// \tab, \line, \emdash and the other words that stand for one character.
void ReaderImpl::characterWord(const Word& w) {
    appendChar(w.character);
}

void ReaderImpl::breakWord(const Word& w) {
    if (!isTextDest(top().dest)) return;
    switch (w.keyword) {
    case Keyword::Par:
        paragraphEnd();
        break;
    case Keyword::Page:
        pageBreak();
        break;
    default:
        break;
    }
}

// A \page starts the next paragraph on a new page. Inside a paragraph it also ends that paragraph (the
// model has no break character); at a paragraph's start, as word processors write it after \par, it
// only marks the paragraph that follows.
void ReaderImpl::pageBreak() {
    dropHighSurrogate();
    flushText();
    if (m_paragraphHasContent) paragraphEnd();
    m_pageBreakPending = true;
}

// One character from a control word or \u, routed to the current destination.
void ReaderImpl::appendChar(char32_t ch) {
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
        // Control characters are no text, however they are written (\'05, \u5, \u0): a tab is a
        // tab, and CR, LF and VT are line breaks, which the writer writes as \line and which read
        // back as VT. Anything else could only be written in a form that reads back as nothing.
        if (ch < 0x20 && ch != U'\t') {
            if (ch != 0x0A && ch != 0x0B && ch != 0x0D) break;
            ch = 0x0B;
        }
        prepareText();
        if (g.dest == Dest::ObjResult) m_objectResultText = true;
        m_decoder.flush(m_pendingText);
        appendUtf8(m_pendingText, ch);
        break;
    case Dest::FontTable:
        if (m_fontPending) appendUtf8(m_font.name, ch);
        break;
    case Dest::FieldInst:
        if (fieldOpen(g.field)) appendUtf8(m_fields[std::size_t(g.field)].instruction, ch);
        break;
    case Dest::LevelText:
        if (m_levelText.size() < kMaxLevelText) m_levelText.push_back(ch);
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

// Makes the pending text carry the current character format.
void ReaderImpl::prepareText() {
    ensureInfo();
    tableContent();
    const CharState& cs = top().chars;
    if (!m_textStateValid || !(cs == m_textState)) {
        flushText();
        m_textState = cs;
        m_textStateValid = true;
        m_textFormat = buildFormat(cs);
        m_decoder.setCodePage(fontCodePage(cs.font));
    }
}

void ReaderImpl::flushText() {
    m_decoder.flush(m_pendingText);
    if (!m_pendingText.empty()) {
        m_sink.text(m_pendingText, m_textFormat);
        m_pendingText.clear();
        m_paragraphHasContent = true;
    }
}

// Text in a format of its own, outside the run being collected (the next text builds its format anew).
void ReaderImpl::emitText(std::string_view utf8, const CharFormat& format) {
    prepareText();
    flushText();
    m_textStateValid = false;
    if (utf8.empty()) return;
    m_sink.text(utf8, format);
    m_paragraphHasContent = true;
}

void ReaderImpl::paragraphEnd() {
    dropHighSurrogate();
    flushText();
    ensureInfo();
    tableContent();
    if (m_table.inRow) ++m_table.paragraphsInCell;
    m_sink.paragraphEnd(paragraphFormat());
}

// The format of the paragraph that ends now; the next one starts without content or page break.
ParaFormat ReaderImpl::paragraphFormat() {
    ParaFormat f = buildPara(top().para);
    f.afterPageBreak = m_pageBreakPending;
    m_pageBreakPending = false;
    m_paragraphHasContent = false;
    return f;
}

void ReaderImpl::ensureInfo() {
    if (m_infoSent) return;
    m_infoSent = true;
    DocumentInfo info;
    info.codePage = m_codePage;
    info.defaultLanguage = m_defaultLanguage;
    info.defaultTabTwips = m_defaultTab;
    info.defaultFormat = buildFormat(CharState{});
    m_sink.documentInfo(info);
}

} // namespace rtf
