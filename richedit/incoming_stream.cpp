/*
 * Takes a byte stream in pieces and decides, from the format flags and the first five bytes,
 * whether to parse RTF or plain text. Bytes wait in m_head until five have arrived or finish runs;
 * decide then builds the reader and replays them, and later pieces pass straight through. The
 * stream is the reader's receiver and forwards each callback to the sink the factory returned.
 */
#include "richedit/incoming_stream.h"

#include "richedit/richedit_constants.h"

#include <QString>

namespace richedit {

// m_kind keeps the low two bits of format; m_unicode holds only for the SF_TEXT kind.
IncomingStream::IncomingStream(std::uint32_t format, const rtf::CharFormat& textFormat,
                               const rtf::ParaFormat& textParagraph, SinkFactory sinkFactory)
    : m_kind(format & 3), m_unicode((format & SF_UNICODE) && (format & 3) == SF_TEXT), m_textFormat(textFormat),
      m_textParagraph(textParagraph), m_sinkFactory(std::move(sinkFactory)) {}

IncomingStream::~IncomingStream() = default;

void IncomingStream::feed(std::string_view chunk) {
    if (m_decided) {
        pass(chunk);
        return;
    }
    m_head.append(chunk);
    if (m_head.size() >= 5) decide();
}

void IncomingStream::finish() {
    // A stream shorter than five bytes, empty included, is decided here and goes to the plain-text
    // reader.
    if (!m_decided) decide();
    if (m_reader) {
        m_reader->finish();
        return;
    }
    if (m_unicode) passUtf16({}, true);
    m_text->finish();
}

void IncomingStream::decide() {
    m_decided = true;
    // RTF is parsed only when the kind asks for it and the data starts with "{\rtf"; otherwise
    // even an SF_RTF stream goes to the plain-text reader.
    const bool rtf = (m_kind == SF_RTF || m_kind == SF_RTFNOOBJS) && m_head.compare(0, 5, "{\\rtf") == 0;
    if (rtf) {
        m_sink = &m_sinkFactory(rtf::FinalMark::EndsDocument);
        m_reader = std::make_unique<rtf::RtfReader>(*this);
    } else {
        m_sink = &m_sinkFactory(rtf::FinalMark::OpensParagraph);
        m_text = std::make_unique<rtf::PlainTextReader>(*this, m_textFormat, m_textParagraph);
    }
    const std::string head = std::move(m_head);
    m_head.clear();
    pass(head);
}

void IncomingStream::pass(std::string_view chunk) {
    if (m_reader)
        m_reader->feed(chunk);
    else if (m_unicode)
        passUtf16(chunk, false);
    else
        m_text->feed(chunk);
}

// UTF-16LE turned into UTF-8 a piece at a time. A surrogate pair split between two pieces is joined
// again, so the text reads as it would in one piece; a last odd byte is no character.
void IncomingStream::passUtf16(std::string_view chunk, bool last) {
    std::string data = std::move(m_utf16Carry);
    m_utf16Carry.clear();
    data.append(chunk);
    std::size_t units = data.size() / 2;
    // Example: five bytes make two units with one byte carried. A final high surrogate also waits
    // for its low half in the next piece. With last set nothing is carried and an odd final byte
    // is dropped.
    if (!last && units > 0) {
        const auto lo = static_cast<unsigned char>(data[2 * (units - 1)]);
        const auto hi = static_cast<unsigned char>(data[2 * (units - 1) + 1]);
        const char16_t unit = char16_t(lo | hi << 8);
        if (QChar::isHighSurrogate(unit)) --units;
    }
    if (!last) m_utf16Carry = data.substr(units * 2);
    if (units == 0) return;
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.data()), qsizetype(units));
    const QByteArray utf8 = text.toUtf8();
    m_text->feed(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void IncomingStream::documentInfo(const rtf::DocumentInfo& info) {
    m_sink->documentInfo(info);
}

void IncomingStream::text(std::string_view utf8, const rtf::CharFormat& format) {
    m_sink->text(utf8, format);
}

void IncomingStream::paragraphEnd(const rtf::ParaFormat& format) {
    m_sink->paragraphEnd(format);
}

void IncomingStream::object(rtf::EmbeddedObject&& object, const rtf::CharFormat& format) {
    if (m_kind == SF_RTFNOOBJS && !object.isPicture) {
        object.isPicture = true;
        object.objectClass.clear();
        object.data.clear();
    }
    m_sink->object(std::move(object), format);
}

void IncomingStream::finish(const rtf::ParaFormat& lastParagraph) {
    m_sink->finish(lastParagraph);
}

} // namespace richedit
