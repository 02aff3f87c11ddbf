// The engine window's streaming: RTF and plain text in (whole document or over the selection) and
// out (whole document or the selection), through the caller's buffer callback.
#include "richedit/rich_edit_window.h"

#include "richedit/document_bridge.h"
#include "richedit/document_sink.h"
#include "richedit/incoming_stream.h"
#include "richedit/rich_edit_internal.h"
#include "richedit/rich_edit_text.h"
#include "richedit/rtf/plain_text.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string_view>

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

bool RichEditWindow::readStream(EditStream& stream, const std::function<void(std::string_view)>& consume) {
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

rtf::ParaFormat RichEditWindow::plainParaFormat() const {
    rtf::ParaFormat para;
    if (m_styles & ES_CENTER)
        para.alignment = rtf::Alignment::Center;
    else if (m_styles & ES_RIGHT)
        para.alignment = rtf::Alignment::Right;
    return para;
}

void RichEditWindow::streamIntoDocument(EditScope& scope, std::uint32_t format, EditStream& stream,
                                        bool overSelection) {
    Q_ASSERT(m_scope && scope.allowed());
    // Text takes the formats of the place it goes to.
    const rtf::CharFormat charFormat = overSelection ? insertionFormat() : m_defaultFormat;
    const rtf::ParaFormat paraFormat = overSelection ? fromQtBlockFormat(textCursor().block()) : plainParaFormat();
    QTextCursor cursor = overSelection ? textCursor() : QTextCursor(document());
    bool truncated = false;
    {
        // The document is built as the stream arrives; what lies beyond the limit is never made.
        std::optional<DocumentSink> sink;
        DocumentSink::Options options;
        options.limit = scope.room(INT_MAX);
        options.entered = [&scope](QString text) { return scope.entered(std::move(text)); };
        const DocumentSink::Mode mode = overSelection ? DocumentSink::Mode::Insert : DocumentSink::Mode::Load;
        IncomingStream incoming(format, charFormat, paraFormat, [&](rtf::FinalMark mark) -> rtf::RtfSink& {
            options.finalMark = mark;
            sink.emplace(cursor, mode, options);
            return *sink;
        });
        // On an error, what arrived before it is still taken in.
        readStream(stream, [&](std::string_view chunk) { incoming.feed(chunk); });
        incoming.finish();
        truncated = sink && sink->truncated();
    }
    if (truncated) scope.limitReached();
    // A load leaves the caret at the start; an insertion after what it inserted.
    setTextCursor(overSelection ? cursor : QTextCursor(document()));
}

int RichEditWindow::streamIn(std::uint32_t format, EditStream& stream) {
    if ((format & 3) == 0) {
        stream.error = 0;
        return 0;
    }
    if (format & SFF_SELECTION) {
        const int kept = textLength() - selection().length();
        {
            EditScope scope(*this, Edit::StreamInSelection);
            if (scope.allowed()) streamIntoDocument(scope, format, stream, true);
        }
        return textLength() - kept;
    }
    {
        EditScope scope(*this, Edit::Load);
        if (scope.allowed()) streamIntoDocument(scope, format, stream, false);
    }
    return textLength();
}

int RichEditWindow::streamOut(std::uint32_t format, EditStream& stream) {
    stream.error = 0;
    const std::uint32_t kind = format & 3;
    if (kind == 0 || !stream.callback) return 0;
    TextPos from = 0;
    TextPos to = textLength();
    if (format & SFF_SELECTION) {
        from = selection().first();
        to = selection().last();
    }
    // Made and handed over a piece at a time: a large document is never held twice.
    OutgoingStream out(stream);
    const auto sink = [&out](std::string_view bytes) { return out(bytes); };
    if (kind == SF_TEXT) {
        writePlainTextOfRange(*document(), from, to, (format & SF_UNICODE) != 0, sink);
    } else {
        rtf::WriteOptions options;
        options.objectsAsPictures = kind == SF_RTFNOOBJS;
        writeRtfOfRange(*document(), from, to, options, sink);
    }
    return int(out.done());
}

} // namespace richedit
