// Conversions between the engine's formats (rtf::CharFormat, rtf::ParaFormat) and QTextDocument's.
// Every field survives a round trip: what Qt cannot hold exactly rides along in the user properties
// of format_properties.h.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

class QTextBlock;

namespace richedit {

QTextCharFormat toQtCharFormat(const rtf::CharFormat& format);
// Properties the Qt format does not set read as the rtf::CharFormat defaults.
rtf::CharFormat fromQtCharFormat(const QTextCharFormat& format);

// The block format of a paragraph. Numbering is carried in user properties only; a numbered
// paragraph also needs a QTextList with toQtListFormat(format) (the loader and applyParaFormat make
// one), which is where Qt draws the number from.
QTextBlockFormat toQtBlockFormat(const rtf::ParaFormat& format);
QTextListFormat toQtListFormat(const rtf::ParaFormat& format);
// A block's paragraph format, numbering taken from the block's list (none when it has no list).
rtf::ParaFormat fromQtBlockFormat(const QTextBlock& block);
// The same from a bare block format (no list: numbering from the user properties, if any).
rtf::ParaFormat fromQtBlockFormat(const QTextBlockFormat& format);

// Whether two paragraph formats may share one QTextList (consecutive paragraphs numbered alike).
bool sameList(const rtf::ParaFormat& a, const rtf::ParaFormat& b);

} // namespace richedit
