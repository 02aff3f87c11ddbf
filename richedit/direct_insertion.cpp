#include "richedit/direct_insertion.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>
#include <QtGlobal>

#if SCRIVLET_QT_PRIVATE
#include <private/qtextdocument_p.h>
#endif

#include <cstring>

namespace richedit::direct {

bool privateApiFits(const char* runningQt) {
#if SCRIVLET_QT_PRIVATE
    return runningQt && std::strcmp(runningQt, QT_VERSION_STR) == 0;
#else
    Q_UNUSED(runningQt);
    return false;
#endif
}

namespace {

int publicOnlyGuards = 0;

bool fitsRunningQt() {
    static const bool fits = [] {
        const bool fit = privateApiFits(qVersion());
        if (!fit && SCRIVLET_QT_PRIVATE)
            qWarning("Built against Qt %s but running on Qt %s: the editing engine uses public Qt only, "
                     "and long documents load more slowly.",
                     QT_VERSION_STR, qVersion());
        return fit;
    }();
    return fits;
}

// Without an index the caller inserts through a cursor, which hands Qt a copy of the format for
// every run, and Qt hashes each copy. Comparing the format once with another hashes it here; the
// copies share that hash.
void hashOnce(const QTextCharFormat& format) {
    QTextCharFormat probe;
    probe.setProperty(QTextFormat::UserProperty, true);
    (void)(format == probe);
}

} // namespace

bool enabled() {
    return publicOnlyGuards == 0 && fitsRunningQt();
}

PublicPathOnly::PublicPathOnly() {
    ++publicOnlyGuards;
}

PublicPathOnly::~PublicPathOnly() {
    --publicOnlyGuards;
}

#if SCRIVLET_QT_PRIVATE

int charFormatIndex(QTextDocument& document, const QTextCharFormat& format) {
    if (!enabled()) {
        hashOnce(format);
        return -1;
    }
    QTextFormatCollection* formats = QTextDocumentPrivate::get(&document)->formatCollection();
    if (!format.hasProperty(QTextFormat::ObjectIndex)) return formats->indexForFormat(format);
    QTextCharFormat plain = format;
    plain.clearProperty(QTextFormat::ObjectIndex);
    return formats->indexForFormat(plain);
}

int blockFormatIndex(QTextDocument& document, const QTextBlockFormat& format) {
    if (!enabled()) return -1;
    return QTextDocumentPrivate::get(&document)->formatCollection()->indexForFormat(format);
}

namespace {

// Qt's own switch for insertions that move cursors by other means.
class NoCursorMoves {
public:
    explicit NoCursorMoves(QTextDocumentPrivate* d) : m_d(d), m_was(d->blockCursorAdjustment) {
        m_d->blockCursorAdjustment = true;
    }
    ~NoCursorMoves() { m_d->blockCursorAdjustment = m_was; }
    NoCursorMoves(const NoCursorMoves&) = delete;
    NoCursorMoves& operator=(const NoCursorMoves&) = delete;

private:
    QTextDocumentPrivate* m_d;
    bool m_was;
};

} // namespace

int insertText(QTextDocument& document, int at, QStringView text, int charFormat) {
    if (text.isEmpty()) return at;
    QTextDocumentPrivate* d = QTextDocumentPrivate::get(&document);
    NoCursorMoves still(d);
    // Qt appends the text to its buffer, so a view of the caller's text will do, unless the buffer
    // is null: appending to a null string shares the viewed data instead of copying it. (A document
    // always holds its last paragraph mark, so that never happens; the copy is the safe way if it did.)
    const QString view = d->buffer().isNull()
                             ? text.toString()
                             : QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), text.size());
    d->insert(at, view, charFormat);
    return at + int(text.size());
}

int insertPieces(QTextDocument& document, int at, QStringView text, std::span<const Piece> pieces) {
    QTextDocumentPrivate* d = QTextDocumentPrivate::get(&document);
    while (!pieces.empty() && pieces.front().length <= 0)
        pieces = pieces.subspan(1);
    if (pieces.empty()) return at;
    if (pieces.size() < 2 || d->isUndoRedoEnabled()) {
        // An undo record of the whole text would redo it in one format: piece by piece, then.
        qsizetype offset = 0;
        for (const Piece& piece : pieces) {
            if (piece.length <= 0) continue;
            at = insertText(document, at, text.sliced(offset, piece.length), piece.charFormat);
            offset += piece.length;
        }
        return at;
    }
    // Every insertion through Qt finds its place in the fragment tree three times, in the paragraph
    // tree once more, and appends to the text buffer; for a paragraph of many short runs that is
    // most of a load. Qt takes the whole text in the first piece's format instead, one fragment
    // and one buffer append, and that fragment is then cut into the pieces here: each cut is one
    // insertion into the fragment tree. The paragraph's length and the change record stay Qt's.
    const int end = insertText(document, at, text, pieces[0].charFormat);
    QTextDocumentPrivate::FragmentMap& fragments = d->fragmentMap();
    // Qt may have joined the text to the fragment before it (same format, next in the buffer).
    const uint whole = fragments.findNode(end - 1);
    const int start = int(fragments.position(whole));
    const int bufferAt = fragments.fragment(whole)->stringPosition + (at - start);
    int pos = at + pieces[0].length;
    fragments.setSize(whole, pos - start);
    uint last = whole;
    int lastFormat = pieces[0].charFormat;
    for (const Piece& piece : pieces.subspan(1)) {
        if (piece.length <= 0) continue;
        if (piece.charFormat == lastFormat) {
            // One fragment for both, as Qt would have joined them.
            fragments.setSize(last, int(fragments.size(last)) + piece.length);
        } else {
            last = fragments.insert_single(pos, uint(piece.length));
            QTextFragmentData* fragment = fragments.fragment(last);
            fragment->format = piece.charFormat;
            fragment->stringPosition = bufferAt + (pos - at);
            lastFormat = piece.charFormat;
        }
        pos += piece.length;
    }
    Q_ASSERT(pos == end);
    return end;
}

int insertBlock(QTextDocument& document, int at, int blockFormat, int charFormat) {
    QTextDocumentPrivate* d = QTextDocumentPrivate::get(&document);
    NoCursorMoves still(d);
    d->insertBlock(at, blockFormat, charFormat);
    return at + 1;
}

QTextList* createList(QTextDocument& document, const QTextListFormat& format) {
    return static_cast<QTextList*>(QTextDocumentPrivate::get(&document)->createObject(format));
}

#else // public Qt only: no format ever gets an index, so nothing below charFormatIndex is reached.

int charFormatIndex(QTextDocument&, const QTextCharFormat& format) {
    hashOnce(format);
    return -1;
}

int blockFormatIndex(QTextDocument&, const QTextBlockFormat&) {
    return -1;
}

namespace {

[[noreturn]] void noIndices() {
    qFatal("Insertion by format index needs Qt's private API, which this build does not use.");
}

} // namespace

int insertText(QTextDocument&, int, QStringView, int) {
    noIndices();
}

int insertPieces(QTextDocument&, int, QStringView, std::span<const Piece>) {
    noIndices();
}

int insertBlock(QTextDocument&, int, int, int) {
    noIndices();
}

QTextList* createList(QTextDocument&, const QTextListFormat&) {
    noIndices();
}

#endif

} // namespace richedit::direct
