/*
 * Attaches shared embedded objects to character formats, then sizes and draws them through a
 * text-object handler on the document's layout. Layout calls intrinsicSize, which reads only the
 * picture's header through the handler's PictureCache. Painting calls drawObject, which decodes
 * through the same cache or draws a framed placeholder. The cache finds entries by object address,
 * keeps them in most-recently-used order, and drops from the least recent end once over budget. A
 * weak pointer in each entry tells a reused address apart from the object it was made for.
 */
#include "richedit/object_handler.h"

#include "richedit/format_properties.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QTextDocument>

#include <functional>

namespace richedit {
namespace {

// Side of the square box an object gets when neither it nor its picture gives any size.
constexpr qreal kFallbackSide = 32.0;

// Converts each axis to pixels and scales it by a percentage; scaleX 50 halves the width.
QSizeF twipsSize(std::int32_t w, std::int32_t h, int scaleX = 100, int scaleY = 100) {
    return QSizeF(twipsToPixels(w) * scaleX / 100.0, twipsToPixels(h) * scaleY / 100.0);
}

// A zero or negative scale counts as 100, so an unset scale leaves the size unchanged.
int scaleOr100(int scale) {
    return scale > 0 ? scale : 100;
}

void drawPlaceholder(QPainter* painter, const QRectF& rect, const rtf::EmbeddedObject& object) {
    // Saved and restored so the pen, brush and drawing here do not carry over to whatever the
    // painter draws next.
    painter->save();
    painter->setPen(QPen(Qt::darkGray, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    const QString cls = QString::fromStdString(object.objectClass);
    if (!cls.isEmpty()) {
        const QMimeType mime = QMimeDatabase().mimeTypeForName(cls);
        QIcon icon = QIcon::fromTheme(mime.isValid() ? mime.iconName() : QString());
        if (icon.isNull() && mime.isValid()) icon = QIcon::fromTheme(mime.genericIconName());
        // The icon is at most 32 pixels and 4 smaller than the rectangle's short side. For a 20 x
        // 100 rectangle: side = min(32, 16) = 16, the icon ends 18 below the top, the text starts
        // 20 below it, and 78 pixels of height are left for the text.
        const qreal side = qMin<qreal>(32, qMin(rect.width(), rect.height()) - 4);
        QRectF textRect = rect.adjusted(2, 2, -2, -2);
        if (!icon.isNull() && side >= 8) {
            const QRectF iconRect(rect.center().x() - side / 2, rect.top() + 2, side, side);
            icon.paint(painter, iconRect.toRect());
            textRect.setTop(iconRect.bottom() + 2);
        }
        if (textRect.height() >= 8)
            painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, cls);
    }
    painter->restore();
}

} // namespace

QTextCharFormat makeObjectFormat(const QTextCharFormat& base, EmbeddedObjectPtr object) {
    QTextCharFormat f = base;
    f.setObjectType(kEmbeddedObjectType);
    // Qt hashes unknown property types by type name only; the serial keeps many objects' formats
    // in different hash buckets.
    f.setProperty(CharObjectSerial, int(std::hash<const void*>()(object.get()) & 0x7FFFFFFF));
    // The serial above is computed before this move, since the moved-from pointer is empty
    // afterwards.
    f.setProperty(CharObject, QVariant::fromValue(std::move(object)));
    return f;
}

// Any other object type, or a format without the property, gives null; a returned pointer keeps
// the object alive.
EmbeddedObjectPtr embeddedObjectOf(const QTextFormat& format) {
    if (format.objectType() != kEmbeddedObjectType || !format.hasProperty(CharObject)) return nullptr;
    return format.property(CharObject).value<EmbeddedObjectPtr>();
}

// The buffer writes straight into `png`, so the result is exactly what QImage::save wrote.
QByteArray encodePng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The kind picks the decoder; Other lets Qt guess from the bytes; None or no bytes give a null
// image.
QImage decodePicture(const rtf::Picture& picture) {
    if (picture.bytes.empty()) return QImage();
    const auto* data = picture.bytes.data();
    const auto size = int(picture.bytes.size());
    switch (picture.kind) {
    case rtf::PictureKind::Png:
        return QImage::fromData(data, size, "PNG");
    case rtf::PictureKind::Jpeg:
        return QImage::fromData(data, size, "JPEG");
    case rtf::PictureKind::Other:
        return QImage::fromData(data, size);
    case rtf::PictureKind::None:
        break;
    }
    return QImage();
}

// fromRawData does not copy, so the picture's bytes are read in place and must stay alive while
// the reader runs, which they do within this call.
QSize pictureDataSize(const rtf::Picture& picture) {
    if (picture.bytes.empty() || picture.kind == rtf::PictureKind::None) return QSize();
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(picture.bytes.data()),
                                                    qsizetype(picture.bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = picture.kind == rtf::PictureKind::Png    ? QByteArray("PNG")
                              : picture.kind == rtf::PictureKind::Jpeg ? QByteArray("JPEG")
                                                                       : QByteArray();
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

// A null image passes an invalid size, so the natural-size step of the ladder is skipped.
QSizeF objectSizePixels(const rtf::EmbeddedObject& object, const QImage& decoded) {
    return objectSizePixels(object, decoded.isNull() ? QSize() : decoded.size());
}

QSizeF objectSizePixels(const rtf::EmbeddedObject& object, QSize natural) {
    const rtf::Picture& pic = object.picture;
    const int sx = scaleOr100(pic.scaleX);
    const int sy = scaleOr100(pic.scaleY);
    // Only non-picture objects use their own extent, and that extent is not scaled. For a picture
    // with no goal size, natural size 200 x 100, and scales 50 and 100, the result is 100 x 100.
    if (!object.isPicture && object.widthTwips > 0 && object.heightTwips > 0)
        return twipsSize(object.widthTwips, object.heightTwips);
    if (pic.goalWidthTwips > 0 && pic.goalHeightTwips > 0)
        return twipsSize(pic.goalWidthTwips, pic.goalHeightTwips, sx, sy);
    if (natural.isValid() && !natural.isEmpty())
        return QSizeF(natural.width() * sx / 100.0, natural.height() * sy / 100.0);
    if (pic.widthPixels > 0 && pic.heightPixels > 0)
        return QSizeF(pic.widthPixels * sx / 100.0, pic.heightPixels * sy / 100.0);
    return QSizeF(kFallbackSide, kFallbackSide);
}

EmbeddedObjectHandler::EmbeddedObjectHandler(QObject* parent) : QObject(parent) {}

// A found entry is moved to the front; splice relinks the node without invalidating the iterator
// stored in m_index.
PictureCache::Entry& PictureCache::entryFor(const EmbeddedObjectPtr& object) {
    const rtf::EmbeddedObject* key = object.get();
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        Entry& entry = *it->second;
        // An expired weak pointer locks to null, which never equals a non-null `object`, so the
        // old entry is dropped.
        if (entry.object.lock() == object) {
            m_lru.splice(m_lru.begin(), m_lru, it->second);
            return entry;
        }
        // A dead object's address came back for a new one.
        m_held -= entry.cost;
        m_lru.erase(it->second);
        m_index.erase(it);
    }
    // A new entry costs kEntryBytes until recost counts a decoded image.
    Entry fresh;
    fresh.key = key;
    fresh.object = object;
    m_lru.push_front(std::move(fresh));
    m_index.emplace(key, m_lru.begin());
    m_held += m_lru.front().cost;
    return m_lru.front();
}

void PictureCache::recost(Entry& entry) {
    m_held -= entry.cost;
    // Each entry costs a fixed amount plus its decoded image's bytes, so m_held rises and falls
    // with images as they are decoded.
    entry.cost = kEntryBytes + (entry.image.isNull() ? 0 : qsizetype(entry.image.sizeInBytes()));
    m_held += entry.cost;
}

void PictureCache::trim(const Entry* keep) {
    // Evicts from the least recently used end. `keep` was just moved to the front, so it reaches
    // the back only when it is the last entry, and the loop stops there so the caller's reference
    // stays valid.
    while (m_held > m_budget && !m_lru.empty()) {
        Entry& last = m_lru.back();
        if (&last == keep) break; // the only entry left is the one in use
        m_held -= last.cost;
        m_index.erase(last.key);
        m_lru.pop_back();
    }
}

QImage PictureCache::picture(const EmbeddedObjectPtr& object) {
    if (!object) return QImage();
    Entry& entry = entryFor(object);
    // `decoded` is set even when decoding fails, so an unreadable picture is not decoded again on
    // every paint.
    if (!entry.decoded) {
        entry.decoded = true;
        entry.image = decodePicture(object->picture);
        // Decoding also settles the size, so a later naturalSize does not read the header again.
        if (!entry.sized) {
            entry.sized = true;
            entry.size = entry.image.isNull() ? QSize() : entry.image.size();
        }
        recost(entry);
    }
    const QImage image = entry.image;
    trim(&entry);
    return image;
}

QSize PictureCache::naturalSize(const EmbeddedObjectPtr& object) {
    if (!object) return QSize();
    Entry& entry = entryFor(object);
    // Reads only the header; no image is held, so this entry's cost does not change.
    if (!entry.sized) {
        entry.sized = true;
        entry.size = pictureDataSize(object->picture);
    }
    const QSize size = entry.size;
    trim(&entry);
    return size;
}

QImage EmbeddedObjectHandler::picture(const EmbeddedObjectPtr& object) {
    return m_cache.picture(object);
}

// The layout asks only for the size, so this goes through naturalSize, never through picture.
QSizeF EmbeddedObjectHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const EmbeddedObjectPtr object = embeddedObjectOf(format);
    if (!object) return QSizeF();
    // Laying out needs only the size, which the picture's header gives without decoding it.
    return objectSizePixels(*object, m_cache.naturalSize(object));
}

void EmbeddedObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                       const QTextFormat& format) {
    const EmbeddedObjectPtr object = embeddedObjectOf(format);
    if (!object || !painter) return;
    const QImage image = picture(object);
    // A picture that does not decode, or has no data, falls back to the placeholder frame.
    if (!image.isNull())
        painter->drawImage(rect, image);
    else
        drawPlaceholder(painter, rect, *object);
}

void registerObjectHandler(QTextDocument& doc) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    // Returns early when a handler is already registered, so a second call keeps the first handler
    // and its cache.
    if (!layout || layout->handlerForObject(kEmbeddedObjectType)) return;
    // Owned by the layout, so a replaced layout takes its handler with it.
    layout->registerHandler(kEmbeddedObjectType, new EmbeddedObjectHandler(layout));
}

} // namespace richedit

// Compiled here rather than in the layer's one moc bundle, so that a program using only the document
// (the rtfpipe harness) does not pull in the engine window's meta-objects and with them Qt Widgets.
#include "moc_object_handler.cpp"
