// Embedded objects inside a QTextDocument: the character format that carries an rtf::EmbeddedObject
// on its one U+FFFC character, and the text-object handler that sizes and draws it (the picture, or
// a framed box with the type's icon and class name when there is no picture Qt can decode).
#pragma once

#include "richedit/picture_bytes.h"
#include "richedit/rtf/rtf_document.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QTextCharFormat>
#include <QTextObjectInterface>

#include <list>
#include <memory>
#include <unordered_map>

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
// goal size (scaled), else the picture's natural size (from its data), else a 32 x 32 box.
QSizeF objectSizePixels(const rtf::EmbeddedObject& object, QSize natural = QSize());
QSizeF objectSizePixels(const rtf::EmbeddedObject& object, const QImage& decoded);
// The object's picture decoded (PNG, JPEG or anything Qt can read), or a null image.
QImage decodePicture(const rtf::Picture& picture);
// The picture's size in pixels as its data states it, read without decoding the picture; an empty
// size when Qt cannot read it.
QSize pictureDataSize(const rtf::Picture& picture);

// Decoded pictures and the sizes read from their data, looked up in constant time. Decoded
// pictures are kept within a memory budget, the least recently used going first; an object that
// went away leaves its entry to be pushed out the same way.
class PictureCache {
public:
    static constexpr qsizetype kDefaultBudgetBytes = 96 * 1024 * 1024;
    explicit PictureCache(qsizetype budgetBytes = kDefaultBudgetBytes) : m_budget(budgetBytes) {}

    QImage picture(const EmbeddedObjectPtr& object);
    QSize naturalSize(const EmbeddedObjectPtr& object);

    // What the entries take, counted as the decoded pictures' bytes plus a fixed amount per entry.
    qsizetype bytesHeld() const { return m_held; }
    std::size_t entryCount() const { return m_index.size(); }

private:
    static constexpr qsizetype kEntryBytes = 160;
    struct Entry {
        const rtf::EmbeddedObject* key = nullptr;
        std::weak_ptr<const rtf::EmbeddedObject> object;
        QImage image;
        QSize size;
        bool decoded = false;
        bool sized = false;
        qsizetype cost = kEntryBytes;
    };
    using Lru = std::list<Entry>; // the most recently used first

    Entry& entryFor(const EmbeddedObjectPtr& object);
    void recost(Entry& entry);
    void trim(const Entry* keep);

    qsizetype m_budget;
    qsizetype m_held = 0;
    Lru m_lru;
    std::unordered_map<const rtf::EmbeddedObject*, Lru::iterator> m_index;
};

class EmbeddedObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit EmbeddedObjectHandler(QObject* parent = nullptr);

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

    // Decoded when drawn, and kept while the cache's budget allows.
    QImage picture(const EmbeddedObjectPtr& object);
    PictureCache& cache() { return m_cache; }

private:
    PictureCache m_cache;
};

// Registers an EmbeddedObjectHandler on the document's layout unless one is there already.
void registerObjectHandler(QTextDocument& doc);

} // namespace richedit
