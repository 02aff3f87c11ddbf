#include "richedit/document_sink.h"

#include "richedit/document_bridge.h"
#include "richedit/format_conversion.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace richedit {

void DocumentSink::Paragraph::clear() {
    text.resize(0);
    runs.clear();
    format = rtf::ParaFormat{};
    mark = QTextCharFormat();
    markIndex = -1;
    hasMark = false;
    lastRunIsText = false;
}

DocumentSink::DocumentSink(QTextCursor& at, Mode mode, const Options& options)
    : m_mode(mode), m_options(options), m_writer(at), m_document(at.document()) {
    if (!m_document) {
        m_closed = true;
        return;
    }
    registerObjectHandler(*m_document);
    if (mode == Mode::Load) {
        m_undoWas = m_document->isUndoRedoEnabled();
        m_document->setUndoRedoEnabled(false);
        // Cleared inside the edit block, the whole load reaches the layout as one change covering
        // the whole document, which Qt lays out lazily (a step now, the rest from its timer).
        cursor() = QTextCursor(m_document);
        cursor().beginEditBlock();
        m_document->clear();
        m_writer.insertDirectly();
        return;
    }
    cursor().beginEditBlock();
    if (cursor().hasSelection()) cursor().removeSelectedText();
    m_ownFormat = cursor().blockFormat();
    m_ownMark = cursor().block().charFormat();
    m_ownList = cursor().currentList();
    m_hadList = m_ownList;
    if (m_ownList) {
        m_ownListFormat = m_ownList->format();
        m_joinTarget = fromQtBlockFormat(cursor().block());
        m_writer.continueList(m_ownList, *m_joinTarget);
    }
}

// Pasted items continue the list they land in, on screen and in what is written: they take its
// list, and at its level its numbering, instead of starting lists of their own.
void DocumentSink::joinTargetList(rtf::ParaFormat& format) {
    if (!m_joinTarget || format.numbering == rtf::Numbering::None) return;
    const rtf::ParaFormat& target = *m_joinTarget;
    if (!m_joinShift) m_joinShift = target.listLevel - format.listLevel;
    const int level = std::clamp(format.listLevel + *m_joinShift, 0, 8);
    if (level == target.listLevel) {
        format.numbering = target.numbering;
        format.numberingStyle = target.numberingStyle;
        format.numberingStart = target.numberingStart;
        format.numberingTab = target.numberingTab;
        format.bulletChar = target.bulletChar;
        format.listId = target.listId;
        format.listLevel = target.listLevel;
        format.levelText = target.levelText;
    } else if (target.listId != 0) {
        format.listId = target.listId;
        format.listLevel = level;
    }
}

DocumentSink::~DocumentSink() {
    if (!m_closed) finish(rtf::ParaFormat{});
}

void DocumentSink::documentInfo(const rtf::DocumentInfo& info) {
    m_defaultFormat = info.defaultFormat;
    if (m_closed || m_mode != Mode::Load) return;
    storeDocumentFacts(*m_document, info);
    m_infoStored = true;
}

qsizetype DocumentSink::take(qsizetype wanted) {
    const long long room = std::max(0LL, m_options.limit - m_used);
    if (wanted > room) m_truncated = true;
    const qsizetype granted = qsizetype(std::min<long long>(wanted, room));
    m_used += granted;
    return granted;
}

bool DocumentSink::beginContent() {
    if (m_closed) return false;
    if (!m_breakPending) return true;
    // The paragraph break before this paragraph is taken only now: a mark at the very end of RTF is
    // no break at all.
    if (m_truncated || take(1) < 1) return false;
    m_breakPending = false;
    if (m_ended) {
        write(*m_ended, false);
        recycle(*m_ended);
        m_ended.reset();
    }
    return true;
}

void DocumentSink::takeRun(qsizetype start, const QTextCharFormat* format, QTextCharFormat own,
                           int formatIndex) {
    Paragraph& p = m_current;
    const qsizetype wanted = p.text.size() - start;
    qsizetype granted = take(wanted);
    if (granted < wanted) {
        // Never keep half of a surrogate pair.
        if (granted > 0 && p.text.at(start + granted - 1).isHighSurrogate()) {
            --granted;
            --m_used;
        }
        p.text.truncate(start + granted);
    }
    if (granted == 0) return;
    const bool mergeable = format != nullptr;
    if (mergeable && p.lastRunIsText && m_lastTextFormat == format) {
        p.runs.back().length += granted;
        return;
    }
    p.runs.push_back(Run{start, granted, format, std::move(own), formatIndex});
    p.lastRunIsText = mergeable;
    m_lastTextFormat = format;
}

void DocumentSink::text(std::string_view utf8, const rtf::CharFormat& format) {
    leaveTable();
    if (utf8.empty() || !beginContent()) return;
    if (m_truncated && m_current.hasMark) return;
    const ParagraphWriter::CharEntry& f = m_writer.charFormat(format);
    if (!m_current.hasMark) setMark(m_current, f);
    QString& text = m_current.text;
    const qsizetype start = text.size();
    appendQtText(text, utf8);
    if (m_options.entered) {
        const QString entered = m_options.entered(text.sliced(start));
        text.truncate(start);
        text += entered;
    }
    takeRun(start, &f.format, QTextCharFormat(), f.index);
}

void DocumentSink::object(rtf::EmbeddedObject&& object, const rtf::CharFormat& format) {
    if (m_closed || m_truncated) return;
    sharedObject(std::make_shared<const rtf::EmbeddedObject>(std::move(object)), format);
}

void DocumentSink::sharedObject(EmbeddedObjectPtr object, const rtf::CharFormat& format) {
    leaveTable();
    if (!object || !beginContent()) return;
    if (m_truncated && m_current.hasMark) return;
    const ParagraphWriter::CharEntry& f = m_writer.charFormat(format);
    if (!m_current.hasMark) setMark(m_current, f);
    const qsizetype start = m_current.text.size();
    m_current.text += QChar::ObjectReplacementCharacter;
    takeRun(start, nullptr, makeObjectFormat(f.format, std::move(object)), -1);
}

// The format a paragraph's mark gets: its first run's, or for an empty paragraph the one typing
// into it would use.
void DocumentSink::fixMark(Paragraph& p) {
    if (p.hasMark) return;
    setMark(p, m_writer.lastCharFormat(m_defaultFormat));
}

void DocumentSink::recycle(Paragraph& p) {
    p.runs.clear();
    m_spareRuns = std::move(p.runs);
    p.text.resize(0);
    m_spareText = std::move(p.text);
}

void DocumentSink::setMark(Paragraph& p, const ParagraphWriter::CharEntry& mark) {
    p.mark = mark.format;
    p.markIndex = mark.index;
    p.hasMark = true;
}

void DocumentSink::paragraphEnd(const rtf::ParaFormat& format) {
    if (m_inRow) {
        endCellParagraph(format);
        return;
    }
    leaveTable();
    if (!beginContent()) return;
    fixMark(m_current);
    m_current.format = format;
    m_ended = std::move(m_current);
    m_current.clear();
    m_current.runs = std::move(m_spareRuns);
    m_current.text = std::move(m_spareText);
    m_lastTextFormat = nullptr;
    m_breakPending = true;
}

void DocumentSink::finish(const rtf::ParaFormat& lastParagraph) {
    if (m_closed) return;
    finishRow();
    leaveTable();
    if (m_breakPending && m_options.finalMark == rtf::FinalMark::OpensParagraph) beginContent();
    if (m_breakPending) {
        // The last mark ended the document, or the limit stopped before the next paragraph.
        if (m_ended) write(*m_ended, true);
    } else {
        m_current.format = lastParagraph;
        fixMark(m_current);
        write(m_current, true);
    }
    m_ended.reset();
    m_current.clear();
    close();
}

void DocumentSink::write(Paragraph& p, bool last) {
    if (m_afterTable) {
        writeAfterTable(p, last);
        return;
    }
    const bool first = m_written == 0;
    ++m_written;
    if (m_mode == Mode::Load) {
        if (first) {
            m_writer.formatCurrentBlock(p.format);
            cursor().setBlockCharFormat(p.mark);
        } else if (repeatsLastBlock(p)) {
            ++m_repeats;
            return;
        } else {
            flushRepeats();
            m_writer.startBlock(p.format, p.mark, p.markIndex);
        }
        insertRuns(p);
        rememberLastBlock(p);
        return;
    }
    joinTargetList(p.format);
    if (first) {
        // A lone paragraph only brings text; the paragraph it lands in keeps its format.
        insertRuns(p);
        if (!last) m_writer.formatCurrentBlock(p.format);
        return;
    }
    if (!last) {
        m_writer.startBlock(p.format, p.mark);
        insertRuns(p);
        return;
    }
    // The text after the cursor ends up in the last paragraph, which keeps the format and list of
    // the paragraph it came from.
    if (m_hadList && !m_ownList) {
        // Its list emptied and went away when the first paragraph left it: start it again.
        QTextBlockFormat bf = m_ownFormat;
        bf.clearProperty(QTextFormat::ObjectIndex);
        cursor().insertBlock(bf, m_ownMark);
        cursor().createList(m_ownListFormat);
    } else {
        cursor().insertBlock(m_ownFormat, m_ownMark);
    }
    insertRuns(p);
}

void DocumentSink::insertRuns(const Paragraph& p) {
    const QStringView text(p.text);
    std::size_t i = 0;
    while (i < p.runs.size()) {
        const Run& run = p.runs[i];
        if (!m_writer.insertsDirectly() || run.formatIndex < 0) {
            m_writer.insertText(text.sliced(run.start, run.length), run.charFormat());
            ++i;
            continue;
        }
        // Runs that go in by index go in together (their text is one piece of the paragraph's).
        m_pieces.clear();
        const qsizetype start = run.start;
        qsizetype end = start;
        for (; i < p.runs.size() && p.runs[i].formatIndex >= 0; ++i) {
            Q_ASSERT(p.runs[i].start == end);
            m_pieces.push_back(direct::Piece{int(p.runs[i].length), p.runs[i].formatIndex});
            end = p.runs[i].start + p.runs[i].length;
        }
        m_writer.insertPieces(text.sliced(start, end - start), m_pieces);
    }
}

bool DocumentSink::repeatsLastBlock(const Paragraph& p) const {
    // A numbered paragraph would have to join its list, which one insertion does not do.
    return p.runs.empty() && p.format.numbering == rtf::Numbering::None && p.format == m_lastBlockFormat &&
           p.mark == m_lastBlockMark;
}

void DocumentSink::rememberLastBlock(const Paragraph& p) {
    if (!(p.format == m_lastBlockFormat)) m_lastBlockFormat = p.format;
    if (!(p.mark == m_lastBlockMark)) m_lastBlockMark = p.mark;
    m_lastBlockMarkIndex = p.markIndex;
}

void DocumentSink::flushRepeats() {
    if (m_repeats == 0) return;
    m_writer.repeatBlock(m_repeats, m_lastBlockMark, m_lastBlockMarkIndex);
    m_repeats = 0;
}

void DocumentSink::close() {
    flushRepeats();
    m_closed = true;
    if (m_mode == Mode::Load && !m_infoStored) storeDocumentFacts(*m_document, rtf::DocumentInfo{});
    cursor().endEditBlock();
    if (m_mode == Mode::Load) {
        m_document->setUndoRedoEnabled(m_undoWas);
        registerObjectHandler(*m_document);
    }
}

} // namespace richedit
