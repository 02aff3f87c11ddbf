// The document model shared by the RTF reader, the RTF writer and the engine window.
//
// Plain C++ (no Qt). A document is a list of paragraphs; each paragraph holds runs of text with one
// character format, and a run may instead stand for an embedded object or picture (one character,
// U+FFFC). Formats use the engine's own units and value conventions so that the engine can hand
// them to its callers unchanged:
//   - lengths in twips, font sizes in twips (RTF \fs is half-points: twips = half-points * 10);
//   - colours as 0x00BBGGRR with a separate "automatic" flag;
//   - indents as RTF has them: leftIndent is \li (all lines), firstIndent is \fi (relative to \li).
// Text is UTF-8. The last paragraph has no paragraph mark of its own (like the engine's final
// paragraph); every other paragraph ends with one, which in a table may end a cell or a row
// (rtf_table.h).
#pragma once

#include "richedit/rtf/rtf_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rtf {

using ColorRef = std::uint32_t; // 0x00BBGGRR

inline constexpr ColorRef makeColor(int r, int g, int b) {
    return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}

// Underline kinds, numbered as the engine's CFU_ values.
enum class Underline : std::uint8_t {
    None = 0,
    Single = 1,
    Words = 2,
    Double = 3,
    Dotted = 4,
    Dash = 5,
    DashDot = 6,
    DashDotDot = 7,
    Wave = 8,
    Thick = 9,
};

enum class VerticalPosition : std::uint8_t { Baseline, Superscript, Subscript };

struct CharFormat {
    std::string face = "Times New Roman"; // font face name, as in the font table
    std::uint8_t charset = 0;             // \fcharset of the run's font (0 ANSI, 2 symbol, 128 SJIS, ...)
    std::uint8_t pitchAndFamily = 0;      // low 2 bits pitch (\fprq), high nibble family (FF_ values)
    std::int32_t sizeTwips = 240;         // 12 pt
    std::uint16_t weight = 400;           // 700 when bold
    bool italic = false;
    Underline underline = Underline::None;
    bool strikeout = false;
    bool hidden = false;  // \v
    bool caps = false;    // \caps
    bool smallCaps = false;
    bool protect = false; // \protect
    bool link = false;    // inside a HYPERLINK field result
    VerticalPosition vertical = VerticalPosition::Baseline;
    std::int32_t offsetTwips = 0; // \up / \dn, positive raises
    bool autoTextColor = true;
    ColorRef textColor = 0;
    bool autoBackColor = true;
    ColorRef backColor = 0;
    std::uint16_t lcid = 0; // \lang, 0 = not given
    std::string linkTarget; // the HYPERLINK address when link is set

    bool bold() const { return weight >= 600; }
    bool operator==(const CharFormat&) const = default;
};

// Paragraph alignment, numbered as the engine's PFA_ values.
enum class Alignment : std::uint8_t { Left = 1, Right = 2, Center = 3, Justify = 4 };

// Paragraph numbering, numbered as the engine's PFN_ values.
enum class Numbering : std::uint8_t {
    None = 0,
    Bullet = 1,
    Arabic = 2,
    LowerLetter = 3,
    UpperLetter = 4,
    LowerRoman = 5,
    UpperRoman = 6,
};

// How a number is decorated, numbered as the engine's PFNS_ values.
enum class NumberingStyle : std::uint16_t {
    Paren = 0x000,   // 1)
    Parens = 0x100,  // (1)
    Period = 0x200,  // 1.
    Plain = 0x300,   // 1
    NoNumber = 0x400,
};

enum class TabAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2, Decimal = 3, Bar = 4 };
enum class TabLeader : std::uint8_t { None = 0, Dots = 1, Dashes = 2, Underline = 3, Thick = 4, Equals = 5 };

struct TabStop {
    std::int32_t positionTwips = 0;
    TabAlignment alignment = TabAlignment::Left;
    TabLeader leader = TabLeader::None;
    bool operator==(const TabStop&) const = default;
};

inline constexpr std::size_t kMaxTabStops = 32;

struct ParaFormat {
    Alignment alignment = Alignment::Left;
    std::int32_t leftIndent = 0;  // \li
    std::int32_t rightIndent = 0; // \ri
    std::int32_t firstIndent = 0; // \fi, relative to leftIndent
    std::int32_t spaceBefore = 0; // \sb
    std::int32_t spaceAfter = 0;  // \sa
    std::int32_t lineSpacing = 0; // \sl (0 = single)
    bool lineSpacingMultiple = false; // \slmult1
    std::vector<TabStop> tabs;        // ascending, at most kMaxTabStops
    Numbering numbering = Numbering::None;
    NumberingStyle numberingStyle = NumberingStyle::Period;
    std::int32_t numberingStart = 1;
    std::int32_t numberingTab = 0; // \pnindent: distance from the number to the text, twips
    std::uint32_t bulletChar = 0x2022; // the bullet's character when numbering is Bullet
    // A paragraph of a list (a list table's \ls): which list, and its level there, 0 to 8; the
    // numbering fields above then describe that level. listId 0: numbered on its own, as \pn has it
    // (consecutive paragraphs numbered alike count up together).
    std::int32_t listId = 0;
    std::int32_t listLevel = 0;
    // The label of a list table's level when the numbering style cannot say it ("2.1.", "Step 1:"):
    // UTF-8 where the bytes 0 to 8 stand for the number of that level. Empty when the style says it.
    std::string levelText;
    bool rightToLeft = false;
    // Both start the paragraph on a new page; they differ in how RTF writes them. \pagebb is a
    // paragraph property; \page is a break that stood before the paragraph's text (a \page inside a
    // paragraph ends it there).
    bool pageBreakBefore = false; // \pagebb
    bool afterPageBreak = false;  // \page

    bool operator==(const ParaFormat&) const = default;
};

enum class PictureKind : std::uint8_t { None, Png, Jpeg, Other };

struct Picture {
    PictureKind kind = PictureKind::None;
    std::string blipTag;             // for Other: the control word that named it (e.g. "wmetafile8")
    std::vector<std::uint8_t> bytes; // the picture data as decoded from hex or \bin
    std::int32_t widthPixels = 0;    // \picw
    std::int32_t heightPixels = 0;   // \pich
    std::int32_t goalWidthTwips = 0; // \picwgoal
    std::int32_t goalHeightTwips = 0;
    std::int32_t scaleX = 100; // \picscalex
    std::int32_t scaleY = 100;
    bool operator==(const Picture&) const = default;
};

inline constexpr std::uint32_t kAspectIcon = 4; // DVASPECT_ICON: shown by its icon picture

// An embedded object: either a bare picture (isPicture) or an object with a class and data whose
// look is its result picture.
struct EmbeddedObject {
    bool isPicture = false;
    std::string objectClass;         // \objclass (a MIME type for objects this program makes)
    std::vector<std::uint8_t> data;  // \objdata, decoded
    std::int32_t widthTwips = 0;     // \objw
    std::int32_t heightTwips = 0;    // \objh
    std::uint32_t aspect = 1;        // DVASPECT_CONTENT, or kAspectIcon (\objicemb)
    Picture picture;                 // the picture itself, or the object's \result picture
    std::uint32_t flags = 0;         // REO_ flags while in the document; never written
    bool operator==(const EmbeddedObject&) const = default;
};

inline constexpr char32_t kObjectChar = 0xFFFC;

struct Run {
    std::string text; // UTF-8; for an object run, the UTF-8 of U+FFFC
    CharFormat format;
    int object = -1; // index into Document::objects, or -1 for text
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    ParaFormat format;
    std::vector<Run> runs;
    // Set when the paragraph stands in a table cell: the definition of its row (shared by the
    // row's paragraphs), and what its mark ends.
    std::shared_ptr<const TableRow> row{};
    ParagraphEnd end = ParagraphEnd::Paragraph;
    bool operator==(const Paragraph& o) const {
        return format == o.format && runs == o.runs && end == o.end && bool(row) == bool(o.row) &&
               (!row || *row == *o.row);
    }
};

struct Document {
    std::vector<Paragraph> paragraphs{Paragraph{}}; // never empty
    std::vector<EmbeddedObject> objects;
    CharFormat defaultFormat; // \deff's font and the document's default size
    std::uint32_t codePage = 1252; // \ansicpg
    std::uint16_t defaultLanguage = 1033; // \deflang
    std::int32_t defaultTabTwips = 720;   // \deftab

    // The plain text: paragraphs joined by "\r", objects as U+FFFC (UTF-8); a cell that another
    // cell of its row follows ends with a tab.
    std::string plainText(const char* paragraphSeparator = "\r") const {
        std::string out;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i) out += paragraphs[i - 1].end == ParagraphEnd::Cell ? "\t" : paragraphSeparator;
            for (const Run& r : paragraphs[i].runs)
                out += r.text;
        }
        return out;
    }
};

} // namespace rtf
