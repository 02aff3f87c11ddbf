// The runtime's clipboard: formats known by number (standard ones fixed, named ones registered from
// 0xC000), each carried as a MIME type on the desktop clipboard; texts are UTF-8.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace ClipboardFormat {
inline constexpr std::uint32_t Text = 1; // CF_TEXT
inline constexpr std::uint32_t Bitmap = 2;
inline constexpr std::uint32_t MetafilePict = 3;
inline constexpr std::uint32_t Dib = 8;
inline constexpr std::uint32_t UnicodeText = 13;
inline constexpr std::uint32_t EnhMetafile = 14;
inline constexpr std::uint32_t FirstRegistered = 0xC000;
} // namespace ClipboardFormat

// Names the program registers.
inline constexpr std::string_view kFormatRtf = "Rich Text Format";
inline constexpr std::string_view kFormatRtfNoObjects = "Rich Text Format Without Objects";
inline constexpr std::string_view kFormatRichEdit = "RichEdit Text and Objects";
inline constexpr std::string_view kFormatEmbeddedObject = "Embedded Object";
inline constexpr std::string_view kFormatLinkSource = "Link Source";

// Registers a named format, or finds it (letter case does not matter): a number from 0xC000 that
// stays the same for the whole run. 0 for an empty name. Safe from any thread.
std::uint32_t registerClipboardFormat(std::string_view name);
// The registered name of a number; "" for standard and unknown numbers.
std::string clipboardFormatName(std::uint32_t format);

// The MIME type a format is written as; "" when it has none (metafiles, unknown numbers).
QString clipboardMimeType(std::uint32_t format);
// The MIME types a format is read from, best first.
QStringList clipboardMimeTypesForReading(std::uint32_t format);

// Everything below works on the GUI thread only; elsewhere it does nothing and answers neutrally.

// Replaces the clipboard's contents with one text (plain text, UTF-8).
bool setClipboardText(std::string_view text);
// The clipboard's plain text, "" when it holds none.
std::string clipboardText();

// Replaces the clipboard's contents with data in one format (by number or registered name).
// Bitmaps travel as PNG bytes. False for a format without a MIME type.
bool setClipboardData(std::uint32_t format, const QByteArray& data);
bool setClipboardData(std::string_view formatName, const QByteArray& data);
// The clipboard's data in a format, empty when it holds none.
QByteArray clipboardData(std::uint32_t format);
QByteArray clipboardData(std::string_view formatName);

// Several formats at once (a copy puts RTF and plain text together). Formats without a MIME type
// are left out; false when none is left.
bool setClipboardItems(const std::vector<std::pair<std::uint32_t, QByteArray>>& items);

bool isClipboardFormatAvailable(std::uint32_t format);
void emptyClipboard();

} // namespace platform
