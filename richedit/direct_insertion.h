// Inserting text and paragraphs into a QTextDocument by the index of their format in the document's
// format collection, for loads. A load inserts hundreds of thousands of runs; QTextCursor's
// insertText copies the format, detaches the copy to clear its object index, then hashes and
// compares it against the collection for every run, which costs more than the insertion itself.
// Looking a format up once and inserting by its index skips all of that.
//
// This is the one place that reaches into Qt's private document API (QTextDocumentPrivate); what it
// does is exactly what QTextCursor does after the format lookup: the same insertion calls, the same
// undo records, the same cursor moves.
#pragma once

#include <QString>

class QTextBlockFormat;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace richedit::direct {

// The index of the format in the document's collection, added when new. The character format's
// object index is cleared first, as every cursor insertion does. Valid until the document is cleared.
int charFormatIndex(QTextDocument& document, const QTextCharFormat& format);
int blockFormatIndex(QTextDocument& document, const QTextBlockFormat& format);

// Insert at the cursor, which moves past what went in. `text` holds no paragraph separator.
void insertText(QTextCursor& cursor, const QString& text, int charFormat);
// A new paragraph at the cursor: the cursor's paragraph ends there and the new one, of this format
// with this mark, holds what followed the cursor.
void insertBlock(QTextCursor& cursor, int blockFormat, int charFormat);

} // namespace richedit::direct
