// The engine's document: a QTextDocument whose lists take new last items without laying out all
// their other items again.
//
// Qt marks every item of a list for layout each time one joins it, so building a list of n items
// costs n * n item positions; a document of a few hundred thousand numbered paragraphs would not
// finish loading. An item that joins at the end changes no other item's number, so nothing else
// needs laying out: the lists of this document skip that. An item that joins anywhere else still
// goes the usual way.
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
