// Inserting a paragraph's runs in one go must build the fragments that inserting them one by one
// builds: same text, formats and boundaries, and a document that edits and undoes alike afterwards.
#include "richedit/direct_insertion.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

namespace richedit {
namespace {

struct Fragment {
    QString text;
    int format;
    bool operator==(const Fragment&) const = default;
};

std::vector<Fragment> fragmentsOf(const QTextDocument& document) {
    std::vector<Fragment> out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator i = b.begin(); !i.atEnd(); ++i)
            out.push_back({i.fragment().text(), i.fragment().charFormatIndex()});
    return out;
}

struct Formats {
    int plain, bold, italic;
};

Formats formatsOf(QTextDocument& document) {
    QTextCharFormat bold;
    bold.setFontWeight(700);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    return {direct::charFormatIndex(document, QTextCharFormat()), direct::charFormatIndex(document, bold),
            direct::charFormatIndex(document, italic)};
}

TEST(DirectInsertion, PiecesBuildWhatInsertingThemOneByOneBuilds) {
    struct Case {
        const char* name;
        bool textBefore; // a run in the first piece's format just before: Qt joins the two
        bool undo;       // with undo records Qt must see every piece
        std::vector<std::pair<int, int>> pieces; // length, format (0 plain, 1 bold, 2 italic)
    };
    const Case cases[] = {
        {"alternating", false, false, {{2, 0}, {3, 1}, {1, 0}, {4, 2}}},
        {"joins the run before", true, false, {{2, 0}, {3, 1}, {5, 0}}},
        {"same format twice in a row", false, false, {{2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 0}}},
        {"empty pieces", false, false, {{0, 1}, {2, 0}, {0, 2}, {3, 1}, {0, 0}}},
        {"one piece", true, false, {{6, 0}}},
        {"undo on", true, true, {{2, 0}, {3, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument byPieces;
        QTextDocument oneByOne;
        for (QTextDocument* d : {&byPieces, &oneByOne}) {
            d->setUndoRedoEnabled(c.undo);
            d->setPlainText("first\nlast");
        }
        const Formats f1 = formatsOf(byPieces);
        const Formats f2 = formatsOf(oneByOne);
        ASSERT_EQ(f1.bold, f2.bold);
        const int table[] = {f1.plain, f1.bold, f1.italic};
        const int at = 6; // the start of "last"
        int before = at;
        if (c.textBefore) {
            direct::insertText(byPieces, at, u"ab", table[c.pieces[0].second]);
            direct::insertText(oneByOne, at, u"ab", table[c.pieces[0].second]);
            before = at + 2;
        }
        QString text;
        std::vector<direct::Piece> pieces;
        for (const auto& [length, format] : c.pieces) {
            pieces.push_back({length, table[format]});
            text += QString(length, QChar(u'a' + format));
        }
        const int end = direct::insertPieces(byPieces, before, text, pieces);
        int pos = before;
        qsizetype offset = 0;
        for (const direct::Piece& p : pieces) {
            pos = direct::insertText(oneByOne, pos, QStringView(text).sliced(offset, p.length), p.charFormat);
            offset += p.length;
        }
        EXPECT_EQ(end, pos);
        EXPECT_EQ(byPieces.toPlainText(), oneByOne.toPlainText());
        EXPECT_EQ(fragmentsOf(byPieces), fragmentsOf(oneByOne));

        // The fragments hold together under later edits: a deletion across them, typing into
        // them, and undoing both.
        for (QTextDocument* d : {&byPieces, &oneByOne}) {
            d->setUndoRedoEnabled(true);
            QTextCursor cursor(d);
            cursor.setPosition(before + 1);
            cursor.setPosition(end - 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.insertText("xy");
        }
        EXPECT_EQ(byPieces.toPlainText(), oneByOne.toPlainText());
        EXPECT_EQ(fragmentsOf(byPieces), fragmentsOf(oneByOne));
        byPieces.undo();
        oneByOne.undo();
        EXPECT_EQ(byPieces.toPlainText(), oneByOne.toPlainText());
        EXPECT_EQ(fragmentsOf(byPieces), fragmentsOf(oneByOne));
    }
}

} // namespace
} // namespace richedit
