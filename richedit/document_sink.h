// Builds the engine's QTextDocument straight from the reader's calls, a paragraph at a time: no model
// of the whole document is ever made, so reading costs the document Qt keeps plus one paragraph.
//
// A paragraph's format arrives with its mark, after its text, so each paragraph's text is held (as
// Qt text and one format per run) until its mark comes, and then written with one block insertion.
// Loading replaces the whole content and records nothing for undo; inserting replaces the cursor's
// selection as one undo step, the first paragraph's text joining the paragraph at the cursor and the
// last one's text joining what follows it (which keeps its own paragraph format).
#pragma once

#include "richedit/object_handler.h"
#include "richedit/paragraph_writer.h"
#include "richedit/rtf/rtf_sink.h"
#include "richedit/table_sink.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>

#include <climits>
#include <functional>
#include <optional>
#include <vector>

class QTextDocument;

namespace richedit {

class DocumentSink : public rtf::RtfSink {
public:
    enum class Mode : std::uint8_t { Load, Insert };
    struct Options {
        rtf::FinalMark finalMark = rtf::FinalMark::EndsDocument;
        // The number of characters (a paragraph break counts one, an object one) taken in; whatever
        // would go beyond it is dropped and truncated() tells so.
        int limit = INT_MAX;
        // What text becomes as it enters (the engine's upper-case style), when given.
        std::function<QString(QString)> entered;
    };

    // Load: the cursor's document is emptied now and refilled; the cursor is left at its start.
    // Insert: the cursor's selection goes now; the cursor ends after the inserted content.
    DocumentSink(QTextCursor& cursor, Mode mode, const Options& options);
    DocumentSink(QTextCursor& cursor, Mode mode) : DocumentSink(cursor, mode, Options{}) {}
    ~DocumentSink() override;
    DocumentSink(const DocumentSink&) = delete;
    DocumentSink& operator=(const DocumentSink&) = delete;

    void documentInfo(const rtf::DocumentInfo& info) override;
    void text(std::string_view utf8, const rtf::CharFormat& format) override;
    void paragraphEnd(const rtf::ParaFormat& format) override;
    void object(rtf::EmbeddedObject&& object, const rtf::CharFormat& format) override;
    // An object already shared (a model's object named by several runs stays one object).
    void sharedObject(EmbeddedObjectPtr object, const rtf::CharFormat& format);
    void finish(const rtf::ParaFormat& lastParagraph) override;
    // Tables (document_sink_tables.cpp): a table's paragraphs are held until the table ends (with
    // the first thing outside a row), then the table is made and its cells filled.
    void rowBegin() override;
    void cellEnd(const rtf::ParaFormat& format) override;
    void rowEnd(const rtf::TableRow& row) override;

    // Whether the limit cut something off.
    bool truncated() const { return m_truncated; }

private:
    // A run is a piece of its paragraph's text. A text run's format is one the writer keeps; an
    // object's is its own, since it names the object.
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        const QTextCharFormat* format = nullptr;
        QTextCharFormat own;
        int formatIndex = -1; // in the document's collection, when the writer inserts directly
        const QTextCharFormat& charFormat() const { return format ? *format : own; }
    };
    struct Paragraph {
        QString text; // the runs' text, one after another
        std::vector<Run> runs;
        rtf::ParaFormat format;
        QTextCharFormat mark;
        int markIndex = -1;
        bool hasMark = false;
        bool lastRunIsText = false;
        void clear();
    };

    // Room for `wanted` more characters; counts what it grants.
    qsizetype take(qsizetype wanted);
    // Called before anything that belongs to the paragraph being filled.
    bool beginContent();
    // The paragraph's text from `start` on is a new run (joining the last one when it is text of
    // the same format), cut to the limit.
    void takeRun(qsizetype start, const QTextCharFormat* format, QTextCharFormat own, int formatIndex);
    void setMark(Paragraph& p, const ParagraphWriter::CharEntry& mark);
    void fixMark(Paragraph& p);
    // Gives the written paragraph's run and text storage to the next paragraph, which saves
    // allocations and their growth for every paragraph.
    void recycle(Paragraph& p);
    void write(Paragraph& p, bool last);
    void insertRuns(const Paragraph& p);
    // Empty paragraphs just like the one before them go in together: one insertion for a run of
    // them costs Qt far less than a block each, and documents of blank lines are common.
    bool repeatsLastBlock(const Paragraph& p) const;
    void rememberLastBlock(const Paragraph& p);
    void flushRepeats();
    void close();
    // Tables (document_sink_tables.cpp).
    void endCellParagraph(const rtf::ParaFormat& format);
    void leaveTable();
    void writeTable();
    void writeAfterTable(Paragraph& p, bool last);
    void finishRow();

    // The writer's cursor, which it keeps up to date (see ParagraphWriter::cursor).
    QTextCursor& cursor() { return m_writer.cursor(); }

    Mode m_mode;
    Options m_options;
    ParagraphWriter m_writer;
    std::vector<direct::Piece> m_pieces; // kept to spare an allocation per paragraph
    QTextDocument* m_document = nullptr;
    bool m_undoWas = false;
    bool m_closed = false;
    bool m_infoStored = false;
    rtf::CharFormat m_defaultFormat;

    Paragraph m_current;
    std::optional<Paragraph> m_ended; // ended by its mark, written once something follows it
    std::vector<Run> m_spareRuns;
    QString m_spareText;
    std::size_t m_written = 0; // paragraphs written
    const QTextCharFormat* m_lastTextFormat = nullptr;
    rtf::ParaFormat m_lastBlockFormat; // of the last paragraph written on load
    QTextCharFormat m_lastBlockMark;
    int m_lastBlockMarkIndex = -1;
    qsizetype m_repeats = 0; // empty paragraphs like the last one, not yet inserted

    long long m_used = 0; // characters taken, for the limit
    bool m_breakPending = false;
    bool m_truncated = false;

    // Tables: the rows of the table being read (a list of paragraphs per cell), the cells of the
    // row being read, and the cell being filled.
    struct Row {
        rtf::TableRow definition;
        std::vector<std::vector<Paragraph>> cells;
    };
    std::vector<Row> m_tableRows;
    int m_tableColumns = 0;
    bool m_inRow = false;
    std::vector<std::vector<Paragraph>> m_rowCells;
    std::vector<Paragraph> m_cellParagraphs;
    bool m_afterTable = false; // the cursor stands in the empty paragraph after a table

    // Insert: what the paragraph holding the text after the cursor keeps.
    QTextBlockFormat m_ownFormat;
    QTextCharFormat m_ownMark;
    QPointer<QTextList> m_ownList;
    bool m_hadList = false;
    QTextListFormat m_ownListFormat;
    // Insert into a list: the list paragraphs that come in join it, their levels shifted so that
    // the first one lands on the level of the paragraph at the cursor.
    void joinTargetList(rtf::ParaFormat& format);
    std::optional<rtf::ParaFormat> m_joinTarget;
    std::optional<int> m_joinShift;
};

} // namespace richedit
