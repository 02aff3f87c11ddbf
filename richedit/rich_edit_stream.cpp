// The engine window's streaming: RTF and plain text in (whole document or over the selection) and
// out (whole document or the selection), through the caller's buffer callback.
#include "richedit/rich_edit_window.h"

#include "richedit/document_bridge.h"
#include "richedit/rich_edit_internal.h"
#include "richedit/rich_edit_text.h"
#include "richedit/rtf/plain_text.h"
#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <string_view>

namespace richedit {
namespace {

constexpr std::int32_t kInBuffer = 64 * 1024;
constexpr std::int32_t kOutBuffer = 4096;

// Turns a stream's bytes into a model as they arrive: RTF when the format allows it and the data
// begins with "{\rtf", text otherwise (as the engine reads text handed to it as RTF).
class IncomingDocument {
public:
    explicit IncomingDocument(std::uint32_t format)
        : m_kind(format & 3), m_unicode((format & SF_UNICODE) && (format & 3) == SF_TEXT) {}

    void feed(std::string_view chunk) {
        if (m_decided) {
            pass(chunk);
            return;
        }
        m_head.append(chunk);
        if (m_head.size() >= 5) decide();
    }

    // Text takes the given formats; RTF brings its own.
    rtf::Document finish(const rtf::CharFormat& charFormat, const rtf::ParaFormat& paraFormat) {
        if (!m_decided) decide();
        if (m_reader) {
            m_reader->finish();
            rtf::Document model = m_builder.takeDocument();
            if (m_kind == SF_RTFNOOBJS) {
                for (rtf::EmbeddedObject& object : model.objects) {
                    if (object.isPicture) continue;
                    object.isPicture = true;
                    object.objectClass.clear();
                    object.data.clear();
                }
            }
            return model;
        }
        if (m_unicode) return plainTextModel(m_bytes, true, charFormat, paraFormat);
        rtf::Document model = m_text.finish();
        applyTextFormats(model, charFormat, paraFormat);
        return model;
    }

private:
    void decide() {
        m_decided = true;
        if ((m_kind == SF_RTF || m_kind == SF_RTFNOOBJS) && m_head.compare(0, 5, "{\\rtf") == 0)
            m_reader = std::make_unique<rtf::RtfReader>(m_builder);
        pass(m_head);
        m_head.clear();
    }
    void pass(std::string_view chunk) {
        if (m_reader)
            m_reader->feed(chunk);
        else if (m_unicode)
            m_bytes.append(chunk);
        else
            m_text.feed(chunk);
    }

    std::uint32_t m_kind;
    bool m_unicode;
    bool m_decided = false;
    std::string m_head;
    rtf::DocumentBuilder m_builder;
    std::unique_ptr<rtf::RtfReader> m_reader;
    rtf::PlainTextReader m_text;
    std::string m_bytes;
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

int RichEditWindow::streamIn(std::uint32_t format, EditStream& stream) {
    if ((format & 3) == 0) {
        stream.error = 0;
        return 0;
    }
    IncomingDocument incoming(format);
    // On an error, what arrived before it is still taken in.
    readStream(stream, [&](std::string_view chunk) { incoming.feed(chunk); });

    if (format & SFF_SELECTION) {
        const int kept = textLength() - selection().length();
        {
            EditScope scope(*this, Edit::StreamInSelection);
            insertModel(scope, incoming.finish(insertionFormat(), fromQtBlockFormat(textCursor().block())));
        }
        return textLength() - kept;
    }
    {
        EditScope scope(*this, Edit::Load);
        loadWholeDocument(scope, incoming.finish(m_defaultFormat, plainParaFormat()));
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
    std::string out;
    if (kind == SF_TEXT) {
        out = plainTextOfRange(*document(), from, to, (format & SF_UNICODE) != 0);
    } else {
        rtf::WriteOptions options;
        options.objectsAsPictures = kind == SF_RTFNOOBJS;
        out = rtf::writeRtf(extractDocument(*document(), from, to), options);
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const std::int32_t size = std::int32_t(std::min<std::size_t>(kOutBuffer, out.size() - done));
        std::int32_t taken = 0;
        const std::uint32_t error = stream.callback(out.data() + done, size, &taken);
        if (error != 0) {
            stream.error = error;
            break;
        }
        if (taken <= 0) break;
        done += std::size_t(std::min(taken, size));
    }
    return int(done);
}

} // namespace richedit
