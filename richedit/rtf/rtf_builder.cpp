/*
 * Turns sink calls into m_document. The last paragraph is always the open one: text and objects go
 * into it, and paragraphEnd() and cellEnd() give it its format and open the next. The document
 * must therefore hold a paragraph before the first call. m_endedWithMark is true only right after
 * paragraphEnd(), which lets finish() drop the empty paragraph that a final mark opened.
 */
#include "richedit/rtf/rtf_builder.h"

namespace rtf {

void DocumentBuilder::documentInfo(const DocumentInfo& info) {
    m_document.codePage = info.codePage;
    m_document.defaultLanguage = info.defaultLanguage;
    m_document.defaultTabTwips = info.defaultTabTwips;
    m_document.defaultFormat = info.defaultFormat;
}

void DocumentBuilder::text(std::string_view utf8, const CharFormat& format) {
    if (utf8.empty()) return;
    m_endedWithMark = false;
    std::vector<Run>& runs = m_document.paragraphs.back().runs;
    // Object runs never merge, so each keeps its own run and its object index.
    if (!runs.empty() && runs.back().object < 0 && runs.back().format == format) {
        runs.back().text.append(utf8);
        return;
    }
    runs.push_back(Run{std::string(utf8), format, -1});
}

void DocumentBuilder::paragraphEnd(const ParaFormat& format) {
    m_document.paragraphs.back().format = format;
    m_document.paragraphs.emplace_back();
    m_endedWithMark = true;
}

void DocumentBuilder::object(EmbeddedObject&& object, const CharFormat& format) {
    m_endedWithMark = false;
    m_document.objects.push_back(std::move(object));
    Run run;
    run.text = "\xEF\xBF\xBC"; // U+FFFC
    run.format = format;
    run.object = int(m_document.objects.size() - 1);
    m_document.paragraphs.back().runs.push_back(std::move(run));
}

void DocumentBuilder::rowBegin() {
    m_rowStart = m_document.paragraphs.size() - 1;
    m_endedWithMark = false;
}

void DocumentBuilder::cellEnd(const ParaFormat& format) {
    m_document.paragraphs.back().format = format;
    m_document.paragraphs.back().end = ParagraphEnd::Cell;
    m_document.paragraphs.emplace_back();
    m_endedWithMark = false;
}

void DocumentBuilder::rowEnd(const TableRow& row) {
    std::vector<Paragraph>& ps = m_document.paragraphs;
    // The paragraph after the last cell opened by cellEnd is the one after the row.
    if (ps.size() < 2 || m_rowStart >= ps.size() - 1) return;
    auto shared = std::make_shared<const TableRow>(row);
    // Every paragraph from the row's first to its last cell gets the same row. Example: rowBegin
    // with 5 paragraphs sets m_rowStart to 4, and two cellEnd calls make 7 paragraphs. Paragraphs
    // 4 and 5 get the row, and 5 is marked as ending it.
    for (std::size_t i = m_rowStart; i + 1 < ps.size(); ++i)
        ps[i].row = shared;
    ps[ps.size() - 2].end = ParagraphEnd::Row;
    m_endedWithMark = false;
}

void DocumentBuilder::finish(const ParaFormat& lastParagraph) {
    if (m_finalMark == FinalMark::EndsDocument && m_endedWithMark && m_document.paragraphs.size() > 1) {
        m_document.paragraphs.pop_back();
        return;
    }
    m_document.paragraphs.back().format = lastParagraph;
}

} // namespace rtf
