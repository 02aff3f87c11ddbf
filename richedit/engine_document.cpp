#include "richedit/engine_document.h"

#include "richedit/direct_insertion.h"

#include <QTextList>

#if SCRIVLET_QT_PRIVATE
#include <private/qtextdocument_p.h>
#include <private/qtextobject_p.h>

#include <algorithm>
#endif

namespace richedit {

#if SCRIVLET_QT_PRIVATE
namespace {

// What QTextBlockGroup does when an item joins or leaves, less laying out every item once for each:
// only the items after it show other numbers, and one change over their span tells the layout.
//
// A joining item must always be reported as changed: Qt counts on it. After an item joins on a new
// paragraph, Qt takes one character back from the edit's change record, the one its own lists add
// by marking the new paragraph. Left out, the record of a load of numbered paragraphs ends a
// character short of the document, the layout no longer sees the load as a whole new document, and
// lays the whole of it out at once instead of a part at a time.
class EngineList : public QTextList {
public:
    explicit EngineList(QTextDocument* document) : QTextList(document) {}

protected:
    void blockInserted(const QTextBlock& block) override {
        QList<QTextBlock>& blocks = items();
        if (blocks.isEmpty() || blocks.constLast() < block) {
            // The usual way in: after the last item, no other number changes.
            blocks.append(block);
            QTextDocumentPrivate::get(document())->documentChange(block.position(), block.length());
            return;
        }
        const auto at = blocks.insert(std::lower_bound(blocks.begin(), blocks.end(), block), block);
        renumberFrom(*at);
    }

    void blockRemoved(const QTextBlock& block) override {
        QList<QTextBlock>& blocks = items();
        qsizetype at = -1;
        if (!blocks.isEmpty() && blocks.constLast() == block)
            at = blocks.size() - 1;
        else if (!blocks.isEmpty() && blocks.constFirst() == block)
            at = 0;
        else
            at = blocks.indexOf(block);
        if (at < 0) return;
        blocks.removeAt(at);
        if (blocks.isEmpty()) {
            // A list without items goes, as Qt's do.
            QTextDocumentPrivate::get(document())->deleteObject(this);
            return;
        }
        if (at < blocks.size()) renumberFrom(blocks.at(at));
    }

private:
    QList<QTextBlock>& items() { return static_cast<QTextBlockGroupPrivate*>(d_ptr.data())->blocks; }

    void renumberFrom(const QTextBlock& first) {
        const QTextBlock& last = items().constLast();
        const int from = first.position();
        QTextDocumentPrivate::get(document())->documentChange(from, last.position() + last.length() - from);
    }
};

} // namespace
#endif

EngineDocument::EngineDocument(QObject* parent) : QTextDocument(parent) {
    // The first document checks the Qt library against the build, so a misfit is logged when the
    // program starts rather than at its first load.
    (void)direct::enabled();
}

QTextObject* EngineDocument::createObject(const QTextFormat& format) {
#if SCRIVLET_QT_PRIVATE
    if (format.isListFormat() && direct::enabled()) return new EngineList(this);
#endif
    return QTextDocument::createObject(format);
}

} // namespace richedit
