// Clipboard formats as the engine's message interface spells them (canPaste, pasteSpecial and the
// host's queryAcceptData take these numbers). Numbers, names and MIME types all come from the
// process's one registry in base/, which the runtime uses too.
#pragma once

#include "base/clipboard_formats.h"

#include <cstdint>

namespace richedit {

inline constexpr std::uint32_t CF_TEXT = base::ClipboardFormat::Text;
inline constexpr std::uint32_t CF_BITMAP = base::ClipboardFormat::Bitmap;
inline constexpr std::uint32_t CF_METAFILEPICT = base::ClipboardFormat::MetafilePict;
inline constexpr std::uint32_t CF_DIB = base::ClipboardFormat::Dib;
inline constexpr std::uint32_t CF_UNICODETEXT = base::ClipboardFormat::UnicodeText;
inline constexpr std::uint32_t CF_ENHMETAFILE = base::ClipboardFormat::EnhMetafile;

using base::clipboardFormatName;
using base::registerClipboardFormat;

} // namespace richedit
