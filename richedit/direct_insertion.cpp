#include "richedit/direct_insertion.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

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

void insertText(QTextCursor& cursor, const QString& text, int charFormat) {
    if (text.isEmpty()) return;
    if (cursor.hasSelection()) cursor.removeSelectedText();
    QTextDocumentPrivate::get(cursor.document())->insert(cursor.position(), text, charFormat);
}

void insertBlock(QTextCursor& cursor, int blockFormat, int charFormat) {
    if (cursor.hasSelection()) cursor.removeSelectedText();
    QTextDocumentPrivate::get(cursor.document())->insertBlock(cursor.position(), blockFormat, charFormat);
}

} // namespace richedit::direct
