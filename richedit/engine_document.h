// The engine's document: a QTextDocument whose lists take and lose items without laying out all
// their other items for each.
//
// Qt marks every item of a list for layout each time one joins or leaves it, so building,
// deleting or undoing a list of n items costs n * n item positions: a document of a few hundred
// thousand numbered paragraphs would not finish loading, and deleting twenty thousand items took
// seconds. An item joining or leaving changes only the numbers of the items after it: one change
// over their span tells the layout, and for an item joining at the end only its own paragraph.
#pragma once

#include <QTextDocument>

namespace richedit {

class EngineDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit EngineDocument(QObject* parent = nullptr) : QTextDocument(parent) {}

protected:
    QTextObject* createObject(const QTextFormat& format) override;
};

} // namespace richedit
