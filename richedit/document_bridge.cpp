/*
 * Moves content between rtf::Document models and a QTextDocument. replay feeds a model to a
 * DocumentSink paragraph by paragraph, opening and closing table rows from each paragraph's row
 * and end kind, and loadDocument and insertDocument drive it. RangeReader walks the blocks of a
 * clamped range. It caches converted formats by format index and numbers embedded objects by
 * pointer. extractDocument gathers its paragraphs into one model, while RangeSource hands them one
 * at a time to the RTF writer after the writer's format and row scans. Document-wide facts live as
 * QTextDocument properties and are read back from them.
 */
#include "richedit/document_bridge.h"

#include "richedit/document_sink.h"
#include "richedit/format_properties.h"
#include "richedit/paragraph_writer.h"

#include <QTextBlock>
#include <QTextList>
#include <QTextOption>

#include <algorithm>
#include <unordered_map>

namespace richedit {
namespace {

// Plays a model into a sink, one shared object per model object index.
void replay(const rtf::Document& model, DocumentSink& sink) {
    sink.documentInfo(rtf::DocumentInfo{model.codePage, model.defaultLanguage, model.defaultTabTwips,
                                        model.defaultFormat});
    // Objects are made lazily per model index, so several runs naming the same index share one
    // object instead of one copy each.
    std::vector<EmbeddedObjectPtr> objects(model.objects.size());
    const std::size_t count = model.paragraphs.size();
    bool inRow = false;
    for (std::size_t i = 0; i < count; ++i) {
        const rtf::Paragraph& p = model.paragraphs[i];
        // A row is opened only for a row paragraph that is not the last one, since the last
        // paragraph gets no mark and so cannot end a cell.
        if (p.row && !inRow && i + 1 < count) {
            sink.rowBegin();
            inRow = true;
        }
        for (const rtf::Run& run : p.runs) {
            // A negative or out-of-range object index falls back to the run's text, and runs with
            // empty text send nothing.
            if (run.object >= 0 && std::size_t(run.object) < objects.size()) {
                EmbeddedObjectPtr& object = objects[std::size_t(run.object)];
                if (!object)
                    object = std::make_shared<const rtf::EmbeddedObject>(model.objects[std::size_t(run.object)]);
                sink.sharedObject(object, run.format);
            } else if (!run.text.empty()) {
                sink.text(run.text, run.format);
            }
        }
        // The last paragraph gets no end call: its format goes to finish instead. For example,
        // three paragraphs give two end calls and then finish with the third's format.
        if (i + 1 == count) break;
        // Inside a row, a cell or row end closes the cell, and a row end also closes the row with
        // its definition. A plain paragraph end goes to paragraphEnd, which the sink routes into
        // the open cell.
        if (inRow && p.end != rtf::ParagraphEnd::Paragraph) {
            sink.cellEnd(p.format);
            if (p.end == rtf::ParagraphEnd::Row) {
                sink.rowEnd(*p.row);
                inRow = false;
            }
        } else {
            sink.paragraphEnd(p.format);
        }
    }
    // An empty model finishes with a default paragraph format.
    sink.finish(count ? model.paragraphs.back().format : rtf::ParaFormat{});
}

} // namespace

void storeDocumentFacts(QTextDocument& doc, const rtf::DocumentInfo& facts) {
    doc.setProperty(kDocCodePage, uint(facts.codePage));
    doc.setProperty(kDocDefaultLanguage, uint(facts.defaultLanguage));
    // The default character format is stored wrapped in a QTextFormat, so readDocumentFacts
    // unwraps it with value<QTextFormat>().
    doc.setProperty(kDocDefaultFormat, QVariant(QTextFormat(toQtCharFormat(facts.defaultFormat))));
    QTextOption option = doc.defaultTextOption();
    // A tab width of zero or less leaves the document's current tab stop distance as it was.
    if (facts.defaultTabTwips > 0) option.setTabStopDistance(twipsToPixels(facts.defaultTabTwips));
    doc.setDefaultTextOption(option);
}

// Facts that were never stored keep the DocumentInfo defaults.
rtf::DocumentInfo readDocumentFacts(const QTextDocument& doc) {
    rtf::DocumentInfo out;
    const QVariant codePage = doc.property(kDocCodePage);
    if (codePage.isValid()) out.codePage = codePage.toUInt();
    const QVariant language = doc.property(kDocDefaultLanguage);
    if (language.isValid()) out.defaultLanguage = std::uint16_t(language.toUInt());
    const QVariant defaultFormat = doc.property(kDocDefaultFormat);
    if (defaultFormat.isValid())
        out.defaultFormat = fromQtCharFormat(defaultFormat.value<QTextFormat>().toCharFormat());
    const qreal tab = doc.defaultTextOption().tabStopDistance();
    if (tab > 0) out.defaultTabTwips = pixelsToTwips(tab);
    return out;
}

RangeReader::RangeReader(const QTextDocument& doc, int from, int to) : m_breaks(doc) {
    // characterCount counts the final paragraph separator, so the last usable position is one
    // less. For "ab", that is 3 − 1 = 2. Given from 5 and to 1, to stays 1 and from clamps to 2,
    // and then they swap to [1, 2).
    const int end = std::max(0, doc.characterCount() - 1);
    if (to < 0 || to > end) to = end;
    from = std::clamp(from, 0, end);
    if (from > to) std::swap(from, to);
    m_from = from;
    m_to = to;
    m_first = doc.findBlock(from);
    m_last = doc.findBlock(to);
    m_next = m_first;
}

void RangeReader::skipParagraphBeforeLeadingTable() {
    // This applies only when the document has tables, the range starts at 0, nothing has been read
    // yet, and the first block is empty, is not the last block, and begins with U+FDD0. Position 1
    // is then already known for the next block.
    if (m_breaks.any() && m_from == 0 && m_next == m_first && m_first.length() == 1 && m_first != m_last &&
        m_first.document()->characterAt(0) == QChar(0xFDD0)) {
        m_next = m_first.next();
        m_nextPosition = 1;
    }
}

void RangeReader::scanRows(const std::function<void(const rtf::TableRow&)>& row) {
    if (!m_breaks.any()) return;
    const rtf::TableRow* previous = nullptr;
    // Each row is reported once per stretch of consecutive blocks sharing the same row object,
    // compared by pointer. A block outside any table resets the comparison.
    for (QTextBlock block = m_first; block.isValid(); block = block.next()) {
        const std::shared_ptr<const rtf::TableRow> r = m_breaks.rowOf(block);
        if (r && r.get() != previous) row(*r);
        previous = r.get();
        if (block == m_last) break;
    }
}

const RangeReader::Info& RangeReader::infoFor(const QTextFragment& fragment) {
    // Conversion and the object lookup happen once per distinct format index, however many
    // fragments use it.
    const int index = fragment.charFormatIndex();
    auto it = m_infos.find(index);
    if (it == m_infos.end()) {
        const QTextCharFormat f = fragment.charFormat();
        it = m_infos.emplace(index, Info{fromQtCharFormat(f), embeddedObjectOf(f)}).first;
    }
    return it->second;
}

// By block format index, which names the list too.
const rtf::ParaFormat& RangeReader::paraFormatOf(const QTextBlock& block) {
    const int index = block.blockFormatIndex();
    auto it = m_paraFormats.find(index);
    if (it == m_paraFormats.end()) it = m_paraFormats.emplace(index, fromQtBlockFormat(block)).first;
    return it->second;
}

void RangeReader::scanFormats(const std::function<void(const rtf::CharFormat&)>& run,
                              const std::function<void(const rtf::ParaFormat&)>& paragraph) {
    int blockStart = m_first.position();
    for (QTextBlock block = m_first; block.isValid(); block = block.next()) {
        paragraph(paraFormatOf(block));
        // Positions are counted along, not looked up: a fragment's lookup climbs the document's tree
        // (and so does starting on a block's fragments, which an empty block does not need).
        int start = blockStart;
        // An empty block uses a default iterator, which is already at its end, so no fragment is
        // visited.
        const bool empty = block.length() <= 1;
        for (QTextBlock::iterator f = empty ? QTextBlock::iterator() : block.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            const int end = start + fragment.length();
            // Only fragments that truly overlap the range report a run. A fragment [3, 8) with
            // m_from = 8 has no overlap (8 < 8 is false) and is skipped.
            if (std::max(start, m_from) < std::min(end, m_to)) run(infoFor(fragment).format);
            start = end;
        }
        if (block == m_last) break;
        blockStart += block.length();
    }
}

bool RangeReader::next(rtf::Paragraph& paragraph, std::vector<rtf::EmbeddedObject>& objects) {
    if (m_done || !m_next.isValid()) return false;
    const QTextBlock block = m_next;
    // A previous call or the skip has already computed the position, which spares the tree walk of
    // block.position().
    const int blockStart = m_nextPosition >= 0 ? m_nextPosition : block.position();
    if (block == m_last) {
        m_done = true;
    } else {
        m_next = block.next();
        // A block's length includes its separator, so the next block starts right after it.
        m_nextPosition = blockStart + block.length();
    }
    paragraph.runs.clear();
    paragraph.format = paraFormatOf(block);
    // Row and end kind are looked up only when tables exist. Paragraphs outside a row end as plain
    // paragraphs.
    paragraph.row = m_breaks.any() ? m_breaks.rowOf(block) : nullptr;
    paragraph.end = paragraph.row ? m_breaks.endOf(block) : rtf::ParagraphEnd::Paragraph;
    if (block.length() <= 1) return true; // an empty paragraph: nothing but its mark
    // One copy of the block's text, read fragment by fragment, and positions counted along.
    const QString blockText = block.text();
    int lastIndex = -1; // the format index of the paragraph's last text run
    int fragmentStart = blockStart;
    for (QTextBlock::iterator f = block.begin(); !f.atEnd(); ++f) {
        const QTextFragment fragment = f.fragment();
        const int fragmentEnd = fragmentStart + fragment.length();
        // Each fragment is clipped to the range. A fragment wholly outside it is skipped but still
        // advances fragmentStart.
        const int start = std::max(fragmentStart, m_from);
        const int end = std::min(fragmentEnd, m_to);
        fragmentStart = fragmentEnd;
        if (start >= end) continue;
        const Info& info = infoFor(fragment);
        // Each object character in the range becomes its own run naming the object's index.
        // Resetting lastIndex keeps following text from joining an earlier text run by index
        // alone.
        if (info.object) {
            for (int i = start; i < end; ++i) {
                rtf::Run run;
                run.text = "\xEF\xBF\xBC";
                run.format = info.format;
                run.object = objectIndex(info.object, objects);
                paragraph.runs.push_back(std::move(run));
            }
            lastIndex = -1;
            continue;
        }
        // The text is read as a view into the block text at offset start − blockStart, with no
        // copy.
        QStringView text = QStringView(blockText).mid(start - blockStart, end - start);
        QString replaced;
        // A copy is made only when the text holds a line separator, which becomes U+000B, the
        // model's line break.
        if (text.contains(QChar::LineSeparator)) {
            replaced = text.toString();
            replaced.replace(QChar::LineSeparator, QChar(0x0B));
            text = replaced;
        }
        const QByteArray utf8 = text.toUtf8();
        const std::string_view bytes(utf8.constData(), std::size_t(utf8.size()));
        // Text joins the previous text run when it has the same format index as the last text run,
        // or when the converted formats compare equal. Otherwise it starts a new run with no
        // object.
        if (!paragraph.runs.empty() && paragraph.runs.back().object < 0 &&
            (lastIndex == fragment.charFormatIndex() || paragraph.runs.back().format == info.format)) {
            paragraph.runs.back().text += bytes;
        } else {
            paragraph.runs.push_back(rtf::Run{std::string(bytes), info.format, -1});
        }
        lastIndex = fragment.charFormatIndex();
    }
    return true;
}

int RangeReader::objectIndex(const EmbeddedObjectPtr& object, std::vector<rtf::EmbeddedObject>& objects) {
    // emplace inserts only the first time a pointer is met, so each object is copied once and
    // keeps the vector index it had then.
    auto [it, added] = m_objectIndexes.emplace(object.get(), int(objects.size()));
    if (added) objects.push_back(*object);
    return it->second;
}

namespace {

// The writer's source over a range: the formats from one pass, then a paragraph at a time.
class RangeSource : public rtf::WriterSource {
public:
    RangeSource(const QTextDocument& doc, int from, int to) : m_doc(doc), m_reader(doc, from, to) {
        m_reader.skipParagraphBeforeLeadingTable();
        // A single paragraph slot is reused for every piece.
        m_piece.paragraphs.resize(1);
    }
    rtf::DocumentInfo facts() override { return readDocumentFacts(m_doc); }
    void scanFormats(const std::function<void(const rtf::CharFormat&)>& run,
                     const std::function<void(const rtf::ParaFormat&)>& paragraph) override {
        m_reader.scanFormats(run, paragraph);
    }
    void scanRows(const std::function<void(const rtf::TableRow&)>& row) override { m_reader.scanRows(row); }
    const rtf::Document* nextPiece() override {
        // Objects and their indexes restart with each piece, so every piece's run.object values
        // index only that piece's own objects.
        m_piece.objects.clear();
        m_reader.forgetObjects();
        if (m_reader.next(m_piece.paragraphs.front(), m_piece.objects)) {
            m_any = true;
            return &m_piece;
        }
        // Once the reader is exhausted the source ends, unless it produced nothing at all; in that
        // case one empty paragraph is returned first.
        if (m_any) return nullptr;
        m_any = true; // a range always has a paragraph, if only an empty one
        m_piece.paragraphs.front() = rtf::Paragraph{};
        return &m_piece;
    }

private:
    const QTextDocument& m_doc;
    RangeReader m_reader;
    rtf::Document m_piece;
    bool m_any = false;
};

} // namespace

bool writeRtfOfRange(const QTextDocument& doc, int from, int to, const rtf::WriteOptions& options,
                     const std::function<bool(std::string_view)>& sink) {
    RangeSource source(doc, from, to);
    // writeRtf pulls facts, format and row scans, and pieces from the source, and the sink's false
    // return stops it.
    return rtf::writeRtf(source, options, sink);
}

void loadDocument(QTextDocument& doc, const rtf::Document& model) {
    QTextCursor cursor(&doc);
    DocumentSink::Options options;
    options.finalMark = rtf::FinalMark::OpensParagraph;
    DocumentSink sink(cursor, DocumentSink::Mode::Load, options);
    replay(model, sink);
}

void insertDocument(QTextCursor& cursor, const rtf::Document& model) {
    // A null cursor, a missing document or a model with no paragraphs leaves everything untouched,
    // and no edit block is opened.
    if (cursor.isNull() || !cursor.document() || model.paragraphs.empty()) return;
    DocumentSink::Options options;
    options.finalMark = rtf::FinalMark::OpensParagraph;
    DocumentSink sink(cursor, DocumentSink::Mode::Insert, options);
    replay(model, sink);
}

rtf::Document extractDocument(const QTextDocument& doc, int from, int to) {
    rtf::Document out;
    const rtf::DocumentInfo facts = readDocumentFacts(doc);
    out.codePage = facts.codePage;
    out.defaultLanguage = facts.defaultLanguage;
    out.defaultTabTwips = facts.defaultTabTwips;
    out.defaultFormat = facts.defaultFormat;
    // Paragraphs are cleared so that only what the reader returns is kept.
    out.paragraphs.clear();
    RangeReader reader(doc, from, to);
    rtf::Paragraph paragraph;
    // forgetObjects is never called here, so object indexes stay unique across the whole extracted
    // model.
    while (reader.next(paragraph, out.objects))
        out.paragraphs.push_back(std::move(paragraph));
    // A range always yields at least one paragraph, even if it is empty.
    if (out.paragraphs.empty()) out.paragraphs.emplace_back();
    return out;
}

void applyParaFormat(QTextCursor& cursor, const rtf::ParaFormat& format) {
    if (cursor.isNull() || !cursor.document()) return;
    QTextDocument& doc = *cursor.document();
    const QTextBlock first = doc.findBlock(cursor.selectionStart());
    const QTextBlock last = doc.findBlock(cursor.selectionEnd());
    // One cursor and one edit block cover every block from the selection's start through its end,
    // so the change is a single undo step.
    QTextCursor c(first);
    c.beginEditBlock();
    ParagraphWriter writer(c);
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        c.setPosition(block.position());
        writer.formatCurrentBlock(format);
        if (block == last) break;
    }
    c.endEditBlock();
}

} // namespace richedit
