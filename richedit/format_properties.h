// Where the engine keeps, inside QTextDocument formats, the parts of an rtf::CharFormat and
// rtf::ParaFormat that Qt has no exact property for, and the one length conversion between twips
// and QTextDocument layout units. The bridge and the engine window both use these numbers.
#pragma once

#include <QTextFormat>

namespace richedit {

// Layout units. QTextDocument lays out in device-independent pixels at 96 dpi, so a pixel is
// 1440 / 96 = 15 twips. Margins, indents, spacing and tab positions are qreal in Qt, so twips / 15.0
// is stored unrounded and std::lround(pixels * 15) gives the exact twips back; no user property is
// needed for those. Font sizes travel as points (twips / 20) plus the exact twips below.
inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kTwipsPerPoint = 20.0;

inline qreal twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
inline int pixelsToTwips(qreal pixels) {
    const double t = pixels * kTwipsPerPixel;
    return int(t < 0 ? t - 0.5 : t + 0.5);
}

// The object type of an embedded object's U+FFFC character (its QTextCharFormat::objectType()).
inline constexpr int kEmbeddedObjectType = QTextFormat::UserObject + 1;

// User properties. Each one holds the exact engine value beside the nearest Qt property; a reader
// trusts it only while it still agrees with that Qt property (so an edit through plain Qt calls,
// which leaves the user property stale, wins).
enum FormatProperty : int {
    // QTextCharFormat
    CharSizeTwips = QTextFormat::UserProperty + 1, // int; only for sizes <= 0, which Qt cannot show
    CharWeight,         // int; the engine weight when Qt's 1..1000 range cannot hold it
    CharUnderlineKind,  // int, rtf::Underline; underlineStyle() is the nearest Qt style
    CharHidden,         // bool
    CharCapsFlags,      // int, bit 0 caps, bit 1 small caps; fontCapitalization() shows one of them
    CharProtect,        // bool
    CharOffsetTwips,    // int, \up / \dn; baselineOffset() shows it as a percentage of the size
    CharTextColor,      // int (ColorRef), kept while the text colour is automatic (no foreground)
    CharBackColor,      // int (ColorRef), kept while the background is automatic (no background)
    CharLcid,           // int
    CharCharset,        // int
    CharPitchAndFamily, // int
    CharObject,         // std::shared_ptr<const rtf::EmbeddedObject> (object_handler.h)
    CharObjectSerial,   // int, distinct per object so that Qt's format interning hashes them apart
    CharFormatKey,      // int, a seeded hash of the whole format (below)
    CharFace,           // QString, the face the document names when the family shows a generic one

    // QTextBlockFormat (numbering is also copied onto the QTextListFormat of a numbered paragraph)
    ParaFirstIndentTwips = QTextFormat::UserProperty + 64, // int; textIndent() differs when numbered
    ParaLineSpacingMultiple, // bool, \slmult for the spacing kinds Qt has no proportional form of
    ParaTabs,                // QList<int>, three per stop: position twips, TabAlignment, TabLeader
    ParaNumbering,           // int, rtf::Numbering (block: what was asked; list: the list's kind)
    ParaNumberingStyle,      // int, rtf::NumberingStyle
    ParaNumberingStart,      // int
    ParaNumberingTab,        // int, twips
    ParaBulletChar,          // int, a code point
    ParaPageBreaks,          // int, bit 0 \pagebb, bit 1 after a \page; pageBreakPolicy() shows either
    ParaFormatKey,           // int, a seeded hash of the whole format (below)
    // A paragraph of a list table's list (block and list format): rtf::ParaFormat::listId and
    // listLevel. Qt's list indent stays 1 at every level: the paragraph's own left indent already
    // places each level, and Qt would add indent steps on top of it.
    ParaListId,        // int
    ParaListLevel,     // int, 0 to 8
    ParaListLevelText, // QString, rtf::ParaFormat::levelText (the characters 0 to 8 stand for levels)
};

// Qt keeps one copy of each distinct format and finds it by a hash that adds up per-property hashes,
// where a font-family list or a tab list counts by its type (or its length) only: formats that
// differ only there all fall in one bucket and every new one is compared with all of them. The key
// properties, a seeded hash of everything the format holds, spread them out again, so that the cost
// of a format stays the same however many distinct ones a document has.

// Dynamic QObject properties of the QTextDocument for the document-wide facts of an rtf::Document.
inline constexpr const char* kDocCodePage = "scrivletCodePage";               // uint
inline constexpr const char* kDocDefaultLanguage = "scrivletDefaultLanguage"; // uint
inline constexpr const char* kDocDefaultFormat = "scrivletDefaultFormat";     // QTextCharFormat

} // namespace richedit
