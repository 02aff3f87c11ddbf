// The engine's document: a QTextDocument whose lists take and lose items without laying out all
// their other items for each.
//
// Qt marks every item of a list for layout each time one joins or leaves it, so building,
// deleting or undoing a list of n items costs n * n item positions: a document of a few hundred
// thousand numbered paragraphs would not finish loading, and deleting twenty thousand items took
// seconds. An item joining or leaving changes only the numbers of the items after it: one change
// over their span tells the layout, and for an item joining at the end only its own paragraph.
//
// That takes Qt's private API. Without it (a build without SCRIVLET_QT_PRIVATE, or a Qt library
// other than the one built against; see direct_insertion.h) the lists are Qt's own, with the same
// items, and a list of n items costs n * n again.
#pragma once

#include <QTextDocument>

namespace richedit {

class EngineDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit EngineDocument(QObject* parent = nullptr);

protected:
    QTextObject* createObject(const QTextFormat& format) override;
};

} // namespace richedit
