// The RTF reader's insides, shared by its parts and by nothing else. One class reads; its member
// functions live with their job:
//   rtf_reader.cpp              the token loop, the group stack, error reporting, control-word dispatch
//   rtf_reader_text.cpp         text, characters and breaks routed to the current destination
//   rtf_reader_header.cpp       document-wide words and the header tables (fonts, colours)
//   rtf_reader_properties.cpp   character and paragraph properties, and the formats built from them
//   rtf_reader_fields.cpp       fields: links, SYMBOL characters, results
//   rtf_reader_destinations.cpp pictures, objects, shapes, drawing objects and \upr
//   rtf_reader_lists.cpp        list tables, list overrides and legacy \pn numbering
//   rtf_reader_tables.cpp       table rows, cells, cell borders and shading
#pragma once

#include "base/utf8.h"

#include "richedit/rtf/rtf_codepage.h"
#include "richedit/rtf/rtf_document.h"
#include "richedit/rtf/rtf_keywords.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_sink.h"
#include "richedit/rtf/rtf_tokenizer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

namespace reader {

// Where the text of a group goes.
enum class Dest : std::uint8_t {
    Text,      // the document
    ObjResult, // the document, inside an object's \result
    FontTable,
    ColorTable,
    FieldInst,
    Picture,
    Object,
    ObjClass,
    ObjData,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Pn,
    PnTextBefore,
    PnTextAfter,
    Upr,
    ShapeInst,      // \shpinst: the shape's properties
    ShapeProp,      // \sp: one property
    ShapePropName,  // \sn
    ShapePropValue, // \sv
    DrawingObject,  // \do: an old drawing object; only its text box text (\dptxbxtext) shows
    Ignore,         // read for structure, text dropped
};

inline bool isTextDest(Dest d) {
    return d == Dest::Text || d == Dest::ObjResult;
}

struct CharState {
    std::int32_t font = -1; // -1: the default font (\deff)
    std::int32_t halfPoints = 24;
    std::int32_t offsetHalfPoints = 0;
    std::int32_t textColor = -1; // colour table index, -1 automatic
    std::int32_t backColor = -1;
    std::int32_t link = -1; // index into the reader's link targets
    std::uint16_t lang = 0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    bool caps = false;
    bool smallCaps = false;
    bool protect = false;
    Underline underline = Underline::None;
    VerticalPosition vertical = VerticalPosition::Baseline;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Alignment alignment = Alignment::Left;
    bool lineSpacingMultiple = false;
    bool rightToLeft = false;
    TabAlignment nextTabAlignment = TabAlignment::Left;
    TabLeader nextTabLeader = TabLeader::None;
    Numbering numbering = Numbering::None;
    NumberingStyle numberingStyle = NumberingStyle::Period;
    std::uint8_t tabCount = 0;
    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t firstIndent = 0;
    std::int32_t spaceBefore = 0;
    std::int32_t spaceAfter = 0;
    std::int32_t lineSpacing = 0;
    std::int32_t numberingStart = 1;
    std::int32_t numberingTab = 0;
    std::uint32_t bulletChar = 0x2022;
    std::int32_t listOverride = 0; // \ls
    std::int32_t listLevel = 0;    // \ilvl
    std::uint8_t indentsGiven = 0; // bit 0 \li, bit 1 \fi: the paragraph's own, not its list level's
    bool pageBreakBefore = false;  // \pagebb
    bool inTable = false;          // \intbl
    std::array<TabStop, kMaxTabStops> tabs{};
};

struct Group {
    CharState chars;
    ParaState para;
    Dest dest = Dest::Text;
    std::uint8_t unicodeSkip = 1;  // \uc
    bool starred = false;          // \* seen, waiting for the destination word
    std::int32_t field = -1;       // index into fields
    std::int32_t pnTarget = -1;    // the group whose paragraph a \pn group describes
    Dest uprDest = Dest::Text;     // inside \upr: where the \ud text goes
    bool nestedTableProps = false; // inside \nesttableprops: a nested row's definition, not kept
};

struct FontEntry {
    std::string name;
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
    std::uint32_t codePage = 0; // \cpg, 0 = from the charset
};

struct ColorEntry {
    bool automatic = true;
    ColorRef color = 0;
};

struct ListLevelInfo {
    Numbering numbering = Numbering::Arabic;
    NumberingStyle style = NumberingStyle::Period;
    std::int32_t start = 1;
    std::uint32_t bulletChar = 0x2022;
    std::uint32_t bulletCode = 0; // the bullet as \leveltext gives it, read in the level's font
    std::int32_t font = -1;       // the level's \f (a bullet's symbol font)
    std::int32_t leftIndent = 0;  // the level's \li and \fi, for paragraphs that give none
    std::int32_t firstIndent = 0;
    std::uint8_t indentsGiven = 0; // as ParaState::indentsGiven
    bool ofSimpleList = false;     // \listsimple: its paragraphs count as if numbered on their own
    bool numberless = false;       // its \leveltext holds no number
    std::u32string text;           // its \leveltext, placeholders as the characters 0 to 8
    std::string levelText;         // as ParaFormat::levelText, when its style does not say it
};

// A level's text is a count and a few characters; more is no label anyone shows.
constexpr std::size_t kMaxLevelText = 64;
// Levels past the ninth of a list are read and dropped.
constexpr std::size_t kMaxListLevels = 9;

// A field's instruction is read until its first result begins; it is parsed then, once, and what
// the results need (the link's index) is all that is kept of it.
struct FieldInfo {
    std::string instruction;
    bool resultRead = false; // \fldrslt met (a SYMBOL field's character is shown there)
    std::int32_t link = -1;  // index into the reader's link targets
};

// Where border words (\brdrs, \brdrw) go: a side of the next cell, or somewhere not kept.
enum class BorderTarget : std::uint8_t { None, CellTop, CellLeft, CellBottom, CellRight };

// The table being read. Row properties are not bound to groups: a definition stays in force for
// the rows after it until \trowd starts another.
struct TableState {
    TableRow row;   // the definition in force
    TableCell cell; // the next cell's properties, until its \cellx
    BorderTarget border = BorderTarget::None;
    bool inRow = false;
    std::size_t cells = 0;            // cells ended in the current row
    std::size_t paragraphsInCell = 0; // paragraph marks since the current cell began
    bool overflowTab = false;         // the last thing read was a \cell past the limit, read as a tab
    bool looseRow = false;            // the row began at a \cell without \intbl
    // How each cell of the current row was read, by index among the row's cells: shown, or covered
    // by a merge (no paragraph of its own goes to the sink). The definition at \row is made to
    // agree with it.
    enum class CellRead : std::uint8_t { Shown, CoveredAcross, CoveredDown };
    std::vector<CellRead> cellsRead;
    bool mergeOpen = false; // the cell before was a merge's first cell or covered across
};

// A control word as the handlers see it.
struct Word {
    Keyword keyword = Keyword::Unknown;
    KeywordKind kind = KeywordKind::Flag;
    bool hasParam = false;
    std::int32_t param = 0;
    char32_t character = 0;
    std::string_view name;
    // A toggle without a parameter, or with one other than 0, switches on.
    bool on() const { return !hasParam || param != 0; }
};

// Every run carries its face name and link address, so their length multiplies with the number of
// runs; capped, a document stays a fixed multiple of its input. A face longer than the engine's
// 32-byte face field is no use anyway; 2048 bytes hold any address a browser would follow.
constexpr std::size_t kMaxFaceBytes = 31;
constexpr std::size_t kMaxLinkTarget = 2048;
// Shape property names that matter are short ("pib"); longer ones are cut.
constexpr std::size_t kMaxShapePropName = 32;

using base::toU32;
using base::utf8Truncate;
// A face name as the document keeps it: no control characters, no blanks at either end, at most
// kMaxFaceBytes. Written and read again, it stays the same.
void normalizeFaceName(std::string& name);

} // namespace reader

class ReaderImpl {
public:
    explicit ReaderImpl(RtfSink& sink);

    bool feed(std::string_view chunk);
    bool finish();
    const ReadStatus& status() const { return m_status; }

    // A handler for the control words of one job; chosen per word from a table (rtf_reader.cpp).
    using Handler = void (ReaderImpl::*)(const reader::Word&);

private:
    using Dest = reader::Dest;
    using Group = reader::Group;
    using Word = reader::Word;

    // ---- rtf_reader.cpp: token loop, groups, errors, dispatch ----
    void report(ReadError error, std::string message);
    std::string at() const;
    Group& top() { return m_stack.back(); }
    void run();
    bool checkSignature(const Token& t);
    void skipToken(const Token& t);
    void skipGroup();
    void openGroup();
    void closeGroup();
    void fieldEnded(std::int32_t field);
    void destinationEnded(Dest closed, Dest parent, std::int32_t field, std::int32_t pnTarget);
    void controlWord(const Token& t);
    void controlSymbol(char symbol);
    void ignoreWord(const Word&) {}
    void skipDestinationWord(const Word&) { skipGroup(); }
    static constexpr std::array<Handler, kKeywordCount> makeHandlers();
    static const std::array<Handler, kKeywordCount> kHandlers;

    // ---- rtf_reader_text.cpp: text to the current destination ----
    void textBytes(std::string_view bytes);
    void literalBytes(std::string_view bytes);
    void documentBytes(std::string_view bytes);
    void hexByte(std::uint8_t byte);
    void binary(std::string_view data);
    void unicodeWord(const Word& w);
    void unicodeChar(std::int32_t value);
    void characterWord(const Word& w);
    void breakWord(const Word& w);
    void pageBreak();
    void appendChar(char32_t ch);
    void dropHighSurrogate();
    void prepareText();
    void flushText();
    void paragraphEnd();
    ParaFormat paragraphFormat();
    void emitText(std::string_view utf8, const CharFormat& format);
    void ensureInfo();

    // ---- rtf_reader_header.cpp: document words, font and colour tables ----
    void documentWord(const Word& w);
    void fontTableWord(const Word& w);
    void colorTableWord(const Word& w);
    void fontNameBytes(std::string_view bytes);
    void commitFont();
    void commitColor();
    const reader::FontEntry* findFont(std::int32_t number) const;
    std::uint32_t fontEntryCodePage(const reader::FontEntry& f) const;
    std::uint32_t fontCodePage(std::int32_t number) const;

    // ---- rtf_reader_properties.cpp: character and paragraph properties ----
    void charWord(const Word& w);
    void paraWord(const Word& w);
    CharFormat buildFormat(const reader::CharState& cs) const;
    ParaFormat buildPara(const reader::ParaState& p) const;

    // ---- rtf_reader_fields.cpp: fields ----
    void fieldWord(const Word& w);
    // Whether the field still takes instruction text (until its first result).
    bool fieldOpen(std::int32_t field) const {
        return field >= 0 && std::size_t(field) < m_fields.size() && !m_fields[std::size_t(field)].resultRead;
    }
    void symbolField(const reader::FieldInfo& field);

    // ---- rtf_reader_destinations.cpp: pictures, objects, shapes, drawing objects, \upr ----
    void pictureWord(const Word& w);
    void objectWord(const Word& w);
    void uprWord(const Word& w);
    void shapeWord(const Word& w);
    void drawingObjectWord(const Word& w);
    void shapeInstanceEnded();
    void hexData(std::string_view bytes, std::vector<std::uint8_t>& out);
    void pictureEnded(Dest parent);
    void objectEnded();
    void emitObject(EmbeddedObject&& object);

    // ---- rtf_reader_tables.cpp: rows, cells, borders ----
    void tableWord(const Word& w);
    void tableDefinitionWord(const Word& w);
    // Called before any content of the document text: starts a row for a paragraph in a table, ends
    // a row that a paragraph outside the table follows without \row.
    void tableContent();
    void beginRow();
    void endCell();
    void endRow();
    TableRow rowAsRead() const;
    void finishTable();
    bool cellHasContent() const;

    // ---- rtf_reader_lists.cpp: list tables, overrides, \pn ----
    void listWord(const Word& w);
    void pnWord(const Word& w);
    reader::ParaState& pnPara();
    void pnEnded(reader::ParaState& para);
    void levelTextEnded();
    void listLevelEnded();
    void listLevelIndent(const Word& w);

    RtfSink& m_sink;
    Tokenizer m_tokenizer;
    ReadStatus m_status;
    bool m_started = false;
    int m_signatureStep = 0;
    bool m_finished = false;
    bool m_rootClosed = false;

    std::vector<Group> m_stack;
    std::size_t m_overflowDepth = 0;
    std::size_t m_skipDepth = 0;
    std::uint32_t m_unicodeSkipLeft = 0;
    bool m_skipBinary = false;
    char32_t m_highSurrogate = 0;

    // document
    std::uint32_t m_codePage = 1252;
    std::int32_t m_defaultFont = 0;
    std::uint16_t m_defaultLanguage = 1033;
    std::int32_t m_defaultTab = 720;
    bool m_infoSent = false;

    // fonts and colours
    std::unordered_map<std::int32_t, reader::FontEntry> m_fonts;
    // The last font looked up, while the font table and the default font stay as they were.
    struct LastFound {
        bool valid = false;
        std::int32_t number = 0;
        std::int32_t defaultFont = 0;
        std::size_t fontCount = 0;
        const reader::FontEntry* entry = nullptr;
    };
    mutable LastFound m_lastFound;
    std::unordered_map<std::string, std::int32_t> m_fontsByName; // for SYMBOL fields
    reader::FontEntry m_font;
    std::int32_t m_fontNumber = 0;
    bool m_fontPending = false;
    std::size_t m_fontGroupDepth = 0;
    ByteDecoder m_fontDecoder;
    std::vector<reader::ColorEntry> m_colors;
    ColorRef m_colorPending = 0;
    bool m_colorGiven = false;

    // text output
    ByteDecoder m_decoder;
    std::string m_pendingText;
    reader::CharState m_textState;
    bool m_textStateValid = false;
    CharFormat m_textFormat;
    bool m_paragraphHasContent = false; // text or an object since the last paragraph mark
    bool m_pageBreakPending = false;    // a \page waits for the paragraph it starts

    // fields
    std::vector<reader::FieldInfo> m_fields;
    ByteDecoder m_fieldDecoder;
    std::vector<std::string> m_links;

    // pictures and objects
    Picture m_picture;
    EmbeddedObject m_object;
    bool m_objectResultText = false;
    int m_hexHalf = -1;

    // shapes
    Picture m_shapePicture;           // the picture of the shape being read (\sn pib)
    std::string m_shapePropName;      // the name of the property being read
    bool m_shapePictureShown = false; // the shape's result (\shprslt) would show it again

    // tables
    reader::TableState m_table;

    // lists
    std::unordered_map<std::int32_t, std::vector<reader::ListLevelInfo>> m_lists;
    std::unordered_map<std::int32_t, std::int32_t> m_overrides;
    std::vector<reader::ListLevelInfo> m_listLevels;
    reader::ListLevelInfo m_level;
    std::u32string m_levelText;
    std::int32_t m_listId = 0;
    bool m_listSimple = false;
    std::int32_t m_overrideLs = 0;
    std::int32_t m_overrideListId = 0;
    std::string m_pnBefore;
    std::string m_pnAfter;
    reader::ParaState m_scratchPara;
};

} // namespace rtf
