#include "richedit/direct_insertion.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>

#include <private/qtextdocument_p.h>

namespace richedit::direct {

int charFormatIndex(QTextDocument& document, const QTextCharFormat& format) {
    QTextFormatCollection* formats = QTextDocumentPrivate::get(&document)->formatCollection();
    if (!format.hasProperty(QTextFormat::ObjectIndex)) return formats->indexForFormat(format);
    QTextCharFormat plain = format;
    plain.clearProperty(QTextFormat::ObjectIndex);
    return formats->indexForFormat(plain);
}

int blockFormatIndex(QTextDocument& document, const QTextBlockFormat& format) {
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

int insertBlock(QTextDocument& document, int at, int blockFormat, int charFormat) {
    QTextDocumentPrivate* d = QTextDocumentPrivate::get(&document);
    NoCursorMoves still(d);
    d->insertBlock(at, blockFormat, charFormat);
    return at + 1;
}

QTextList* createList(QTextDocument& document, const QTextListFormat& format) {
    return static_cast<QTextList*>(QTextDocumentPrivate::get(&document)->createObject(format));
}

} // namespace richedit::direct
