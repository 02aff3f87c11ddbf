/*
 * Turns UTF-8 text that arrives in pieces into sink calls, and turns a document back into text.
 * feed() completes any sequence held in m_partial from the last piece and passes the rest to
 * decode(). decode() makes CR and LF into paragraph breaks, copies valid UTF-8 and decodes stray
 * bytes as Windows-1252. flushText() sends documentInfo once, before any other sink call. finish()
 * spends leftover bytes and ends the sink; with its own builder, it returns the document and
 * starts a fresh builder for the next text.
 */
#include "richedit/rtf/plain_text.h"

#include "richedit/rtf/rtf_codepage.h"

namespace rtf {

namespace {

// Length of the valid UTF-8 sequence at s (1-4), 0 when the bytes are not one, or -1 when the bytes
// so far are a valid beginning but the input ends before the sequence does.
int sequenceLength(const unsigned char* s, std::size_t available) {
    // The lead byte fixes the length, and C0, C1, F5 to FF and lone continuation bytes give 0. The
    // narrowed second-byte ranges turn away overlong forms (E0, F0), surrogates (ED) and code
    // points above U+10FFFF (F4). For ED A0 80 the second byte is above 9F, so the result is 0.
    const unsigned char c = s[0];
    int n;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < n; ++i) {
        if (std::size_t(i) >= available) return -1;
        const unsigned char b = s[i];
        if (i == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return 0;
    }
    return n;
}

void appendWindows1252(std::string& out, unsigned char byte) {
    out += decodeToUtf8(1252, std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

} // namespace

PlainTextReader::PlainTextReader()
    : m_builder(std::make_unique<DocumentBuilder>(FinalMark::OpensParagraph)), m_sink(m_builder.get()) {}

PlainTextReader::PlainTextReader(RtfSink& sink, const CharFormat& charFormat, const ParaFormat& paraFormat)
    : m_sink(&sink), m_charFormat(charFormat), m_paraFormat(paraFormat) {}

PlainTextReader::~PlainTextReader() = default;

void PlainTextReader::flushText() {
    if (!m_infoSent) {
        m_infoSent = true;
        DocumentInfo info;
        info.defaultFormat = m_charFormat;
        m_sink->documentInfo(info);
    }
    if (m_text.empty()) return;
    m_sink->text(m_text, m_charFormat);
    m_text.clear();
}

void PlainTextReader::paragraphBreak() {
    flushText();
    m_sink->paragraphEnd(m_paraFormat);
}

void PlainTextReader::feed(std::string_view chunk) {
    if (!m_partial.empty()) {
        // Complete the sequence cut off by the last piece (at most 3 bytes are carried).
        std::string joined = m_partial;
        m_partial.clear();
        // Four bytes finish any sequence, so -1 can only come back once the piece is spent. An
        // empty piece just puts the carried bytes back into m_partial.
        const std::size_t take = std::min<std::size_t>(chunk.size(), 4);
        joined.append(chunk.substr(0, take));
        const auto* s = reinterpret_cast<const unsigned char*>(joined.data());
        const int n = sequenceLength(s, joined.size());
        if (n < 0 && take == chunk.size()) {
            m_partial = joined;
            return;
        }
        // Example: carried E2 82 and piece AC 61 62 give joined E2 82 AC 61 62 and carried 2. n is
        // 3, so U+20AC is decoded and one byte is dropped from the piece, leaving 61 62.
        const std::size_t carried = joined.size() - take;
        if (n > 0) {
            decode(std::string_view(joined).substr(0, std::size_t(n)));
            chunk.remove_prefix(std::size_t(n) - carried);
        } else {
            // The carried lead is not the start of a character after all: it is a stray byte, and
            // whatever followed it is read again.
            appendWindows1252(m_text, static_cast<unsigned char>(joined[0]));
            m_afterCr = false;
            m_atStart = false;
            std::string rest = joined.substr(1, carried - 1);
            rest.append(chunk);
            decode(rest);
            return;
        }
    }
    decode(chunk);
}

void PlainTextReader::decode(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            // m_afterCr lasts across pieces, so the LF of a CRLF split between two pieces does not
            // break a second time.
            if (c == '\r' || (c == '\n' && !m_afterCr)) {
                paragraphBreak();
            } else if (c >= 0x20 || c == '\t' || c == '\v') {
                // Other control bytes reach no branch and are dropped; tab and U+000B, the
                // in-paragraph line break, stay as text.
                m_text.push_back(char(c));
            }
            m_afterCr = c == '\r';
            m_atStart = false;
            ++i;
            continue;
        }
        m_afterCr = false;
        const int n = sequenceLength(s + i, bytes.size() - i);
        if (n < 0) {
            m_partial.assign(bytes.substr(i));
            return;
        }
        if (n == 0) {
            appendWindows1252(m_text, c);
            ++i;
        } else {
            // Only the first character can be a BOM, even when its bytes were split between pieces
            // and joined by feed().
            const bool bom = m_atStart && n == 3 && c == 0xEF && s[i + 1] == 0xBB && s[i + 2] == 0xBF;
            if (!bom) m_text.append(bytes.substr(i, std::size_t(n)));
            i += std::size_t(n);
        }
        m_atStart = false;
    }
    // A piece's text goes on at once, so a long line is never held whole.
    flushText();
}

Document PlainTextReader::finish() {
    // A sequence still cut off when the text ends is no character, so each of its bytes becomes a
    // Windows-1252 character.
    for (char c : m_partial)
        appendWindows1252(m_text, static_cast<unsigned char>(c));
    m_partial.clear();
    flushText();
    m_sink->finish(m_paraFormat);
    m_afterCr = false;
    m_atStart = true;
    m_infoSent = false;
    if (!m_builder) return Document{};
    Document result = m_builder->takeDocument();
    m_builder = std::make_unique<DocumentBuilder>(FinalMark::OpensParagraph);
    m_sink = m_builder.get();
    return result;
}

Document readPlainText(std::string_view text) {
    PlainTextReader reader;
    reader.feed(text);
    return reader.finish();
}

std::string writePlainText(const Document& document) {
    std::string out;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        // The separator depends on how the previous paragraph ended: a cell end gives a tab,
        // anything else gives CRLF. No separator follows the last paragraph.
        if (i) out += document.paragraphs[i - 1].end == ParagraphEnd::Cell ? "\t" : "\r\n";
        for (const Run& run : document.paragraphs[i].runs) {
            if (run.object >= 0) continue;
            for (char c : run.text) {
                if (c == '\v')
                    out += "\r\n";
                else
                    out.push_back(c);
            }
        }
    }
    return out;
}

} // namespace rtf
