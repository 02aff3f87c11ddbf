/*
 * Turns the files a drop carries into embedded objects. droppedFiles gives the paths only when
 * every URL in the drop is a local file. objectFromFile reads one regular file whole and asks Qt's
 * image reader about its bytes: if the reader names a format and decodes an image, pictureOf makes
 * it a picture; otherwise it becomes an object whose class is the MIME type found from the content
 * and whose data is the file's bytes.
 */
#include "richedit/dropped_files.h"

#include "richedit/object_handler.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace richedit {

namespace {

// Screen pixels at 96 dpi are 15 twips.
constexpr int kTwipsPerPixel = 15;

// PNG and JPEG keep the file's own bytes; any other format Qt decoded is re-encoded as PNG from
// the image. The goal size is the pixel size times 15, so a 100×50 image asks for 1500×750 twips.
rtf::Picture pictureOf(const QByteArray& bytes, const QByteArray& format, const QImage& image) {
    rtf::Picture picture;
    if (format == "png" || format == "jpeg") {
        // Kept as they are: the file's own bytes are what RTF can carry.
        picture.kind = format == "png" ? rtf::PictureKind::Png : rtf::PictureKind::Jpeg;
        picture.bytes.assign(bytes.begin(), bytes.end());
    } else {
        const QByteArray png = encodePng(image);
        picture.kind = rtf::PictureKind::Png;
        picture.bytes.assign(png.begin(), png.end());
    }
    picture.widthPixels = image.width();
    picture.heightPixels = image.height();
    picture.goalWidthTwips = image.width() * kTwipsPerPixel;
    picture.goalHeightTwips = image.height() * kTwipsPerPixel;
    return picture;
}

} // namespace

QStringList droppedFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        // A single non-local URL empties the whole result rather than skipping just that entry.
        if (!url.isLocalFile()) return {};
        files << url.toLocalFile();
    }
    return files;
}

std::optional<rtf::EmbeddedObject> objectFromFile(const QString& fileName) {
    // Only regular files: a device or a pipe would be read without end.
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile()) return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;

    rtf::EmbeddedObject object;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is guessed from the bytes, not the file name. A format that is named but fails to
    // decode falls through to a plain object.
    const QByteArray format = reader.format();
    if (!format.isEmpty()) {
        QImage image;
        if (reader.read(&image) && !image.isNull()) {
            object.isPicture = true;
            object.picture = pictureOf(bytes, format, image);
            return object;
        }
    }
    object.objectClass = QMimeDatabase().mimeTypeForData(bytes).name().toStdString();
    object.data.assign(bytes.begin(), bytes.end());
    return object;
}

} // namespace richedit
