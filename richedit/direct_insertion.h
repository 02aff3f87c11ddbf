// Inserting text and paragraphs into a QTextDocument by the index of their format in the document's
// format collection, for loads. A load inserts hundreds of thousands of runs; QTextCursor's
// insertText copies the format, detaches the copy to clear its object index, then hashes and
// compares it against the collection for every run, which costs more than the insertion itself.
// Looking a format up once and inserting by its index skips all of that.
//
// This reaches into Qt's private document API (QTextDocumentPrivate), as only engine_document.cpp
// does besides. insertText and insertBlock do exactly what QTextCursor does after the format
// lookup: the same insertion calls and the same undo records. insertPieces goes one step further
// and cuts a fragment of Qt's piece table into several, which only loads (no undo records) do. None
// of them moves a cursor: after every insertion Qt walks the document's whole set of cursors to move
// them, which costs as much as the insertion, so the caller keeps the position and moves its cursor
// when it next needs it. Other cursors of the document stay where they were, so this is for loads,
// which put every cursor back at the start.
//
// Only a build with SCRIVLET_QT_PRIVATE (cmake/qt_private.cmake), running on exactly the Qt library
// it was built against, goes this way. Otherwise no format gets an index, and the caller inserts
// through a QTextCursor as it does for every insertion that is not a load: the same document, at
// the cost of public Qt.
#pragma once

#include <QString>
#include <QStringView>

#include <span>

class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;
class QTextList;
class QTextListFormat;

namespace richedit::direct {

// Whether the Qt library running is the one this build's private code was compiled against (the
// version strings match exactly; a private class may change in a patch release). Always false in
// a build without the private code.
bool privateApiFits(const char* runningQt);

// Whether insertion by index is open: a build with the private code, on a Qt that fits it (checked
// once, at the first call; a misfit is logged once and the engine goes on with public Qt).
bool enabled();

// While one lives, the engine runs as if the check had failed: no indices, lists of plain
// QTextList. For tests that compare the two ways.
class PublicPathOnly {
public:
    PublicPathOnly();
    ~PublicPathOnly();
    PublicPathOnly(const PublicPathOnly&) = delete;
    PublicPathOnly& operator=(const PublicPathOnly&) = delete;
};

// The index of the format in the document's collection, added when new; -1 when insertion by
// index is not open (see enabled()), and the caller inserts through a cursor instead. The character
// format's object index is cleared first, as every cursor insertion does. Valid until the document
// is cleared. The functions below take only indices handed out here.
int charFormatIndex(QTextDocument& document, const QTextCharFormat& format);
int blockFormatIndex(QTextDocument& document, const QTextBlockFormat& format);

// Inserts at `at` and returns the position after what went in. `text` holds no paragraph separator.
int insertText(QTextDocument& document, int at, QStringView text, int charFormat);
// A piece of a paragraph's text: so many characters in one format.
struct Piece {
    int length = 0;
    int charFormat = -1;
};
// Inserts `text` at `at` as the pieces, one after another, say (their lengths add up to the text's);
// the same document as inserting each piece in turn, without undo records (see the .cpp).
int insertPieces(QTextDocument& document, int at, QStringView text, std::span<const Piece> pieces);
// A new paragraph at `at`: the paragraph there ends and the new one, of this format with this mark,
// holds what followed; returns the position after the separator. A block format naming a list
// makes the paragraph an item of that list.
int insertBlock(QTextDocument& document, int at, int blockFormat, int charFormat);
// A list of this format with no items yet, as QTextCursor::createList makes before it moves the
// cursor's paragraph into it.
QTextList* createList(QTextDocument& document, const QTextListFormat& format);

} // namespace richedit::direct
