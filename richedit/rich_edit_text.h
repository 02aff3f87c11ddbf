// Plain text to and from the document model for the engine window: UTF-8 (bytes that are not
// UTF-8 read as Windows-1252) or UTF-16LE in, CRLF, CR or LF as paragraph breaks; out as UTF-8 or
// UTF-16LE with CRLF breaks, objects left out.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <functional>
#include <string>
#include <string_view>

class QTextDocument;

namespace richedit {

// One paragraph per line; every paragraph takes paraFormat and its text charFormat.
rtf::Document plainTextModel(const std::string& bytes, bool utf16, const rtf::CharFormat& charFormat,
                             const rtf::ParaFormat& paraFormat);

// Gives every paragraph of a text model paraFormat and its text charFormat.
void applyTextFormats(rtf::Document& model, const rtf::CharFormat& charFormat,
                      const rtf::ParaFormat& paraFormat);

std::string plainTextBytes(const rtf::Document& model, bool utf16);

// The same text as plainTextBytes(extractDocument(doc, from, to), utf16), read straight from the
// document's blocks: plain-text output needs no formats, and skipping them halves the cost of a save
// as text. It goes to the sink in pieces of some tens of kilobytes; the sink returns false to stop.
// False when the sink stopped it.
bool writePlainTextOfRange(const QTextDocument& doc, int from, int to, bool utf16,
                           const std::function<bool(std::string_view)>& sink);
std::string plainTextOfRange(const QTextDocument& doc, int from, int to, bool utf16);

} // namespace richedit
