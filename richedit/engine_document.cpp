#include "richedit/engine_document.h"

#include <QTextList>

#include <private/qtextdocument_p.h>
#include <private/qtextobject_p.h>

namespace richedit {
namespace {

class EngineList : public QTextList {
public:
    explicit EngineList(QTextDocument* document) : QTextList(document) {}

protected:
    // What QTextBlockGroup does, less laying out the items whose numbers stay as they were.
    void blockInserted(const QTextBlock& block) override {
        QList<QTextBlock>& blocks = items();
        if (blocks.isEmpty() || blocks.constLast() < block) {
            blocks.append(block);
            return;
        }
        if (block < blocks.constFirst()) {
            blocks.prepend(block);
            renumberFrom(block);
            return;
        }
        QTextList::blockInserted(block);
    }

    void blockRemoved(const QTextBlock& block) override {
        QList<QTextBlock>& blocks = items();
        if (blocks.size() > 1 && blocks.constLast() == block) {
            blocks.removeLast();
            return;
        }
        if (blocks.size() > 1 && blocks.constFirst() == block) {
            blocks.removeFirst();
            renumberFrom(blocks.constFirst());
            return;
        }
        // The last item's removal also takes the list away.
        QTextList::blockRemoved(block);
    }

private:
    QList<QTextBlock>& items() { return static_cast<QTextBlockGroupPrivate*>(d_ptr.data())->blocks; }

    // The items from `first` on show other numbers now: one change over all of them tells the
    // layout, where Qt tells it once for every item.
    void renumberFrom(const QTextBlock& first) {
        const QTextBlock& last = items().constLast();
        const int from = first.position();
        QTextDocumentPrivate::get(document())->documentChange(from, last.position() + last.length() - from);
    }
};

} // namespace

QTextObject* EngineDocument::createObject(const QTextFormat& format) {
    if (format.isListFormat()) return new EngineList(this);
    return QTextDocument::createObject(format);
}

} // namespace richedit
