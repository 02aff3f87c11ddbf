// The interface between the RTF reader and whatever builds a document from it.
//
// The reader calls these in document order. Text arrives already decoded to UTF-8 with the character
// format in force; a paragraph mark ends the current paragraph with the paragraph format in force.
// DocumentBuilder (rtf_builder.h) turns the calls into an rtf::Document; the engine may feed them
// straight into its own document instead.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <string_view>

namespace rtf {

// Document-wide facts read from the header.
struct DocumentInfo {
    std::uint32_t codePage = 1252;
    std::uint16_t defaultLanguage = 1033;
    std::int32_t defaultTabTwips = 720;
    CharFormat defaultFormat;
};

// What a paragraph mark that is the very last call means. In RTF every writer ends the last paragraph
// with one, so it closes that paragraph; in plain text a final line break opens an empty last line.
enum class FinalMark : std::uint8_t { EndsDocument, OpensParagraph };

class RtfSink {
public:
    virtual ~RtfSink() = default;
    virtual void documentInfo(const DocumentInfo& info) = 0;
    virtual void text(std::string_view utf8, const CharFormat& format) = 0;
    virtual void paragraphEnd(const ParaFormat& format) = 0;
    virtual void object(EmbeddedObject&& object, const CharFormat& format) = 0;
    // Tables: rowBegin comes before a row's first content (what the current paragraph already holds
    // belongs to its first cell); cellEnd ends the current paragraph and with it a cell; rowEnd ends
    // the row, with its definition (one cell per cellEnd since rowBegin). Every rowBegin is followed
    // by one rowEnd with at least one cell before anything else but text, objects and marks.
    virtual void rowBegin() {}
    virtual void cellEnd(const ParaFormat& format) { paragraphEnd(format); }
    virtual void rowEnd(const TableRow& row) { (void)row; }
    // Called once at the end (also after an error): the paragraph format of the last paragraph,
    // which has no mark of its own.
    virtual void finish(const ParaFormat& lastParagraph) = 0;
};

} // namespace rtf
