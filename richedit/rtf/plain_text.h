// Plain-text documents: reading UTF-8 text (with stray bytes taken as Windows-1252) into an
// rtf::Document or straight into any RtfSink, and writing a document back as UTF-8 with CRLF
// paragraph breaks.
#pragma once

#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_document.h"
#include "richedit/rtf/rtf_sink.h"

#include <memory>
#include <string>
#include <string_view>

namespace rtf {

// Reads text that arrives in pieces. CRLF, LF and CR each end a paragraph (a CRLF split between two
// pieces still counts once); a UTF-8 byte-order mark at the start is dropped. Control characters
// other than tab and the line breaks are no text: they are dropped, as the RTF reader drops them.
class PlainTextReader {
public:
    // Builds a document that finish() returns.
    PlainTextReader();
    // Sends the text to the sink as it arrives, every paragraph in the given formats. A sink meant
    // for these calls treats a final paragraph mark as FinalMark::OpensParagraph.
    PlainTextReader(RtfSink& sink, const CharFormat& charFormat, const ParaFormat& paraFormat);
    ~PlainTextReader();
    PlainTextReader(const PlainTextReader&) = delete;
    PlainTextReader& operator=(const PlainTextReader&) = delete;

    void feed(std::string_view chunk);
    // Ends the text (the sink's finish() is called); the built document, or an empty one when the
    // text went to a sink of the caller's.
    Document finish();

private:
    void decode(std::string_view bytes);
    void paragraphBreak();
    void flushText();

    std::unique_ptr<DocumentBuilder> m_builder; // when no sink was given
    RtfSink* m_sink;
    CharFormat m_charFormat;
    ParaFormat m_paraFormat;
    bool m_infoSent = false;
    std::string m_text;    // text of the current paragraph not yet sent
    std::string m_partial; // an incomplete UTF-8 sequence at the end of the last piece
    bool m_afterCr = false;
    bool m_atStart = true;
};

Document readPlainText(std::string_view text);

// The document's text in UTF-8, paragraphs separated by CRLF. Objects have no text and are left
// out; a line break inside a paragraph (U+000B) is written as CRLF too.
std::string writePlainText(const Document& document);

} // namespace rtf
