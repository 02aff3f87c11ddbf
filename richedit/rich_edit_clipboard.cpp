#include "richedit/rich_edit_clipboard.h"

#include <QByteArray>

#include <mutex>
#include <vector>

namespace richedit {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::string> names; // index + kFirstRegisteredFormat is the number
};

Registry& registry() {
    static Registry r;
    return r;
}

bool sameName(const std::string& a, const std::string& b) {
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

} // namespace

std::uint32_t registerClipboardFormat(const std::string& name) {
    if (name.empty()) return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (std::size_t i = 0; i < r.names.size(); ++i)
        if (sameName(r.names[i], name)) return kFirstRegisteredFormat + std::uint32_t(i);
    r.names.push_back(name);
    return kFirstRegisteredFormat + std::uint32_t(r.names.size() - 1);
}

std::string clipboardFormatName(std::uint32_t format) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= r.names.size()) return {};
    return r.names[format - kFirstRegisteredFormat];
}

QString mimeTypeForWriting(std::uint32_t format) {
    const QStringList types = mimeTypesForReading(format);
    return types.isEmpty() ? QString() : types.front();
}

QStringList mimeTypesForReading(std::uint32_t format) {
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT:
        return {QString::fromLatin1(kMimePlainText), QStringLiteral("text/plain")};
    case CF_BITMAP:
    case CF_DIB:
        return {QString::fromLatin1(kMimePng)};
    default:
        break;
    }
    const std::string name = clipboardFormatName(format);
    if (name.empty()) return {};
    if (sameName(name, kCfRtf) || sameName(name, kCfRtfNoObjects))
        return {QString::fromLatin1(kMimeRtf), QString::fromLatin1(kMimeRichText)};
    if (sameName(name, kCfRichEdit)) return {QString::fromLatin1(kMimeRichEdit)};
    if (sameName(name, kCfEmbeddedObject)) return {QString::fromLatin1(kMimeEmbeddedObject)};
    // "Link Source" stays unreadable: an object here is a copy of a file's content, never a link
    // to a document another program keeps open, so there is no source a paste could link to.
    return {};
}

} // namespace richedit
