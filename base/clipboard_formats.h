// The one registry of clipboard formats in the process: numbers, names and the MIME types each
// format travels as on the desktop clipboard. The runtime and the engine both number formats here,
// so a number one of them puts on the clipboard means the same format to the other.
//
// Standard formats keep their fixed numbers. Named formats are registered once per process and
// numbered from 0xC000 in order of first registration; the same name in any ASCII letter case gives
// the same number (letters outside ASCII must match exactly). Registration and every query are safe
// from any thread. Plain C++: moving the data is the business of the layer that owns a clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base {

namespace ClipboardFormat {
inline constexpr std::uint32_t Text = 1;
inline constexpr std::uint32_t Bitmap = 2;
inline constexpr std::uint32_t MetafilePict = 3;
inline constexpr std::uint32_t Dib = 8;
inline constexpr std::uint32_t UnicodeText = 13;
inline constexpr std::uint32_t EnhMetafile = 14;
inline constexpr std::uint32_t FirstRegistered = 0xC000;
inline constexpr std::uint32_t LastRegistered = 0xFFFF;
} // namespace ClipboardFormat

// Names the program registers.
inline constexpr std::string_view kFormatRtf = "Rich Text Format";
inline constexpr std::string_view kFormatRtfNoObjects = "Rich Text Format Without Objects";
inline constexpr std::string_view kFormatRichEdit = "RichEdit Text and Objects";
inline constexpr std::string_view kFormatEmbeddedObject = "Embedded Object";
inline constexpr std::string_view kFormatLinkSource = "Link Source";
// HTML as browsers and mail programs put it on the clipboard.
inline constexpr std::string_view kFormatHtml = "HTML Format";

// The MIME types of the formats above and of the standard ones.
inline constexpr const char* kMimePlainText = "text/plain;charset=utf-8";
inline constexpr const char* kMimePlainTextBare = "text/plain";
inline constexpr const char* kMimePng = "image/png";
inline constexpr const char* kMimeRtf = "text/rtf";
inline constexpr const char* kMimeRichText = "text/richtext"; // RTF under its older name, read only
inline constexpr const char* kMimeHtml = "text/html";
// The engine's own format: RTF with its objects, marked as coming from this program.
inline constexpr const char* kMimeRichEdit = "application/x-scrivlet-richedit";
// One embedded object (class, data and picture): an RTF document holding just that object.
inline constexpr const char* kMimeEmbeddedObject = "application/x-scrivlet-embedded-object";
inline constexpr const char* kMimeLinkSource = "application/x-scrivlet-link-source";
// Any other registered name travels as this prefix and the name in lower case, words joined by '-'.
inline constexpr std::string_view kMimePrivatePrefix = "application/x-scrivlet-";

bool isTextFormat(std::uint32_t format);   // Text and UnicodeText: UTF-8 text either way
bool isBitmapFormat(std::uint32_t format); // Bitmap and Dib: PNG bytes either way

class ClipboardFormatRegistry {
public:
    // Numbers from FirstRegistered to LastRegistered: once they are used up, new names get 0.
    static constexpr std::size_t kCapacity =
        ClipboardFormat::LastRegistered - ClipboardFormat::FirstRegistered + 1;

    // The number of a name, registering it on first use; 0 for an empty name or a full registry.
    std::uint32_t registerFormat(std::string_view name);
    // The number of a name already registered, 0 when it is not (never registers).
    std::uint32_t find(std::string_view name) const;
    // The name a number was registered with (as first spelled); "" for standard and unknown numbers.
    std::string name(std::uint32_t format) const;
    // Whether a number is the registered format of that name (in any ASCII letter case).
    bool is(std::uint32_t format, std::string_view name) const;

    // The MIME type a format is written as; "" when it has none (metafiles, unknown numbers).
    std::string mimeType(std::uint32_t format) const;
    // The MIME types a format is read from, best first; empty when it has none.
    std::vector<std::string> mimeTypesForReading(std::uint32_t format) const;
    // The format data under a MIME type is read as (ASCII letter case ignored): a standard format, a
    // named one of the program's (registered on the way) or a registered private one; 0 otherwise.
    std::uint32_t formatForMimeType(std::string_view mimeType);

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_names; // index + FirstRegistered is the number
};

// The process's registry, which everything reading or writing the system clipboard uses.
ClipboardFormatRegistry& clipboardFormats();

// Shorthands for the process's registry.
std::uint32_t registerClipboardFormat(std::string_view name);
std::string clipboardFormatName(std::uint32_t format);
std::string clipboardMimeType(std::uint32_t format);
std::vector<std::string> clipboardMimeTypesForReading(std::uint32_t format);
std::uint32_t clipboardFormatForMimeType(std::string_view mimeType);

} // namespace base
