#include "richedit/document_stream.h"

#include "richedit/document_bridge.h"
#include "richedit/format_conversion.h"
#include "richedit/incoming_stream.h"
#include "richedit/object_handler.h"
#include "richedit/rich_edit_text.h"
#include "richedit/rtf/rtf_writer.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <string>

namespace richedit {
namespace {

constexpr std::int32_t kInBuffer = 64 * 1024;
constexpr std::int32_t kOutBuffer = 4096;

// The caller's callback takes the output in pieces of its buffer's size; false once it failed (the
// error is left in the record) or took nothing.
class OutgoingStream {
public:
    explicit OutgoingStream(EditStream& stream) : m_stream(stream) {}

    bool operator()(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t size = std::min<std::size_t>(kOutBuffer, bytes.size());
            // A copy: the callback gets a buffer it may do with as it likes.
            std::copy_n(bytes.data(), size, m_buffer);
            std::int32_t taken = 0;
            const std::uint32_t error = m_stream.callback(m_buffer, std::int32_t(size), &taken);
            if (error != 0) {
                m_stream.error = error;
                return false;
            }
            if (taken <= 0) return false;
            const std::size_t n = std::min(std::size_t(taken), size);
            m_done += n;
            bytes.remove_prefix(n);
        }
        return true;
    }
    std::size_t done() const { return m_done; }

private:
    EditStream& m_stream;
    char m_buffer[kOutBuffer];
    std::size_t m_done = 0;
};

} // namespace

void prepareEngineDocument(QTextDocument& doc, const rtf::CharFormat& defaultFormat) {
    doc.setDocumentMargin(0);
    registerObjectHandler(doc);
    // Qt's own default (a proportional 12 pt font) would hide the engine's default format.
    doc.setDefaultFont(toQtCharFormat(defaultFormat).font());
}

bool readEditStream(EditStream& stream, const std::function<void(std::string_view)>& consume) {
    stream.error = 0;
    if (!stream.callback) return true;
    std::string buffer(std::size_t(kInBuffer), '\0');
    while (true) {
        std::int32_t got = 0;
        const std::uint32_t error = stream.callback(buffer.data(), kInBuffer, &got);
        if (error != 0) {
            stream.error = error;
            return false;
        }
        if (got <= 0) return true;
        consume(std::string_view(buffer.data(), std::size_t(std::min(got, kInBuffer))));
    }
}

bool streamIntoDocument(QTextCursor& cursor, DocumentSink::Mode mode, std::uint32_t format,
                        const rtf::CharFormat& textFormat, const rtf::ParaFormat& textParagraph,
                        DocumentSink::Options options, EditStream& stream) {
    // The document is built as the stream arrives; what lies beyond the limit is never made.
    std::optional<DocumentSink> sink;
    IncomingStream incoming(format, textFormat, textParagraph, [&](rtf::FinalMark mark) -> rtf::RtfSink& {
        options.finalMark = mark;
        sink.emplace(cursor, mode, options);
        return *sink;
    });
    // On an error, what arrived before it is still taken in.
    readEditStream(stream, [&](std::string_view chunk) { incoming.feed(chunk); });
    incoming.finish();
    return sink && sink->truncated();
}

int streamOutOfDocument(const QTextDocument& doc, int from, int to, std::uint32_t format,
                        EditStream& stream) {
    stream.error = 0;
    const std::uint32_t kind = format & 3;
    if (kind == 0 || !stream.callback) return 0;
    // Made and handed over a piece at a time: a large document is never held twice.
    OutgoingStream out(stream);
    const auto sink = [&out](std::string_view bytes) { return out(bytes); };
    if (kind == SF_TEXT) {
        writePlainTextOfRange(doc, from, to, (format & SF_UNICODE) != 0, sink);
    } else {
        rtf::WriteOptions options;
        options.objectsAsPictures = kind == SF_RTFNOOBJS;
        writeRtfOfRange(doc, from, to, options, sink);
    }
    return int(out.done());
}

} // namespace richedit
