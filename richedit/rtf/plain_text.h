// Plain-text documents: reading UTF-8 text (with stray bytes taken as Windows-1252) into an
// rtf::Document, and writing a document back as UTF-8 with CRLF paragraph breaks.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <string>
#include <string_view>

namespace rtf {

// Reads text that arrives in pieces. CRLF, LF and CR each end a paragraph (a CRLF split between two
// pieces still counts once); a UTF-8 byte-order mark at the start is dropped.
class PlainTextReader {
public:
    void feed(std::string_view chunk);
    Document finish();

private:
    void decode(std::string_view bytes);
    void paragraphBreak();

    Document m_document;
    std::string m_text;    // the current paragraph's text
    std::string m_partial; // an incomplete UTF-8 sequence at the end of the last piece
    bool m_afterCr = false;
    bool m_atStart = true;
};

Document readPlainText(std::string_view text);

// The document's text in UTF-8, paragraphs separated by CRLF. Objects have no text and are left
// out; a line break inside a paragraph (U+000B) is written as CRLF too.
std::string writePlainText(const Document& document);

} // namespace rtf
