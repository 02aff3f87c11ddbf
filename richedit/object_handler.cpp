#include "richedit/object_handler.h"

#include "richedit/format_properties.h"

#include <QAbstractTextDocumentLayout>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QTextDocument>

#include <functional>

namespace richedit {
namespace {

constexpr qreal kFallbackSide = 32.0;

QSizeF twipsSize(std::int32_t w, std::int32_t h, int scaleX = 100, int scaleY = 100) {
    return QSizeF(twipsToPixels(w) * scaleX / 100.0, twipsToPixels(h) * scaleY / 100.0);
}

int scaleOr100(int scale) {
    return scale > 0 ? scale : 100;
}

void drawPlaceholder(QPainter* painter, const QRectF& rect, const rtf::EmbeddedObject& object) {
    painter->save();
    painter->setPen(QPen(Qt::darkGray, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    const QString cls = QString::fromStdString(object.objectClass);
    if (!cls.isEmpty()) {
        const QMimeType mime = QMimeDatabase().mimeTypeForName(cls);
        QIcon icon = QIcon::fromTheme(mime.isValid() ? mime.iconName() : QString());
        if (icon.isNull() && mime.isValid()) icon = QIcon::fromTheme(mime.genericIconName());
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
    f.setProperty(CharObject, QVariant::fromValue(std::move(object)));
    return f;
}

EmbeddedObjectPtr embeddedObjectOf(const QTextFormat& format) {
    if (format.objectType() != kEmbeddedObjectType || !format.hasProperty(CharObject)) return nullptr;
    return format.property(CharObject).value<EmbeddedObjectPtr>();
}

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

QSizeF objectSizePixels(const rtf::EmbeddedObject& object, const QImage& decoded) {
    const rtf::Picture& pic = object.picture;
    const int sx = scaleOr100(pic.scaleX);
    const int sy = scaleOr100(pic.scaleY);
    if (!object.isPicture && object.widthTwips > 0 && object.heightTwips > 0)
        return twipsSize(object.widthTwips, object.heightTwips);
    if (pic.goalWidthTwips > 0 && pic.goalHeightTwips > 0)
        return twipsSize(pic.goalWidthTwips, pic.goalHeightTwips, sx, sy);
    if (!decoded.isNull()) return QSizeF(decoded.width() * sx / 100.0, decoded.height() * sy / 100.0);
    if (pic.widthPixels > 0 && pic.heightPixels > 0)
        return QSizeF(pic.widthPixels * sx / 100.0, pic.heightPixels * sy / 100.0);
    return QSizeF(kFallbackSide, kFallbackSide);
}

EmbeddedObjectHandler::EmbeddedObjectHandler(QObject* parent) : QObject(parent) {}

QImage EmbeddedObjectHandler::picture(const EmbeddedObjectPtr& object) {
    if (!object) return QImage();
    auto it = m_cache.find(object.get());
    if (it != m_cache.end() && it->object.lock() == object) return it->image;
    // A dead object's address may come back for a new one; drop the dead entries now and then.
    if (m_cache.size() >= 64) {
        for (auto i = m_cache.begin(); i != m_cache.end();)
            i = i->object.expired() ? m_cache.erase(i) : std::next(i);
    }
    CacheEntry entry{object, decodePicture(object->picture)};
    m_cache.insert(object.get(), entry);
    return entry.image;
}

QSizeF EmbeddedObjectHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const EmbeddedObjectPtr object = embeddedObjectOf(format);
    if (!object) return QSizeF();
    return objectSizePixels(*object, picture(object));
}

void EmbeddedObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                       const QTextFormat& format) {
    const EmbeddedObjectPtr object = embeddedObjectOf(format);
    if (!object || !painter) return;
    const QImage image = picture(object);
    if (!image.isNull())
        painter->drawImage(rect, image);
    else
        drawPlaceholder(painter, rect, *object);
}

void registerObjectHandler(QTextDocument& doc) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    if (!layout || layout->handlerForObject(kEmbeddedObjectType)) return;
    // Owned by the layout, so a replaced layout takes its handler with it.
    layout->registerHandler(kEmbeddedObjectType, new EmbeddedObjectHandler(layout));
}

} // namespace richedit
