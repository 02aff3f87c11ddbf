/*
 * Builds embedded objects and the pictures that stand for them in the text. newObject and
 * objectFromFile fill in an object's class, flags and data, then call setContentPicture. That
 * function decodes image classes into a preview, keeping PNG and JPEG bytes as they are and
 * re-encoding other readable formats as PNG. Otherwise it falls back to an icon image drawn by
 * iconImage, and showAsIcon replaces any picture with such an icon. Every picture passes through
 * setPicture, which resets it and sets its size in twips from its pixel size, copying that size to
 * the object.
 */
#include "richtext/object_content.h"

#include "richedit/picture_bytes.h"
#include "richedit/richedit_constants.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace richtext {
namespace {

// 1440 twips per inch divided by 96 pixels per inch gives 15. kMaxPreviewTwips is six inches.
constexpr int kTwipsPerPixel = 15; // at the screen's 96 dpi
// A preview wider than this is scaled down in the text; its data keeps every pixel.
constexpr int kMaxPreviewTwips = 6 * 1440;
// Pictures with more pixels than this are shown by their icon rather than decoded.
constexpr qint64 kMaxPreviewPixels = 40LL * 1000 * 1000;
constexpr int kIconSide = 32;
constexpr int kIconPictureWidth = 112;

// A worked case: a 1000×500 pixel picture is 15000×7500 twips, which is wider than 8640. The
// height becomes 7500*8640/15000 = 4320 and the width becomes 8640. A 10000×1 picture would scale
// to 0 twips high, so the height is kept at least 1.
void setPicture(rtf::EmbeddedObject& object, rtf::PictureKind kind, const QByteArray& bytes, QSize size) {
    rtf::Picture& p = object.picture;
    // The reset clears fields left from an earlier picture, such as a content preview later turned
    // into an icon.
    p = rtf::Picture{};
    p.kind = kind;
    p.bytes.assign(bytes.begin(), bytes.end());
    p.widthPixels = size.width();
    p.heightPixels = size.height();
    int w = size.width() * kTwipsPerPixel, h = size.height() * kTwipsPerPixel;
    if (w > kMaxPreviewTwips) {
        // The product is formed in 64 bits because h times 8640 can pass the 32-bit range.
        h = int(qint64(h) * kMaxPreviewTwips / w);
        w = kMaxPreviewTwips;
    }
    p.goalWidthTwips = w;
    p.goalHeightTwips = std::max(h, 1);
    object.widthTwips = p.goalWidthTwips;
    object.heightTwips = p.goalHeightTwips;
}

// The lookup tries the theme's icon for the type, then the type's generic icon, then the style's
// file icon. The last is used only when a widgets application exists. The result can still be
// null, which iconImage answers with a plain rectangle.
QIcon typeIcon(const QMimeType& mime) {
    QIcon icon;
    if (mime.isValid()) {
        icon = QIcon::fromTheme(mime.iconName());
        if (icon.isNull()) icon = QIcon::fromTheme(mime.genericIconName());
    }
    if (icon.isNull() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

// The type's icon over a label of at most two lines.
QImage iconImage(const std::string& mimeType, const std::string& label) {
    // The image is 112 pixels wide, with the 32-pixel icon centred at x = 40 and y = 3. The text
    // area starts at y = 38, is 108 wide and two of the font's lines high. The image ends 3 pixels
    // below that area.
    const QMimeType mime = QMimeDatabase().mimeTypeForName(QString::fromStdString(mimeType));
    const QFont font = QGuiApplication::font();
    const QFontMetrics metrics(font);
    const QRect textArea(2, kIconSide + 6, kIconPictureWidth - 4, metrics.lineSpacing() * 2);
    QImage image(kIconPictureWidth, textArea.bottom() + 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QIcon icon = typeIcon(mime);
    const QRect iconRect((kIconPictureWidth - kIconSide) / 2, 3, kIconSide, kIconSide);
    if (!icon.isNull())
        icon.paint(&painter, iconRect);
    else
        painter.drawRect(iconRect.adjusted(4, 0, -4, -1));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The label is elided in the middle to 2*108-8 = 208 pixels, about two lines' worth, so both
    // ends of a name stay. Wrapping anywhere then splits it over the two lines.
    const QString text =
        metrics.elidedText(QString::fromStdString(label), Qt::ElideMiddle, textArea.width() * 2 - 8);
    painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, text);
    return image;
}

bool isImageClass(const std::string& mimeType) {
    // rfind from position 0 succeeds only at the start, which makes this a prefix test.
    return mimeType.rfind("image/", 0) == 0;
}

} // namespace

std::vector<NewObjectKind> newObjectKinds() {
    // This order is the order the Insert Object dialog shows, and its type index selects from it.
    return {{"Text document", "text/plain"}, {"Image", "image/png"}};
}

rtf::EmbeddedObject newObject(const std::string& mimeType) {
    rtf::EmbeddedObject object;
    object.objectClass = mimeType;
    // REO_BLANK marks the object as new and empty. Only image/png gets data, a white 320×240 PNG,
    // so it previews as a picture; text/plain has no data and shows its icon.
    object.flags = richedit::REO_RESIZABLE | richedit::REO_BLANK;
    if (mimeType == "image/png") {
        QImage blank(320, 240, QImage::Format_RGB32);
        blank.fill(Qt::white);
        const QByteArray png = richedit::encodePng(blank);
        object.data.assign(png.begin(), png.end());
    }
    setContentPicture(object);
    return object;
}

std::string mimeTypeOfFile(const std::string& path, const QByteArray& head) {
    const QMimeDatabase db;
    // The content decides first. The file's extension is used only when there is no content or the
    // content gives no valid type, and "application/octet-stream" is the last resort.
    QMimeType mime = db.mimeTypeForData(head);
    if (head.isEmpty() || !mime.isValid())
        mime = db.mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    const std::string name = mime.isValid() ? mime.name().toStdString() : std::string();
    return name.empty() ? "application/octet-stream" : name;
}

rtf::EmbeddedObject objectFromFile(const std::string& path, std::string& error) {
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    error.clear();
    // The checks run in order: existence (a broken link has its own message), then folder, then
    // size, then opening.
    if (!info.exists()) {
        error = info.isSymLink() ? "The file \"" + path + "\" is a link to a file that does not exist."
                                 : "The file \"" + path + "\" does not exist.";
        return {};
    }
    if (info.isDir()) {
        error = "\"" + path + "\" is a folder, not a file.";
        return {};
    }
    if (info.size() > kMaxObjectFileBytes) {
        error = "The file \"" + path + "\" is too large to insert.";
        return {};
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "The file \"" + path + "\" cannot be read: " + file.errorString().toStdString();
        return {};
    }
    rtf::EmbeddedObject object;
    // The reserve uses the size reported before reading. The loop below still enforces the limit
    // on the bytes actually read, testing before each append.
    object.data.reserve(std::size_t(std::max<qint64>(info.size(), 0)));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0) {
            error = "The file \"" + path + "\" cannot be read: " + file.errorString().toStdString();
            return {};
        }
        if (n == 0) break;
        if (qint64(object.data.size()) + n > kMaxObjectFileBytes) {
            error = "The file \"" + path + "\" is too large to insert.";
            return {};
        }
        object.data.insert(object.data.end(), chunk, chunk + n);
    }
    // Only the first 16384 bytes go to content sniffing. fromRawData does not copy, so object.data
    // must stay unchanged until mimeTypeOfFile returns, which it does.
    const QByteArray head =
        QByteArray::fromRawData(reinterpret_cast<const char*>(object.data.data()),
                                qsizetype(std::min<std::size_t>(object.data.size(), 16384)));
    object.objectClass = mimeTypeOfFile(path, head);
    // Unlike newObject, a file's object is not marked REO_BLANK.
    object.flags = richedit::REO_RESIZABLE;
    setContentPicture(object);
    return object;
}

void showAsIcon(rtf::EmbeddedObject& object, const std::string& label) {
    const QImage image = iconImage(object.objectClass, label);
    setPicture(object, rtf::PictureKind::Png, richedit::encodePng(image), image.size());
    object.aspect = rtf::kAspectIcon;
}

void setContentPicture(rtf::EmbeddedObject& object) {
    if (isImageClass(object.objectClass) && !object.data.empty()) {
        // bytes aliases object.data without a copy. QImageReader reads the size from the header
        // without decoding the picture.
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(object.data.data()),
                                                         qsizetype(object.data.size()));
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        // An 8000×6000 picture has 48 million pixels, which is over the 40 million limit. It gets
        // the icon instead of a decoded preview.
        if (reader.canRead() && size.isValid() && qint64(size.width()) * size.height() <= kMaxPreviewPixels) {
            if (object.objectClass == "image/png" || object.objectClass == "image/jpeg") {
                const auto kind =
                    object.objectClass == "image/png" ? rtf::PictureKind::Png : rtf::PictureKind::Jpeg;
                // PNG and JPEG bytes are stored as they are; the QByteArray made here is a deep
                // copy of the aliased data.
                setPicture(object, kind, QByteArray(bytes.constData(), bytes.size()), size);
                return;
            }
            // Other formats travel in RTF as PNG: readers know that one.
            const QImage image = reader.read();
            if (!image.isNull()) {
                setPicture(object, rtf::PictureKind::Png, richedit::encodePng(image), image.size());
                return;
            }
        }
    }
    // This is reached for non-image classes, empty data, unreadable or oversized pictures and
    // failed decodes. The icon is labelled with the type's description.
    const QImage image = iconImage(object.objectClass, typeDescription(object.objectClass));
    setPicture(object, rtf::PictureKind::Png, richedit::encodePng(image), image.size());
}

std::string typeDescription(const std::string& mimeType) {
    // A name the database does not know, or a type with no comment, gives the name back unchanged.
    const QMimeType mime = QMimeDatabase().mimeTypeForName(QString::fromStdString(mimeType));
    const QString comment = mime.isValid() ? mime.comment() : QString();
    return comment.isEmpty() ? mimeType : comment.toStdString();
}

} // namespace richtext
