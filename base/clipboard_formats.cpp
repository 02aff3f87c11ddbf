/*
 * Maps clipboard format numbers to names and MIME types through one registry guarded by a mutex,
 * where a name's index in m_names plus FirstRegistered is its number. Text and bitmap numbers map
 * to fixed types. A registered name takes its types from the kKnown table, or else gets a private
 * type built from a slug of the name. Turning a MIME type back into a number walks the same table;
 * for a private type it rebuilds each registered name's type and compares. The free functions at
 * the end all go through one function-local static registry.
 */
#include "base/clipboard_formats.h"

#include "base/ascii.h"

#include <array>
#include <cassert>
#include <charconv>

namespace base {

namespace {

// The named formats whose MIME types are not made from their names.
struct KnownFormat {
    std::string_view name;
    const char* written;
    const char* alsoRead; // null when read from the written type only
};

// Row order matters: formatForMimeType returns the first row whose type matches, so data under
// text/rtf reads as kFormatRtf.
constexpr std::array<KnownFormat, 6> kKnown = {{
    {kFormatRtf, kMimeRtf, kMimeRichText},
    {kFormatRtfNoObjects, kMimeRtf, kMimeRichText},
    {kFormatRichEdit, kMimeRichEdit, nullptr},
    {kFormatEmbeddedObject, kMimeEmbeddedObject, nullptr},
    {kFormatLinkSource, kMimeLinkSource, nullptr},
    {kFormatHtml, kMimeHtml, nullptr},
}};

const KnownFormat* knownFormat(std::string_view name) {
    for (const KnownFormat& k : kKnown)
        if (equalNoCase(k.name, name)) return &k;
    return nullptr;
}

// "  My_App  Data!! " -> "my-app-data": lower-case letters and digits, one dash between words.
std::string slugOf(std::string_view name) {
    std::string slug;
    bool dash = false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            // A dash is added only just before the next letter or digit, and never at the start,
            // so separators at either end disappear.
            if (dash && !slug.empty()) slug += '-';
            dash = false;
            slug += lowerAscii(ch);
        } else {
            dash = true;
        }
    }
    return slug;
}

// The types a registered name is read from, best first; the first is the one it is written as.
std::vector<std::string> typesOfName(std::string_view name, std::uint32_t format) {
    assert(!name.empty());
    if (const KnownFormat* k = knownFormat(name)) {
        std::vector<std::string> types{k->written};
        if (k->alsoRead) types.emplace_back(k->alsoRead);
        return types;
    }
    std::string slug = slugOf(name);
    if (slug.empty()) {
        // A name without a letter or digit still needs a type of its own.
        char hex[8];
        // For example, format 0xC005 gives "format-c005"; eight chars hold the hex digits of any
        // 32-bit value, and to_chars writes lower case.
        const auto result = std::to_chars(hex, hex + sizeof hex, format, 16);
        slug = "format-" + std::string(hex, result.ptr);
    }
    // Different names can give the same type ("My App" and "my-app" both give "my-app");
    // formatForMimeType then returns the lower number.
    return {std::string(kMimePrivatePrefix) + slug};
}

} // namespace

bool isTextFormat(std::uint32_t format) {
    return format == ClipboardFormat::Text || format == ClipboardFormat::UnicodeText;
}

bool isBitmapFormat(std::uint32_t format) {
    return format == ClipboardFormat::Bitmap || format == ClipboardFormat::Dib;
}

std::uint32_t ClipboardFormatRegistry::registerFormat(std::string_view name) {
    // 0 is the failure value for every lookup here, since no standard or registered number uses
    // it.
    if (name.empty()) return 0;
    std::lock_guard lock(m_mutex);
    // The lookup and the append happen under one lock, so two threads registering the same new
    // name get the same number.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (equalNoCase(m_names[i], name)) return ClipboardFormat::FirstRegistered + std::uint32_t(i);
    // kCapacity is 16384 (0xFFFF - 0xC000 + 1), so the last number handed out is 0xFFFF and the
    // assert below holds.
    if (m_names.size() >= kCapacity) return 0;
    m_names.emplace_back(name);
    const std::uint32_t format = ClipboardFormat::FirstRegistered + std::uint32_t(m_names.size() - 1);
    assert(format <= ClipboardFormat::LastRegistered);
    return format;
}

std::uint32_t ClipboardFormatRegistry::find(std::string_view name) const {
    if (name.empty()) return 0;
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (equalNoCase(m_names[i], name)) return ClipboardFormat::FirstRegistered + std::uint32_t(i);
    return 0;
}

std::string ClipboardFormatRegistry::name(std::uint32_t format) const {
    std::lock_guard lock(m_mutex);
    // The subtraction runs only after the lower-bound test has passed, so it cannot wrap.
    if (format < ClipboardFormat::FirstRegistered ||
        format - ClipboardFormat::FirstRegistered >= m_names.size())
        return {};
    return m_names[format - ClipboardFormat::FirstRegistered];
}

bool ClipboardFormatRegistry::is(std::uint32_t format, std::string_view formatName) const {
    // Takes no lock of its own, because name() locks the mutex.
    const std::string registered = name(format);
    return !registered.empty() && equalNoCase(registered, formatName);
}

std::vector<std::string> ClipboardFormatRegistry::mimeTypesForReading(std::uint32_t format) const {
    // Text and UnicodeText share one list, with the charset-tagged type first.
    if (isTextFormat(format)) return {kMimePlainText, kMimePlainTextBare};
    if (isBitmapFormat(format)) return {kMimePng};
    const std::string registered = name(format);
    if (registered.empty()) return {};
    return typesOfName(registered, format);
}

std::string ClipboardFormatRegistry::mimeType(std::uint32_t format) const {
    std::vector<std::string> types = mimeTypesForReading(format);
    // Writing uses the best reading type; for RTF that is text/rtf, never text/richtext.
    return types.empty() ? std::string() : std::move(types.front());
}

std::uint32_t ClipboardFormatRegistry::formatForMimeType(std::string_view type) {
    if (type.empty()) return 0;
    // Plain text always reads as Text, never UnicodeText; likewise PNG reads as Bitmap, never Dib.
    if (equalNoCase(type, kMimePlainText) || equalNoCase(type, kMimePlainTextBare))
        return ClipboardFormat::Text;
    if (equalNoCase(type, kMimePng)) return ClipboardFormat::Bitmap;
    // Both RTF flavours share their types; data under them reads as the full one.
    for (const KnownFormat& k : kKnown)
        if (equalNoCase(type, k.written) || (k.alsoRead && equalNoCase(type, k.alsoRead)))
            return registerFormat(k.name);
    if (type.size() <= kMimePrivatePrefix.size() ||
        !equalNoCase(type.substr(0, kMimePrivatePrefix.size()), kMimePrivatePrefix))
        return 0;
    // Another private type: only a name registered already can own it. Registering from what the
    // clipboard offers would let any program fill the registry.
    std::lock_guard lock(m_mutex);
    // This calls typesOfName directly rather than name(), because m_mutex is already held and is
    // not recursive. The scan costs one slug per registered name.
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const std::uint32_t format = ClipboardFormat::FirstRegistered + std::uint32_t(i);
        if (equalNoCase(typesOfName(m_names[i], format).front(), type)) return format;
    }
    return 0;
}

ClipboardFormatRegistry& clipboardFormats() {
    // Built once, on the first call, with thread-safe initialization.
    static ClipboardFormatRegistry registry;
    return registry;
}

std::uint32_t registerClipboardFormat(std::string_view name) {
    return clipboardFormats().registerFormat(name);
}

std::string clipboardFormatName(std::uint32_t format) {
    return clipboardFormats().name(format);
}

std::string clipboardMimeType(std::uint32_t format) {
    return clipboardFormats().mimeType(format);
}

std::vector<std::string> clipboardMimeTypesForReading(std::uint32_t format) {
    return clipboardFormats().mimeTypesForReading(format);
}

std::uint32_t clipboardFormatForMimeType(std::string_view mimeType) {
    return clipboardFormats().formatForMimeType(mimeType);
}

} // namespace base
