// The engine's numeric constants and record layouts: the values its callers pass and get back.
// The numbers are the documented ones of the rich-edit message set, so that a host written against
// that message set can use them unchanged.
#pragma once

#include <cstdint>

namespace richedit {

using ColorRef = std::uint32_t; // 0x00BBGGRR

// ---- character formats (CHARFORMAT2) ------------------------------------------------------------

inline constexpr std::uint32_t CFM_BOLD = 0x00000001;
inline constexpr std::uint32_t CFM_ITALIC = 0x00000002;
inline constexpr std::uint32_t CFM_UNDERLINE = 0x00000004;
inline constexpr std::uint32_t CFM_STRIKEOUT = 0x00000008;
inline constexpr std::uint32_t CFM_PROTECTED = 0x00000010;
inline constexpr std::uint32_t CFM_LINK = 0x00000020;
inline constexpr std::uint32_t CFM_SMALLCAPS = 0x00000040;
inline constexpr std::uint32_t CFM_ALLCAPS = 0x00000080;
inline constexpr std::uint32_t CFM_HIDDEN = 0x00000100;
inline constexpr std::uint32_t CFM_OUTLINE = 0x00000200;
inline constexpr std::uint32_t CFM_SHADOW = 0x00000400;
inline constexpr std::uint32_t CFM_EMBOSS = 0x00000800;
inline constexpr std::uint32_t CFM_IMPRINT = 0x00001000;
inline constexpr std::uint32_t CFM_DISABLED = 0x00002000;
inline constexpr std::uint32_t CFM_REVISED = 0x00004000;
inline constexpr std::uint32_t CFM_REVAUTHOR = 0x00008000;
// CFM_SUBSCRIPT and CFM_SUPERSCRIPT name the same two bits, the union of CFE_SUBSCRIPT (0x10000)
// and CFE_SUPERSCRIPT (0x20000), so a record whose mask holds them states the vertical position in
// full: one of the two effect bits, or neither.
inline constexpr std::uint32_t CFM_SUBSCRIPT = 0x00030000; // one mask for both positions
inline constexpr std::uint32_t CFM_SUPERSCRIPT = 0x00030000;
inline constexpr std::uint32_t CFM_ANIMATION = 0x00040000;
inline constexpr std::uint32_t CFM_STYLE = 0x00080000;
inline constexpr std::uint32_t CFM_KERNING = 0x00100000;
inline constexpr std::uint32_t CFM_SPACING = 0x00200000;
inline constexpr std::uint32_t CFM_WEIGHT = 0x00400000;
inline constexpr std::uint32_t CFM_UNDERLINETYPE = 0x00800000;
inline constexpr std::uint32_t CFM_LCID = 0x02000000;
inline constexpr std::uint32_t CFM_BACKCOLOR = 0x04000000;
inline constexpr std::uint32_t CFM_CHARSET = 0x08000000;
inline constexpr std::uint32_t CFM_OFFSET = 0x10000000;
inline constexpr std::uint32_t CFM_FACE = 0x20000000;
inline constexpr std::uint32_t CFM_COLOR = 0x40000000;
inline constexpr std::uint32_t CFM_SIZE = 0x80000000;

// The six low attribute bits, bold through link (0x3F), plus CFM_COLOR's 0x40000000.
inline constexpr std::uint32_t CFM_EFFECTS = 0x4000003F;
// CFM_EFFECTS with CFM_CHARSET, CFM_OFFSET, CFM_FACE and CFM_SIZE added: 0x08 + 0x10 + 0x20 + 0x40
// + 0x80 in the top byte gives 0xF8000000, and with 0x3F that is 0xF800003F.
inline constexpr std::uint32_t CFM_ALL = 0xF800003F;
// CFM_EFFECTS plus the bits 0x40 through 0x4000 (small caps through revised), both script
// positions (0x30000) and CFM_BACKCOLOR: 0x40000000 + 0x04000000 + 0x00030000 + 0x7FFF;
// CFM_REVAUTHOR's 0x8000 is not in it.
inline constexpr std::uint32_t CFM_EFFECTS2 = 0x44037FFF;
// Every bit except 0x01000000, which no CFM constant here names, so it covers each attribute
// listed above.
inline constexpr std::uint32_t CFM_ALL2 = 0xFEFFFFFF;

// Each effect bit sits on the mask bit of the same attribute (CFE_BOLD on CFM_BOLD and so on), so
// dwEffects & dwMask keeps only the effects whose attributes the record states.
inline constexpr std::uint32_t CFE_BOLD = 0x00000001;
inline constexpr std::uint32_t CFE_ITALIC = 0x00000002;
inline constexpr std::uint32_t CFE_UNDERLINE = 0x00000004;
inline constexpr std::uint32_t CFE_STRIKEOUT = 0x00000008;
inline constexpr std::uint32_t CFE_PROTECTED = 0x00000010;
inline constexpr std::uint32_t CFE_LINK = 0x00000020;
inline constexpr std::uint32_t CFE_SMALLCAPS = 0x00000040;
inline constexpr std::uint32_t CFE_ALLCAPS = 0x00000080;
inline constexpr std::uint32_t CFE_HIDDEN = 0x00000100;
inline constexpr std::uint32_t CFE_OUTLINE = 0x00000200;
inline constexpr std::uint32_t CFE_SHADOW = 0x00000400;
inline constexpr std::uint32_t CFE_EMBOSS = 0x00000800;
inline constexpr std::uint32_t CFE_IMPRINT = 0x00001000;
inline constexpr std::uint32_t CFE_DISABLED = 0x00002000;
inline constexpr std::uint32_t CFE_REVISED = 0x00004000;
inline constexpr std::uint32_t CFE_SUBSCRIPT = 0x00010000;
inline constexpr std::uint32_t CFE_SUPERSCRIPT = 0x00020000;
// Shares CFM_BACKCOLOR's bit, as CFE_AUTOCOLOR shares CFM_COLOR's.
inline constexpr std::uint32_t CFE_AUTOBACKCOLOR = 0x04000000;
inline constexpr std::uint32_t CFE_AUTOCOLOR = 0x40000000;

// bUnderlineType values, sequential and not bits: CFU_UNDERLINEDOUBLE (3) is not CFU_UNDERLINE |
// CFU_UNDERLINEWORD, so they are compared whole.
inline constexpr std::uint8_t CFU_UNDERLINENONE = 0;
inline constexpr std::uint8_t CFU_UNDERLINE = 1;
inline constexpr std::uint8_t CFU_UNDERLINEWORD = 2;
inline constexpr std::uint8_t CFU_UNDERLINEDOUBLE = 3;
inline constexpr std::uint8_t CFU_UNDERLINEDOTTED = 4;
inline constexpr std::uint8_t CFU_UNDERLINEDASH = 5;
inline constexpr std::uint8_t CFU_UNDERLINEDASHDOT = 6;
inline constexpr std::uint8_t CFU_UNDERLINEDASHDOTDOT = 7;
inline constexpr std::uint8_t CFU_UNDERLINEWAVE = 8;
inline constexpr std::uint8_t CFU_UNDERLINETHICK = 9;
inline constexpr std::uint8_t CFU_UNDERLINEHAIRLINE = 10;

// EM_SETCHARFORMAT / EM_GETCHARFORMAT scope.
inline constexpr std::uint32_t SCF_DEFAULT = 0x0000;
// Scope bits for getCharFormat and setCharFormat; SCF_DEFAULT, zero, sets none of them.
inline constexpr std::uint32_t SCF_SELECTION = 0x0001;
inline constexpr std::uint32_t SCF_WORD = 0x0002;
inline constexpr std::uint32_t SCF_ALL = 0x0004;

// szFaceName holds this many bytes of UTF-8, so a face name with characters outside ASCII fits
// fewer than 32 characters.
inline constexpr int kFaceNameSize = 32;

// The record sizes the engine understands: the short record (CHARFORMAT) carries only the CFM_ALL
// attributes, the long one all of them.
inline constexpr std::uint32_t kCharFormatSize = 60;
// With natural alignment the fields of CharFormat2 add up to 84 bytes: cbSize through szFaceName
// take 58, and the rest follow.
inline constexpr std::uint32_t kCharFormat2Size = 84;

// CHARFORMAT2 (the single-byte variant: cbSize 84). Face names are UTF-8 here.
struct CharFormat2 {
    // Starts at kCharFormat2Size; a caller handing in the short record sets kCharFormatSize (60)
    // here instead.
    std::uint32_t cbSize = 84;
    std::uint32_t dwMask = 0;
    std::uint32_t dwEffects = 0;
    // A twip is 1/20 point: 240 is a 12-point font.
    std::int32_t yHeight = 0; // twips
    std::int32_t yOffset = 0; // twips, positive raises
    // A ColorRef, red in the low byte: 0x0000FF is red, 0xFF0000 blue.
    ColorRef crTextColor = 0;
    std::uint8_t bCharSet = 0;
    std::uint8_t bPitchAndFamily = 0;
    char szFaceName[kFaceNameSize] = {};
    // Each field from here to the end carries an attribute whose mask bit lies outside CFM_ALL
    // (CFM_WEIGHT, CFM_SPACING, CFM_BACKCOLOR, CFM_LCID, CFM_STYLE, CFM_KERNING,
    // CFM_UNDERLINETYPE, CFM_ANIMATION, CFM_REVAUTHOR), so only the long record has them.
    std::uint16_t wWeight = 0;
    std::int16_t sSpacing = 0;
    ColorRef crBackColor = 0;
    std::uint32_t lcid = 0;
    std::uint32_t dwReserved = 0;
    std::int16_t sStyle = 0;
    std::uint16_t wKerning = 0;
    std::uint8_t bUnderlineType = 0;
    std::uint8_t bAnimation = 0;
    std::uint8_t bRevAuthor = 0;
    std::uint8_t bReserved1 = 0;
};

// ---- paragraph formats (PARAFORMAT2) ------------------------------------------------------------

inline constexpr std::uint32_t PFM_STARTINDENT = 0x00000001;
inline constexpr std::uint32_t PFM_RIGHTINDENT = 0x00000002;
inline constexpr std::uint32_t PFM_OFFSET = 0x00000004;
inline constexpr std::uint32_t PFM_ALIGNMENT = 0x00000008;
inline constexpr std::uint32_t PFM_TABSTOPS = 0x00000010;
inline constexpr std::uint32_t PFM_NUMBERING = 0x00000020;
inline constexpr std::uint32_t PFM_SPACEBEFORE = 0x00000040;
inline constexpr std::uint32_t PFM_SPACEAFTER = 0x00000080;
inline constexpr std::uint32_t PFM_LINESPACING = 0x00000100;
inline constexpr std::uint32_t PFM_STYLE = 0x00000400;
inline constexpr std::uint32_t PFM_BORDER = 0x00000800;
inline constexpr std::uint32_t PFM_SHADING = 0x00001000;
inline constexpr std::uint32_t PFM_NUMBERINGSTYLE = 0x00002000;
inline constexpr std::uint32_t PFM_NUMBERINGTAB = 0x00004000;
inline constexpr std::uint32_t PFM_NUMBERINGSTART = 0x00008000;
inline constexpr std::uint32_t PFM_RTLPARA = 0x00010000;
inline constexpr std::uint32_t PFM_KEEP = 0x00020000;
inline constexpr std::uint32_t PFM_KEEPNEXT = 0x00040000;
inline constexpr std::uint32_t PFM_PAGEBREAKBEFORE = 0x00080000;
inline constexpr std::uint32_t PFM_NOLINENUMBER = 0x00100000;
inline constexpr std::uint32_t PFM_NOWIDOWCONTROL = 0x00200000;
inline constexpr std::uint32_t PFM_DONOTHYPHEN = 0x00400000;
inline constexpr std::uint32_t PFM_SIDEBYSIDE = 0x00800000;
inline constexpr std::uint32_t PFM_TABLE = 0x40000000;
inline constexpr std::uint32_t PFM_OFFSETINDENT = 0x80000000;

// The six low bits, start indent through numbering (0x3F), plus PFM_RTLPARA (0x00010000) and
// PFM_OFFSETINDENT (0x80000000).
inline constexpr std::uint32_t PFM_ALL = 0x8001003F;
// Bits 0 to 23 together with PFM_TABLE and PFM_OFFSETINDENT; bit 0x200, which no PFM constant here
// names, falls inside it too.
inline constexpr std::uint32_t PFM_ALL2 = 0xC0FFFFFF;

// wEffects is 16 bits wide, so a paragraph effect bit is its mask bit shifted down 16: 0x00010000
// becomes 0x0001.
inline constexpr std::uint16_t PFE_RTLPARA = PFM_RTLPARA >> 16;

// wAlignment values, counted from 1; ParaFormat2 starts at PFA_LEFT.
inline constexpr std::uint16_t PFA_LEFT = 1;
inline constexpr std::uint16_t PFA_RIGHT = 2;
inline constexpr std::uint16_t PFA_CENTER = 3;
inline constexpr std::uint16_t PFA_JUSTIFY = 4;

// wNumbering values; zero, the field's default, is none of these kinds.
inline constexpr std::uint16_t PFN_BULLET = 1;
inline constexpr std::uint16_t PFN_ARABIC = 2;
inline constexpr std::uint16_t PFN_LCLETTER = 3;
inline constexpr std::uint16_t PFN_UCLETTER = 4;
inline constexpr std::uint16_t PFN_LCROMAN = 5;
inline constexpr std::uint16_t PFN_UCROMAN = 6;

// wNumberingStyle values in its second byte; PFNS_PAREN is zero, so a zeroed record already has
// it.
inline constexpr std::uint16_t PFNS_PAREN = 0x000;
inline constexpr std::uint16_t PFNS_PARENS = 0x100;
inline constexpr std::uint16_t PFNS_PERIOD = 0x200;
inline constexpr std::uint16_t PFNS_PLAIN = 0x300;
inline constexpr std::uint16_t PFNS_NONUMBER = 0x400;

// bLineSpacingRule.
inline constexpr std::uint8_t kLineSpacingSingle = 0;
inline constexpr std::uint8_t kLineSpacingOneAndHalf = 1;
inline constexpr std::uint8_t kLineSpacingDouble = 2;
inline constexpr std::uint8_t kLineSpacingAtLeast = 3;
inline constexpr std::uint8_t kLineSpacingExactly = 4;
// For example dyLineSpacing 30 under this rule is 1.5 lines, and 40 is 2.
inline constexpr std::uint8_t kLineSpacingMultiple = 5; // dyLineSpacing / 20 lines

inline constexpr int MAX_TAB_STOPS = 32;

// A tab stop in rgxTabs: bits 0-23 position in twips, 24-27 alignment, 28-31 leader.
inline constexpr std::int32_t kTabPositionMask = 0x00FFFFFF;
inline constexpr int kTabAlignmentShift = 24;
inline constexpr int kTabLeaderShift = 28;

// The short record (PARAFORMAT) carries only the PFM_ALL attributes.
inline constexpr std::uint32_t kParaFormatSize = 156;
// In ParaFormat2, cbSize through rgxTabs end at byte 156 (8 + 4 + 12 + 4 + 128), so the short
// record is exactly the fields up to the tab array, and dySpaceBefore begins the long record's
// extra 32 bytes.
inline constexpr std::uint32_t kParaFormat2Size = 188;

// PARAFORMAT2 (cbSize 188).
struct ParaFormat2 {
    std::uint32_t cbSize = 188;
    std::uint32_t dwMask = 0;
    std::uint16_t wNumbering = 0;
    std::uint16_t wEffects = 0;
    std::int32_t dxStartIndent = 0; // first line, absolute
    std::int32_t dxRightIndent = 0;
    // Added to dxStartIndent for the other lines: a start of 720 with an offset of -360 places
    // them at 360.
    std::int32_t dxOffset = 0; // other lines, relative to the first
    std::uint16_t wAlignment = PFA_LEFT;
    std::int16_t cTabCount = 0;
    std::int32_t rgxTabs[MAX_TAB_STOPS] = {};
    std::int32_t dySpaceBefore = 0;
    std::int32_t dySpaceAfter = 0;
    std::int32_t dyLineSpacing = 0;
    std::int16_t sStyle = 0;
    std::uint8_t bLineSpacingRule = 0;
    std::uint8_t bOutlineLevel = 0;
    std::uint16_t wShadingWeight = 0;
    std::uint16_t wShadingStyle = 0;
    std::uint16_t wNumberingStart = 0;
    std::uint16_t wNumberingStyle = 0;
    std::uint16_t wNumberingTab = 0;
    std::uint16_t wBorderSpace = 0;
    std::uint16_t wBorderWidth = 0;
    std::uint16_t wBorders = 0;
};

// ---- streaming ----------------------------------------------------------------------------------

inline constexpr std::uint32_t SF_TEXT = 0x0001;
inline constexpr std::uint32_t SF_RTF = 0x0002;
// Its value is SF_TEXT | SF_RTF, so a single-bit test such as format & SF_RTF holds for it as
// well.
inline constexpr std::uint32_t SF_RTFNOOBJS = 0x0003;
inline constexpr std::uint32_t SF_TEXTIZED = 0x0004;
inline constexpr std::uint32_t SF_UNICODE = 0x0010;
inline constexpr std::uint32_t SF_USECODEPAGE = 0x0020;
// The SFF flags sit above the format values and combine with them: SF_RTF | SFF_SELECTION is
// 0x8002.
inline constexpr std::uint32_t SFF_PLAINRTF = 0x4000;
inline constexpr std::uint32_t SFF_SELECTION = 0x8000;

// ---- selection, undo, find ----------------------------------------------------------------------

inline constexpr std::uint16_t SEL_EMPTY = 0x0000;
inline constexpr std::uint16_t SEL_TEXT = 0x0001;
inline constexpr std::uint16_t SEL_OBJECT = 0x0002;
inline constexpr std::uint16_t SEL_MULTICHAR = 0x0004;
inline constexpr std::uint16_t SEL_MULTIOBJECT = 0x0008;

// What getUndoName and getRedoName return; UID_UNKNOWN is zero.
enum UndoNameId : int {
    UID_UNKNOWN = 0,
    UID_TYPING = 1,
    UID_DELETE = 2,
    UID_DRAGDROP = 3,
    UID_CUT = 4,
    UID_PASTE = 5,
};

// Flags for findTextEx and replaceAll, combined by OR.
inline constexpr std::uint32_t FR_DOWN = 0x00000001;
inline constexpr std::uint32_t FR_WHOLEWORD = 0x00000002;
inline constexpr std::uint32_t FR_MATCHCASE = 0x00000004;

// ---- notifications and event mask ---------------------------------------------------------------

inline constexpr std::uint32_t EN_SETFOCUS = 0x0100;
inline constexpr std::uint32_t EN_KILLFOCUS = 0x0200;
inline constexpr std::uint32_t EN_CHANGE = 0x0300;
inline constexpr std::uint32_t EN_UPDATE = 0x0400;
inline constexpr std::uint32_t EN_ERRSPACE = 0x0500;
inline constexpr std::uint32_t EN_MAXTEXT = 0x0501;
inline constexpr std::uint32_t EN_HSCROLL = 0x0601;
inline constexpr std::uint32_t EN_VSCROLL = 0x0602;
inline constexpr std::uint32_t EN_SELCHANGE = 0x0702;
inline constexpr std::uint32_t EN_LINK = 0x070B;
inline constexpr std::uint32_t EN_ALIGNLTR = 0x0710;
inline constexpr std::uint32_t EN_ALIGNRTL = 0x0711;

// Bits for setEventMask; m_eventMask starts at ENM_NONE, zero.
inline constexpr std::uint32_t ENM_NONE = 0x00000000;
inline constexpr std::uint32_t ENM_CHANGE = 0x00000001;
inline constexpr std::uint32_t ENM_UPDATE = 0x00000002;
inline constexpr std::uint32_t ENM_SCROLL = 0x00000004;
inline constexpr std::uint32_t ENM_SCROLLEVENTS = 0x00000008;
inline constexpr std::uint32_t ENM_KEYEVENTS = 0x00010000;
inline constexpr std::uint32_t ENM_MOUSEEVENTS = 0x00020000;
inline constexpr std::uint32_t ENM_REQUESTRESIZE = 0x00040000;
inline constexpr std::uint32_t ENM_SELCHANGE = 0x00080000;
inline constexpr std::uint32_t ENM_DROPFILES = 0x00100000;
inline constexpr std::uint32_t ENM_PROTECTED = 0x00200000;
inline constexpr std::uint32_t ENM_LINK = 0x04000000;

// The mouse messages an EN_LINK notification names.
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;

// ---- options ------------------------------------------------------------------------------------

inline constexpr std::uint32_t ECOOP_SET = 1;
inline constexpr std::uint32_t ECOOP_OR = 2;
inline constexpr std::uint32_t ECOOP_AND = 3;
inline constexpr std::uint32_t ECOOP_XOR = 4;

// Options that share a meaning with a window style share its value too: ECO_NOHIDESEL,
// ECO_READONLY, ECO_WANTRETURN and ECO_SAVESEL equal ES_NOHIDESEL, ES_READONLY, ES_WANTRETURN and
// ES_SAVESEL.
inline constexpr std::uint32_t ECO_AUTOWORDSELECTION = 0x00000001;
inline constexpr std::uint32_t ECO_AUTOVSCROLL = 0x00000040;
inline constexpr std::uint32_t ECO_AUTOHSCROLL = 0x00000080;
inline constexpr std::uint32_t ECO_NOHIDESEL = 0x00000100;
inline constexpr std::uint32_t ECO_READONLY = 0x00000800;
inline constexpr std::uint32_t ECO_WANTRETURN = 0x00001000;
inline constexpr std::uint32_t ECO_SAVESEL = 0x00008000;
inline constexpr std::uint32_t ECO_SELECTIONBAR = 0x01000000;

// Bits for setTypographyOptions' options and mask; m_typography starts at zero, none of them.
inline constexpr std::uint32_t TO_ADVANCEDTYPOGRAPHY = 1;
inline constexpr std::uint32_t TO_SIMPLELINEBREAK = 2;

// BOM_ bits are setBidiOptions' mask and BOE_ bits its effects; BOE_RTLDIR takes BOM_DEFPARADIR's
// bit, the two context bits match theirs, and BOM_PLAINTEXT has no effect bit here.
inline constexpr std::uint32_t BOM_DEFPARADIR = 0x0001;
inline constexpr std::uint32_t BOM_PLAINTEXT = 0x0002;
inline constexpr std::uint32_t BOM_CONTEXTREADING = 0x0008;
inline constexpr std::uint32_t BOM_CONTEXTALIGNMENT = 0x0010;
inline constexpr std::uint32_t BOE_RTLDIR = 0x0001;
inline constexpr std::uint32_t BOE_CONTEXTREADING = 0x0008;
inline constexpr std::uint32_t BOE_CONTEXTALIGNMENT = 0x0010;

// EM_GETTEXTLENGTHEX flags.
inline constexpr std::uint32_t GTL_DEFAULT = 0;
inline constexpr std::uint32_t GTL_USECRLF = 1;
inline constexpr std::uint32_t GTL_PRECISE = 2;
inline constexpr std::uint32_t GTL_CLOSE = 4;
inline constexpr std::uint32_t GTL_NUMCHARS = 8;
inline constexpr std::uint32_t GTL_NUMBYTES = 16;

// getTextLengthEx's answer to contradictory flags (GTL_NUMCHARS with GTL_NUMBYTES).
inline constexpr int E_INVALIDARG = int(0x80070057u);

// EM_GETTEXTMODE bits.
inline constexpr std::uint32_t TM_PLAINTEXT = 1;
// getTextMode bits, paired by name: plain or rich text, single- or multi-level undo, one or many
// code pages.
inline constexpr std::uint32_t TM_RICHTEXT = 2;
inline constexpr std::uint32_t TM_SINGLELEVELUNDO = 4;
inline constexpr std::uint32_t TM_MULTILEVELUNDO = 8;
inline constexpr std::uint32_t TM_SINGLECODEPAGE = 16;
inline constexpr std::uint32_t TM_MULTICODEPAGE = 32;

// EM_SETMARGINS.
inline constexpr std::uint32_t EC_LEFTMARGIN = 0x0001;
inline constexpr std::uint32_t EC_RIGHTMARGIN = 0x0002;
// Every bit of the low 16, so it also tests true against EC_LEFTMARGIN and EC_RIGHTMARGIN.
inline constexpr std::uint32_t EC_USEFONTINFO = 0xFFFF;

// Scroll bars (EM_SHOWSCROLLBAR).
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
// SB_BOTH is 3, not SB_HORZ | SB_VERT (which is 1), so it is a value of its own and compared
// whole.
inline constexpr int SB_BOTH = 3;

// Object aspects.
inline constexpr std::uint32_t DVASPECT_CONTENT = 1;
// Aspects as pasteSpecial takes them.
inline constexpr std::uint32_t DVASPECT_ICON = 4;

// Object flags (REOBJECT dwFlags).
inline constexpr std::uint32_t REO_RESIZABLE = 0x00000001;
inline constexpr std::uint32_t REO_BLANK = 0x00000010;
// REO_ flags are bits of one word; REO_LINK takes the top bit.
inline constexpr std::uint32_t REO_LINK = 0x80000000;

// Text limits: before any EM_EXLIMITTEXT the user may enter 32,767 characters; EM_EXLIMITTEXT(0)
// restores the default maximum of 64K characters.
inline constexpr int kDefaultTextLimit = 32767;
// kDefaultTextLimit is 0x7FFF, the largest 16-bit signed value, and m_textLimit starts there; this
// one is 0x10000.
inline constexpr int kExLimitTextZeroLimit = 65536;

// Window styles the engine window honours at creation.
inline constexpr std::uint32_t ES_CENTER = 0x0001;
// RichEditWindow's constructor takes these as styles, with ES_MULTILINE alone by default.
inline constexpr std::uint32_t ES_RIGHT = 0x0002;
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_UPPERCASE = 0x0008;
inline constexpr std::uint32_t ES_NOHIDESEL = 0x0100;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t ES_SAVESEL = 0x8000;
inline constexpr std::uint32_t ES_SUNKEN = 0x4000;

// Engine versions as the host counts them.
inline constexpr int kEngineVersion20 = 0x200;
// Versions compare as plain numbers, 0x300 above 0x200; the constructor and m_version default to
// kEngineVersion30.
inline constexpr int kEngineVersion30 = 0x300;

} // namespace richedit
