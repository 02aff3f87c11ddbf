// A stream coming into the engine, read as it arrives: RTF when the stream format allows it and the
// data begins with "{\rtf", text otherwise (as the engine reads text handed to it as RTF), UTF-16LE
// text when the format says Unicode. What is read goes straight to a sink (the document being built,
// or a model), which is asked for once the kind of data is known.
#pragma once

#include "richedit/rtf/plain_text.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_sink.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace richedit {

class IncomingStream : public rtf::RtfSink {
public:
    // Gives the sink for the data, told how a final paragraph mark counts for its kind.
    using SinkFactory = std::function<rtf::RtfSink&(rtf::FinalMark)>;

    // `format` is the engine's stream format (SF_TEXT, SF_RTF, SF_RTFNOOBJS, SF_UNICODE); text takes
    // the given formats, RTF brings its own.
    IncomingStream(std::uint32_t format, const rtf::CharFormat& textFormat, const rtf::ParaFormat& textParagraph,
                   SinkFactory sinkFactory);
    ~IncomingStream() override;

    void feed(std::string_view chunk);
    // Ends the data; the sink gets its finish() call.
    void finish();

    // What the readers send, passed on (objects as their pictures for SF_RTFNOOBJS).
    void documentInfo(const rtf::DocumentInfo& info) override;
    void text(std::string_view utf8, const rtf::CharFormat& format) override;
    void paragraphEnd(const rtf::ParaFormat& format) override;
    void object(rtf::EmbeddedObject&& object, const rtf::CharFormat& format) override;
    void rowBegin() override { m_sink->rowBegin(); }
    void cellEnd(const rtf::ParaFormat& format) override { m_sink->cellEnd(format); }
    void rowEnd(const rtf::TableRow& row) override { m_sink->rowEnd(row); }
    void finish(const rtf::ParaFormat& lastParagraph) override;

private:
    void decide();
    void pass(std::string_view chunk);
    void passUtf16(std::string_view chunk, bool last);

    std::uint32_t m_kind;
    bool m_unicode;
    rtf::CharFormat m_textFormat;
    rtf::ParaFormat m_textParagraph;
    SinkFactory m_sinkFactory;
    rtf::RtfSink* m_sink = nullptr;
    bool m_decided = false;
    std::string m_head;
    std::unique_ptr<rtf::RtfReader> m_reader;
    std::unique_ptr<rtf::PlainTextReader> m_text;
    std::string m_utf16Carry; // an odd byte, or a high surrogate waiting for its low half
};

} // namespace richedit
