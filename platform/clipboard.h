// The runtime's clipboard: data in formats known by number (standard ones fixed, named ones
// registered from 0xC000 in base/clipboard_formats.h), each carried as the MIME types the registry
// gives it on the desktop clipboard; texts are UTF-8.
#pragma once

#include "base/clipboard_formats.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Numbers, names and MIME types come from the process's one registry, which the engine uses too.
namespace ClipboardFormat = base::ClipboardFormat;
using base::kFormatEmbeddedObject;
using base::kFormatHtml;
using base::kFormatLinkSource;
using base::kFormatRichEdit;
using base::kFormatRtf;
using base::kFormatRtfNoObjects;

// Registers a named format, or finds it: a number from 0xC000 that stays the same for the whole
// run. 0 for an empty name. Safe from any thread.
using base::registerClipboardFormat;
// The registered name of a number; "" for standard and unknown numbers.
using base::clipboardFormatName;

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
