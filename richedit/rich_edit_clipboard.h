// Clipboard formats as the engine's callers number them, and the MIME types they travel as.
//
// Standard formats keep their fixed numbers; named formats are registered once per process and
// numbered from 0xC000 in order of registration (the same name, in any letter case, gives the same
// number).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

namespace richedit {

inline constexpr std::uint32_t CF_TEXT = 1;
inline constexpr std::uint32_t CF_BITMAP = 2;
inline constexpr std::uint32_t CF_METAFILEPICT = 3;
inline constexpr std::uint32_t CF_DIB = 8;
inline constexpr std::uint32_t CF_UNICODETEXT = 13;
inline constexpr std::uint32_t CF_ENHMETAFILE = 14;
inline constexpr std::uint32_t kFirstRegisteredFormat = 0xC000;

inline constexpr const char* kCfRtf = "Rich Text Format";
inline constexpr const char* kCfRtfNoObjects = "Rich Text Format Without Objects";
inline constexpr const char* kCfRichEdit = "RichEdit Text and Objects";
inline constexpr const char* kCfEmbeddedObject = "Embedded Object";
inline constexpr const char* kCfLinkSource = "Link Source";

inline constexpr const char* kMimeRtf = "text/rtf";
inline constexpr const char* kMimeRichText = "text/richtext";
inline constexpr const char* kMimePlainText = "text/plain;charset=utf-8";
inline constexpr const char* kMimePng = "image/png";
// The engine's own format: RTF with its objects, marked as coming from this engine.
inline constexpr const char* kMimeRichEdit = "application/x-scrivlet-richedit";
// One embedded object (class, data and picture): an RTF document that holds just that object.
inline constexpr const char* kMimeEmbeddedObject = "application/x-scrivlet-object";

// Registers a named format (or finds it); 0 for an empty name. Thread-safe.
std::uint32_t registerClipboardFormat(const std::string& name);
// The name of a registered format, or "" for standard and unknown numbers.
std::string clipboardFormatName(std::uint32_t format);

// The MIME type a format is written as ("" when the engine cannot write it).
QString mimeTypeForWriting(std::uint32_t format);
// The MIME types a format may be read from, best first (empty when the engine cannot read it).
QStringList mimeTypesForReading(std::uint32_t format);

} // namespace richedit
