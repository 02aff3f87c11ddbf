#include "platform/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>

#include <memory>
#include <mutex>

namespace platform {

namespace {

// The MIME types the rich-edit engine uses too, so that both sides of a paste agree.
constexpr const char* kMimePlainText = "text/plain;charset=utf-8";
constexpr const char* kMimePlainTextBare = "text/plain";
constexpr const char* kMimeRtf = "text/rtf";
constexpr const char* kMimeRichText = "text/richtext";
constexpr const char* kMimePng = "image/png";
constexpr const char* kMimeRichEdit = "application/x-scrivlet-richedit";
constexpr const char* kPrivatePrefix = "application/x-scrivlet-";

struct Registry {
    std::mutex mutex;
    std::vector<std::string> names; // index + FirstRegistered is the number
};

Registry& registry() {
    static Registry r;
    return r;
}

bool sameName(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// "Embedded Object" -> "embedded-object": lower-case letters and digits, one dash between words.
std::string slugOf(std::string_view name) {
    std::string slug;
    bool dash = false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            if (dash && !slug.empty()) slug += '-';
            dash = false;
            slug += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else {
            dash = true;
        }
    }
    return slug;
}

bool onGuiThread() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool isTextFormat(std::uint32_t format) {
    return format == ClipboardFormat::Text || format == ClipboardFormat::UnicodeText;
}

bool isBitmapFormat(std::uint32_t format) {
    return format == ClipboardFormat::Bitmap || format == ClipboardFormat::Dib;
}

// Adds one format's data to a clipboard offer; false when the format has no MIME type.
bool addData(QMimeData& mime, std::uint32_t format, const QByteArray& data) {
    const QString type = clipboardMimeType(format);
    if (type.isEmpty()) return false;
    mime.setData(type, data);
    // Readers that know only the plain types find text and pictures too.
    if (isTextFormat(format)) mime.setText(QString::fromUtf8(data));
    if (isBitmapFormat(format)) {
        QImage image = QImage::fromData(data);
        if (!image.isNull()) mime.setImageData(image);
    }
    return true;
}

bool offer(std::unique_ptr<QMimeData> mime) {
    if (!onGuiThread()) return false;
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return true;
}

const QMimeData* currentOffer() {
    return onGuiThread() ? QGuiApplication::clipboard()->mimeData() : nullptr;
}

} // namespace

std::uint32_t registerClipboardFormat(std::string_view name) {
    if (name.empty()) return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (std::size_t i = 0; i < r.names.size(); ++i)
        if (sameName(r.names[i], name)) return ClipboardFormat::FirstRegistered + std::uint32_t(i);
    r.names.emplace_back(name);
    return ClipboardFormat::FirstRegistered + std::uint32_t(r.names.size() - 1);
}

std::string clipboardFormatName(std::uint32_t format) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (format < ClipboardFormat::FirstRegistered ||
        format - ClipboardFormat::FirstRegistered >= r.names.size())
        return {};
    return r.names[format - ClipboardFormat::FirstRegistered];
}

QStringList clipboardMimeTypesForReading(std::uint32_t format) {
    if (isTextFormat(format))
        return {QString::fromLatin1(kMimePlainText), QString::fromLatin1(kMimePlainTextBare)};
    if (isBitmapFormat(format)) return {QString::fromLatin1(kMimePng)};
    const std::string name = clipboardFormatName(format);
    if (name.empty()) return {};
    if (sameName(name, kFormatRtf) || sameName(name, kFormatRtfNoObjects))
        return {QString::fromLatin1(kMimeRtf), QString::fromLatin1(kMimeRichText)};
    if (sameName(name, kFormatRichEdit)) return {QString::fromLatin1(kMimeRichEdit)};
    std::string slug = slugOf(name);
    // A name without a letter or digit still needs a type of its own.
    if (slug.empty()) slug = "format-" + QString::number(format, 16).toStdString();
    return {QString::fromLatin1(kPrivatePrefix) + QString::fromStdString(slug)};
}

QString clipboardMimeType(std::uint32_t format) {
    const QStringList types = clipboardMimeTypesForReading(format);
    return types.isEmpty() ? QString() : types.front();
}

bool setClipboardText(std::string_view text) {
    return setClipboardData(ClipboardFormat::Text, QByteArray(text.data(), qsizetype(text.size())));
}

std::string clipboardText() {
    const QMimeData* mime = currentOffer();
    if (!mime) return {};
    if (mime->hasFormat(QString::fromLatin1(kMimePlainText)))
        return mime->data(QString::fromLatin1(kMimePlainText)).toStdString();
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
    return any && offer(std::move(mime));
}

QByteArray clipboardData(std::uint32_t format) {
    const QMimeData* mime = currentOffer();
    if (!mime) return {};
    if (isTextFormat(format)) return QByteArray::fromStdString(clipboardText());
    for (const QString& type : clipboardMimeTypesForReading(format))
        if (mime->hasFormat(type)) return mime->data(type);
    if (isBitmapFormat(format) && mime->hasImage()) {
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
    return formatName.empty() ? QByteArray() : clipboardData(registerClipboardFormat(formatName));
}

bool isClipboardFormatAvailable(std::uint32_t format) {
    const QMimeData* mime = currentOffer();
    if (!mime) return false;
    if (isTextFormat(format) && mime->hasText()) return true;
    if (isBitmapFormat(format) && mime->hasImage()) return true;
    for (const QString& type : clipboardMimeTypesForReading(format))
        if (mime->hasFormat(type)) return true;
    return false;
}

void emptyClipboard() {
    if (onGuiThread()) QGuiApplication::clipboard()->clear();
}

} // namespace platform
