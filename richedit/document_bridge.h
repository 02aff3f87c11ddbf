// The bridge between the RTF document model (rtf::Document, plain C++) and the engine's
// QTextDocument: loading a whole model, inserting one at a cursor (paste, stream-in over a
// selection), and extracting a range back into a model for the RTF writer.
//
// Positions are QTextDocument positions, which are the engine's: UTF-16 code units, a paragraph
// break counts one, an embedded object counts one. A line break inside a paragraph is U+000B in the
// model and QChar::LineSeparator (U+2028) in the document; CR, LF and U+2029 inside a run's text
// load as line breaks as well.
#pragma once

#include "richedit/format_conversion.h"
#include "richedit/object_handler.h"
#include "richedit/rtf/rtf_document.h"
#include "richedit/rtf/rtf_sink.h"
#include "richedit/rtf/rtf_writer.h"
#include "richedit/table_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace richedit {

// The document-wide facts of a model (code page, default language and format, default tab width),
// kept in the QTextDocument beside its content.
void storeDocumentFacts(QTextDocument& doc, const rtf::DocumentInfo& facts);
rtf::DocumentInfo readDocumentFacts(const QTextDocument& doc);

// Replaces the whole content with the model. Records nothing for undo and leaves the undo stack
// empty (the document's undo setting is restored afterwards); the modified flag is the caller's.
void loadDocument(QTextDocument& doc, const rtf::Document& model);

// Inserts the model at the cursor, replacing its selection, as one undo step. The first model
// paragraph's text joins the paragraph at the cursor and the last one's text joins what follows.
// Paragraph formats travel with paragraph marks: every paragraph whose mark comes from the model
// takes the model's format; the paragraph holding the text after the cursor keeps its own. The
// cursor ends after the inserted content.
void insertDocument(QTextCursor& cursor, const rtf::Document& model);

// The range [from, to) as a model, with formats and objects (to < 0: to the end). Positions out of
// range are clamped and a reversed range is put in order. The last paragraph has no mark: a range
// ending just after a paragraph mark gives an empty last paragraph with the next paragraph's format.
rtf::Document extractDocument(const QTextDocument& doc, int from = 0, int to = -1);

// The range [from, to) as RTF (as writeRtf(extractDocument(doc, from, to)) gives it), extracted and
// written a paragraph at a time and handed to the sink in pieces; the sink returns false to stop.
// False when the sink stopped it.
bool writeRtfOfRange(const QTextDocument& doc, int from, int to, const rtf::WriteOptions& options,
                     const std::function<bool(std::string_view)>& sink);

// Reads a range of the document a paragraph at a time (positions clamped and put in order as for
// extractDocument), converting each format index of the document once. Paragraphs in table cells
// carry their row and what their mark ends (table_text.h).
class RangeReader {
public:
    RangeReader(const QTextDocument& doc, int from, int to);

    // The next paragraph of the range; the objects its runs name are appended to `objects` (once
    // each, until forgetObjects) and run.object indexes them. False after the last paragraph.
    bool next(rtf::Paragraph& paragraph, std::vector<rtf::EmbeddedObject>& objects);
    // Leaves out the empty paragraph Qt keeps before a table that starts the document (call before
    // the first next()): it was not there when the table was read.
    void skipParagraphBeforeLeadingTable();
    // Every table row's definition in the range, in order.
    void scanRows(const std::function<void(const rtf::TableRow&)>& row);
    // The objects vector was emptied: objects met again are added again.
    void forgetObjects() { m_objectIndexes.clear(); }
    // Every paragraph's format and every run's format in the range, in order.
    void scanFormats(const std::function<void(const rtf::CharFormat&)>& run,
                     const std::function<void(const rtf::ParaFormat&)>& paragraph);

private:
    struct Info {
        rtf::CharFormat format;
        EmbeddedObjectPtr object;
    };
    const Info& infoFor(const QTextFragment& fragment);
    const rtf::ParaFormat& paraFormatOf(const QTextBlock& block);
    int objectIndex(const EmbeddedObjectPtr& object, std::vector<rtf::EmbeddedObject>& objects);

    TableBreaks m_breaks;
    int m_from = 0;
    int m_to = 0;
    QTextBlock m_first;
    QTextBlock m_last;
    QTextBlock m_next;
    int m_nextPosition = -1; // of m_next, once known
    bool m_done = false;
    std::unordered_map<int, Info> m_infos;
    std::unordered_map<int, rtf::ParaFormat> m_paraFormats;
    std::unordered_map<const rtf::EmbeddedObject*, int> m_objectIndexes;
};

// Gives every paragraph touched by the cursor's selection the format, numbering included: numbered
// paragraphs join the list of the paragraph before them when it is numbered alike, else a new list.
void applyParaFormat(QTextCursor& cursor, const rtf::ParaFormat& format);

} // namespace richedit
