// The engine's document: a QTextDocument whose lists gain and lose items at either end at a
// constant cost.
//
// Qt marks every item of a list for layout each time one joins or leaves it, so building,
// deleting or undoing a list of n items costs n * n item positions: a document of a few hundred
// thousand numbered paragraphs would not finish loading, and deleting twenty thousand took
// seconds. An item joining or leaving at the end changes no other item's number; one at the start
// changes all the others', which one change over their span tells the layout. Items joining or
// leaving in between go the usual way.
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
