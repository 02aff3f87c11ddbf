// Builds an rtf::Document from the reader's sink calls.
//
// Adjacent text with equal formats becomes one run. The document's last paragraph has no mark of its
// own, so in RTF a paragraph mark that is the very last thing in the input (as every word processor
// writes one) becomes that final mark: the empty paragraph it would open is not added. In plain text
// a final line break does open an empty last line, so that kind of source keeps it.
//
// The paragraph after a table's last row stays even when empty, as in the engine's document.
#pragma once

#include "richedit/rtf/rtf_sink.h"

namespace rtf {

class DocumentBuilder : public RtfSink {
public:
    explicit DocumentBuilder(FinalMark finalMark = FinalMark::EndsDocument) : m_finalMark(finalMark) {}
    void documentInfo(const DocumentInfo& info) override;
    void text(std::string_view utf8, const CharFormat& format) override;
    void paragraphEnd(const ParaFormat& format) override;
    void object(EmbeddedObject&& object, const CharFormat& format) override;
    void rowBegin() override;
    void cellEnd(const ParaFormat& format) override;
    void rowEnd(const TableRow& row) override;
    void finish(const ParaFormat& lastParagraph) override;

    Document& document() { return m_document; }
    Document takeDocument() { return std::move(m_document); }

private:
    Document m_document;
    FinalMark m_finalMark;
    bool m_endedWithMark = false;
    std::size_t m_rowStart = 0; // the index of the current row's first paragraph
};

} // namespace rtf
