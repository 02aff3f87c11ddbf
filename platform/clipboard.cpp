/*
 * Puts data on the desktop clipboard and reads it back through QClipboard, using the base registry
 * to turn numbered formats into MIME types. Writers build one QMimeData from all items with
 * addData and hand it over with offer. Readers take the current offer and look for the format's
 * own type; text and bitmap formats also fall back to the offer's plain text or image object.
 * Every entry point first checks onGuiThread and otherwise returns false, empty or nothing.
 */
#include "platform/clipboard.h"

#include "base/clipboard_offer.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>

#include <memory>

namespace platform {

namespace {

QString toQString(const std::string& type) {
    // Each byte becomes one character, so any byte sequence converts.
    return QString::fromLatin1(type.data(), qsizetype(type.size()));
}

// The offer's type a format is read from; empty when it holds none of the format's types.
QString offeredType(const QMimeData& mime, std::uint32_t format) {
    // The registry decides which of the format's MIME types to try; the lambda only answers
    // whether the offer holds a given one.
    return toQString(base::offeredMimeType(
        format, [&](const std::string& type) { return mime.hasFormat(toQString(type)); }));
}

bool onGuiThread() {
    // True only with a QGuiApplication, since a bare QCoreApplication has no clipboard, and only
    // on that application's thread.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Adds one format's data to a clipboard offer; false when the format has no MIME type.
bool addData(QMimeData& mime, std::uint32_t format, const QByteArray& data) {
    const std::string type = base::clipboardMimeType(format);
    if (type.empty()) return false;
    mime.setData(toQString(type), data);
    // Readers that know only the plain types find text and pictures too.
    if (base::isTextFormat(format)) mime.setText(QString::fromUtf8(data));
    if (base::isBitmapFormat(format)) {
        QImage image = QImage::fromData(data);
        // Bytes that do not decode as an image are still offered under their MIME type alone.
        if (!image.isNull()) mime.setImageData(image);
    }
    return true;
}

bool offer(std::unique_ptr<QMimeData> mime) {
    if (!onGuiThread()) return false;
    // QClipboard takes ownership of the released QMimeData.
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return true;
}

const QMimeData* currentOffer() {
    return onGuiThread() ? QGuiApplication::clipboard()->mimeData() : nullptr;
}

} // namespace

bool setClipboardText(std::string_view text) {
    return setClipboardData(ClipboardFormat::Text, QByteArray(text.data(), qsizetype(text.size())));
}

std::string clipboardText() {
    const QMimeData* mime = currentOffer();
    if (!mime) return {};
    const QString utf8Type = QString::fromLatin1(base::kMimePlainText);
    // The raw bytes under the plain-text type come back unchanged; otherwise the offer's QString
    // text is converted to UTF-8.
    if (mime->hasFormat(utf8Type)) return mime->data(utf8Type).toStdString();
    return mime->hasText() ? mime->text().toStdString() : std::string();
}

bool setClipboardData(std::uint32_t format, const QByteArray& data) {
    return setClipboardItems({{format, data}});
}

bool setClipboardData(std::string_view formatName, const QByteArray& data) {
    return setClipboardData(registerClipboardFormat(formatName), data);
}

bool setClipboardItems(const std::vector<std::pair<std::uint32_t, QByteArray>>& items) {
    if (!onGuiThread()) return false;
    auto mime = std::make_unique<QMimeData>();
    bool any = false;
    for (const auto& [format, data] : items)
        any = addData(*mime, format, data) || any;
    // When no item was added, the clipboard keeps its contents and the unused QMimeData is freed
    // with the unique_ptr.
    return any && offer(std::move(mime));
}

QByteArray clipboardData(std::uint32_t format) {
    const QMimeData* mime = currentOffer();
    if (!mime) return {};
    // Text formats always read through clipboardText, so text that another program offered only as
    // a QString is found too.
    if (base::isTextFormat(format)) return QByteArray::fromStdString(clipboardText());
    if (const QString type = offeredType(*mime, format); !type.isEmpty()) return mime->data(type);
    if (base::isBitmapFormat(format) && mime->hasImage()) {
        // A picture put there by another program as an image object: hand it on as PNG.
        QImage image = qvariant_cast<QImage>(mime->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&buffer, "PNG")) return png;
    }
    return {};
}

QByteArray clipboardData(std::string_view formatName) {
    // An empty name returns empty data without consulting the registry.
    return formatName.empty() ? QByteArray() : clipboardData(registerClipboardFormat(formatName));
}

bool isClipboardFormatAvailable(std::uint32_t format) {
    const QMimeData* mime = currentOffer();
    if (!mime) return false;
    if (base::isTextFormat(format) && mime->hasText()) return true;
    if (base::isBitmapFormat(format) && mime->hasImage()) return true;
    return !offeredType(*mime, format).isEmpty();
}

void emptyClipboard() {
    if (onGuiThread()) QGuiApplication::clipboard()->clear();
}

} // namespace platform
