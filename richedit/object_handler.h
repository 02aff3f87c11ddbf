// Embedded objects inside a QTextDocument: the character format that carries an rtf::EmbeddedObject
// on its one U+FFFC character, and the text-object handler that sizes and draws it (the picture, or
// a framed box with the type's icon and class name when there is no picture Qt can decode).
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QTextCharFormat>
#include <QTextObjectInterface>

#include <memory>

class QTextDocument;

namespace richedit {

// Shared and immutable: copying the character (within the document, through undo) shares it.
using EmbeddedObjectPtr = std::shared_ptr<const rtf::EmbeddedObject>;

} // namespace richedit

Q_DECLARE_METATYPE(richedit::EmbeddedObjectPtr)

namespace richedit {

// `base` with the object attached: objectType kEmbeddedObjectType and the object in CharObject.
QTextCharFormat makeObjectFormat(const QTextCharFormat& base, EmbeddedObjectPtr object);
// The object a format carries, or null for text.
EmbeddedObjectPtr embeddedObjectOf(const QTextFormat& format);

// The size an object takes in the layout, in pixels: the object's own extent, else the picture's
// goal size (scaled), else the decoded picture's natural size, else a 32 x 32 box.
QSizeF objectSizePixels(const rtf::EmbeddedObject& object, const QImage& decoded = QImage());
// The object's picture decoded (PNG, JPEG or anything Qt can read), or a null image.
QImage decodePicture(const rtf::Picture& picture);

class EmbeddedObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit EmbeddedObjectHandler(QObject* parent = nullptr);

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

    // Decoded once per object and kept while the object lives.
    QImage picture(const EmbeddedObjectPtr& object);

private:
    struct CacheEntry {
        std::weak_ptr<const rtf::EmbeddedObject> object;
        QImage image;
    };
    QHash<const rtf::EmbeddedObject*, CacheEntry> m_cache;
};

// Registers an EmbeddedObjectHandler on the document's layout unless one is there already.
void registerObjectHandler(QTextDocument& doc);

} // namespace richedit
