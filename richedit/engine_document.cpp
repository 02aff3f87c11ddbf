#include "richedit/engine_document.h"

#include <QTextList>

#include <private/qtextobject_p.h>

namespace richedit {
namespace {

class AppendingList : public QTextList {
public:
    explicit AppendingList(QTextDocument* document) : QTextList(document) {}

protected:
    void blockInserted(const QTextBlock& block) override {
        // What QTextBlockGroup does, less marking the other items for layout.
        auto* group = static_cast<QTextBlockGroupPrivate*>(d_ptr.data());
        if (group->blocks.isEmpty() || group->blocks.constLast() < block) {
            group->blocks.append(block);
            return;
        }
        QTextList::blockInserted(block);
    }
};

} // namespace

QTextObject* EngineDocument::createObject(const QTextFormat& format) {
    if (format.isListFormat()) return new AppendingList(this);
    return QTextDocument::createObject(format);
}

} // namespace richedit
