/*
 * Maps an RTF control word to the Keyword the reader acts on, the KeywordKind that says how its
 * parameter is read, and, for words that stand for a character, that character. All the data sits
 * in one constexpr table; a compile-time check keeps its names in strictly ascending byte order,
 * which also rules out a name listed twice. A second array, also built during compilation, turns
 * the table into an open-addressed hash of 1024 slots keyed by FNV-1a of the name. lookupKeyword
 * hashes the word once, walks that array from the word's home slot and returns the matching row's
 * data, or a default KeywordInfo (Unknown, Flag, 0) when the word is not in the table.
 */
#include "richedit/rtf/rtf_keywords.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace rtf {

namespace {

using Kind = KeywordKind;

// One row of the table. Several spellings can map to one Keyword with the same kind: qd and qj, li
// and lin, ri and rin, strike and striked, and the five thick-underline spellings that all give
// UlThick. The reader then sees no difference between the spellings.
struct Entry {
    // A string_view over a string literal, so the table owns no memory at run time and can be
    // evaluated entirely by constexpr functions.
    std::string_view name;
    Keyword keyword;
    // Decides how the reader treats the number after the word. For example, "b" is a Toggle, so \b
    // turns bold on and \b0 turns it off, while "fs" is a Value whose number is the size itself.
    KeywordKind kind;
    // Non-zero only in rows whose keyword is Keyword::Char, such as bullet giving 0x2022 or tab
    // giving U+0009. Break symbols such as par, cell, row and page carry 0 and are told apart by
    // their Keyword instead.
    char32_t character;
};

// Sorted by name (byte order) for binary search. Destinations listed as SkipDest hold text that is
// never shown (document information, headers and footers, footnotes, annotations, shape internals).
constexpr Entry kKeywords[] = {
    {"aftncn", Keyword::SkipDest, Kind::Destination, 0},
    {"aftnsep", Keyword::SkipDest, Kind::Destination, 0},
    {"aftnsepc", Keyword::SkipDest, Kind::Destination, 0},
    {"annotation", Keyword::SkipDest, Kind::Destination, 0},
    {"ansi", Keyword::Ansi, Kind::Flag, 0},
    {"ansicpg", Keyword::AnsiCpg, Kind::Value, 0},
    {"atnauthor", Keyword::SkipDest, Kind::Destination, 0},
    {"atnicn", Keyword::SkipDest, Kind::Destination, 0},
    {"atnid", Keyword::SkipDest, Kind::Destination, 0},
    {"atnref", Keyword::SkipDest, Kind::Destination, 0},
    {"atntime", Keyword::SkipDest, Kind::Destination, 0},
    {"atrfend", Keyword::SkipDest, Kind::Destination, 0},
    {"atrfstart", Keyword::SkipDest, Kind::Destination, 0},
    {"author", Keyword::SkipDest, Kind::Destination, 0},
    {"b", Keyword::B, Kind::Toggle, 0},
    {"background", Keyword::SkipDest, Kind::Destination, 0},
    {"bin", Keyword::Bin, Kind::Value, 0},
    {"bkmkend", Keyword::SkipDest, Kind::Destination, 0},
    {"bkmkstart", Keyword::SkipDest, Kind::Destination, 0},
    {"blipuid", Keyword::SkipDest, Kind::Destination, 0},
    {"blue", Keyword::Blue, Kind::Value, 0},
    {"box", Keyword::TableWord, Kind::Flag, 0},
    {"brdrb", Keyword::TableWord, Kind::Flag, 0},
    {"brdrbar", Keyword::TableWord, Kind::Flag, 0},
    {"brdrbtw", Keyword::TableWord, Kind::Flag, 0},
    {"brdrdash", Keyword::TableWord, Kind::Flag, 0},
    {"brdrdashd", Keyword::TableWord, Kind::Flag, 0},
    {"brdrdashdd", Keyword::TableWord, Kind::Flag, 0},
    {"brdrdashsm", Keyword::TableWord, Kind::Flag, 0},
    {"brdrdb", Keyword::TableWord, Kind::Flag, 0},
    {"brdrdot", Keyword::TableWord, Kind::Flag, 0},
    {"brdremboss", Keyword::TableWord, Kind::Flag, 0},
    {"brdrengrave", Keyword::TableWord, Kind::Flag, 0},
    {"brdrframe", Keyword::TableWord, Kind::Flag, 0},
    {"brdrhair", Keyword::TableWord, Kind::Flag, 0},
    {"brdrinset", Keyword::TableWord, Kind::Flag, 0},
    {"brdrl", Keyword::TableWord, Kind::Flag, 0},
    {"brdrnil", Keyword::TableWord, Kind::Flag, 0},
    {"brdrnone", Keyword::TableWord, Kind::Flag, 0},
    {"brdroutset", Keyword::TableWord, Kind::Flag, 0},
    {"brdrr", Keyword::TableWord, Kind::Flag, 0},
    {"brdrs", Keyword::TableWord, Kind::Flag, 0},
    {"brdrsh", Keyword::TableWord, Kind::Flag, 0},
    {"brdrt", Keyword::TableWord, Kind::Flag, 0},
    {"brdrtbl", Keyword::TableWord, Kind::Flag, 0},
    {"brdrth", Keyword::TableWord, Kind::Flag, 0},
    {"brdrtriple", Keyword::TableWord, Kind::Flag, 0},
    {"brdrw", Keyword::TableWord, Kind::Value, 0},
    {"brdrwavy", Keyword::TableWord, Kind::Flag, 0},
    {"bullet", Keyword::Char, Kind::Symbol, 0x2022},
    {"buptim", Keyword::SkipDest, Kind::Destination, 0},
    {"caps", Keyword::Caps, Kind::Toggle, 0},
    {"category", Keyword::SkipDest, Kind::Destination, 0},
    {"cb", Keyword::Cb, Kind::Value, 0},
    {"cell", Keyword::Cell, Kind::Symbol, 0},
    {"cellx", Keyword::TableWord, Kind::Value, 0},
    {"cf", Keyword::Cf, Kind::Value, 0},
    {"chcbpat", Keyword::Cb, Kind::Value, 0},
    {"clbrdrb", Keyword::TableWord, Kind::Flag, 0},
    {"clbrdrl", Keyword::TableWord, Kind::Flag, 0},
    {"clbrdrr", Keyword::TableWord, Kind::Flag, 0},
    {"clbrdrt", Keyword::TableWord, Kind::Flag, 0},
    {"clcbpat", Keyword::TableWord, Kind::Value, 0},
    {"colorschememapping", Keyword::SkipDest, Kind::Destination, 0},
    {"colortbl", Keyword::ColorTable, Kind::Destination, 0},
    {"comment", Keyword::SkipDest, Kind::Destination, 0},
    {"company", Keyword::SkipDest, Kind::Destination, 0},
    {"cpg", Keyword::Cpg, Kind::Value, 0},
    {"creatim", Keyword::SkipDest, Kind::Destination, 0},
    {"datafield", Keyword::SkipDest, Kind::Destination, 0},
    {"datastore", Keyword::SkipDest, Kind::Destination, 0},
    {"deff", Keyword::Deff, Kind::Value, 0},
    {"deflang", Keyword::DefLang, Kind::Value, 0},
    {"deftab", Keyword::DefTab, Kind::Value, 0},
    {"dibitmap", Keyword::OtherBlip, Kind::Value, 0},
    {"dn", Keyword::Dn, Kind::Value, 0},
    {"do", Keyword::Do, Kind::Destination, 0},
    {"doccomm", Keyword::SkipDest, Kind::Destination, 0},
    {"docvar", Keyword::SkipDest, Kind::Destination, 0},
    {"dptxbxtext", Keyword::DpTxbxText, Kind::Destination, 0},
    {"emdash", Keyword::Char, Kind::Symbol, 0x2014},
    {"emfblip", Keyword::OtherBlip, Kind::Value, 0},
    {"emspace", Keyword::Char, Kind::Symbol, 0x2003},
    {"endash", Keyword::Char, Kind::Symbol, 0x2013},
    {"enspace", Keyword::Char, Kind::Symbol, 0x2002},
    {"f", Keyword::F, Kind::Value, 0},
    {"falt", Keyword::SkipDest, Kind::Destination, 0},
    {"fbidi", Keyword::FBidi, Kind::Flag, 0},
    {"fcharset", Keyword::FCharset, Kind::Value, 0},
    {"fdecor", Keyword::FDecor, Kind::Flag, 0},
    {"fi", Keyword::Fi, Kind::Value, 0},
    {"field", Keyword::Field, Kind::Destination, 0},
    {"filetbl", Keyword::SkipDest, Kind::Destination, 0},
    {"fldinst", Keyword::FldInst, Kind::Destination, 0},
    {"fldrslt", Keyword::FldRslt, Kind::Destination, 0},
    {"fldtype", Keyword::SkipDest, Kind::Destination, 0},
    {"fmodern", Keyword::FModern, Kind::Flag, 0},
    {"fname", Keyword::SkipDest, Kind::Destination, 0},
    {"fnil", Keyword::FNil, Kind::Flag, 0},
    {"fontemb", Keyword::SkipDest, Kind::Destination, 0},
    {"fontfile", Keyword::SkipDest, Kind::Destination, 0},
    {"fonttbl", Keyword::FontTable, Kind::Destination, 0},
    {"footer", Keyword::SkipDest, Kind::Destination, 0},
    {"footerf", Keyword::SkipDest, Kind::Destination, 0},
    {"footerl", Keyword::SkipDest, Kind::Destination, 0},
    {"footerr", Keyword::SkipDest, Kind::Destination, 0},
    {"footnote", Keyword::SkipDest, Kind::Destination, 0},
    {"formfield", Keyword::SkipDest, Kind::Destination, 0},
    {"fprq", Keyword::FPrq, Kind::Value, 0},
    {"froman", Keyword::FRoman, Kind::Flag, 0},
    {"fs", Keyword::Fs, Kind::Value, 0},
    {"fscript", Keyword::FScript, Kind::Flag, 0},
    {"fswiss", Keyword::FSwiss, Kind::Flag, 0},
    {"ftech", Keyword::FTech, Kind::Flag, 0},
    {"ftncn", Keyword::SkipDest, Kind::Destination, 0},
    {"ftnsep", Keyword::SkipDest, Kind::Destination, 0},
    {"ftnsepc", Keyword::SkipDest, Kind::Destination, 0},
    {"generator", Keyword::SkipDest, Kind::Destination, 0},
    {"green", Keyword::Green, Kind::Value, 0},
    {"header", Keyword::SkipDest, Kind::Destination, 0},
    {"headerf", Keyword::SkipDest, Kind::Destination, 0},
    {"headerl", Keyword::SkipDest, Kind::Destination, 0},
    {"headerr", Keyword::SkipDest, Kind::Destination, 0},
    {"highlight", Keyword::Highlight, Kind::Value, 0},
    {"hlinkbase", Keyword::SkipDest, Kind::Destination, 0},
    {"i", Keyword::I, Kind::Toggle, 0},
    {"ilvl", Keyword::Ilvl, Kind::Value, 0},
    {"info", Keyword::SkipDest, Kind::Destination, 0},
    {"intbl", Keyword::InTable, Kind::Flag, 0},
    {"itap", Keyword::TableWord, Kind::Value, 0},
    {"jpegblip", Keyword::JpegBlip, Kind::Flag, 0},
    {"keywords", Keyword::SkipDest, Kind::Destination, 0},
    {"lang", Keyword::Lang, Kind::Value, 0},
    {"latentstyles", Keyword::SkipDest, Kind::Destination, 0},
    {"ldblquote", Keyword::Char, Kind::Symbol, 0x201C},
    {"levelnfc", Keyword::LevelNfc, Kind::Value, 0},
    {"levelnfcn", Keyword::LevelNfc, Kind::Value, 0},
    {"levelnumbers", Keyword::SkipDest, Kind::Destination, 0},
    {"levelstartat", Keyword::LevelStartAt, Kind::Value, 0},
    {"leveltext", Keyword::LevelText, Kind::Destination, 0},
    {"li", Keyword::Li, Kind::Value, 0},
    {"lin", Keyword::Li, Kind::Value, 0},
    {"line", Keyword::Char, Kind::Symbol, 0x0B},
    {"list", Keyword::List, Kind::Destination, 0},
    {"listid", Keyword::ListId, Kind::Value, 0},
    {"listlevel", Keyword::ListLevel, Kind::Destination, 0},
    {"listname", Keyword::SkipDest, Kind::Destination, 0},
    {"listoverride", Keyword::ListOverride, Kind::Destination, 0},
    {"listoverridetable", Keyword::ListOverrideTable, Kind::Destination, 0},
    {"listpicture", Keyword::SkipDest, Kind::Destination, 0},
    {"listsimple", Keyword::ListSimple, Kind::Value, 0},
    {"listtable", Keyword::ListTable, Kind::Destination, 0},
    {"listtext", Keyword::SkipDest, Kind::Destination, 0},
    {"lquote", Keyword::Char, Kind::Symbol, 0x2018},
    {"ls", Keyword::Ls, Kind::Value, 0},
    {"ltrmark", Keyword::Char, Kind::Symbol, 0x200E},
    {"ltrpar", Keyword::LtrPar, Kind::Flag, 0},
    {"mac", Keyword::Mac, Kind::Flag, 0},
    {"macpict", Keyword::OtherBlip, Kind::Value, 0},
    {"manager", Keyword::SkipDest, Kind::Destination, 0},
    {"mmathPr", Keyword::SkipDest, Kind::Destination, 0},
    {"nestcell", Keyword::TableWord, Kind::Symbol, 0},
    {"nestrow", Keyword::TableWord, Kind::Symbol, 0},
    {"nesttableprops", Keyword::NestTableProps, Kind::Destination, 0},
    {"nonesttables", Keyword::SkipDest, Kind::Destination, 0},
    {"nonshppict", Keyword::SkipDest, Kind::Destination, 0},
    {"nosupersub", Keyword::NoSuperSub, Kind::Flag, 0},
    {"objalias", Keyword::SkipDest, Kind::Destination, 0},
    {"objclass", Keyword::ObjClass, Kind::Destination, 0},
    {"objdata", Keyword::ObjData, Kind::Destination, 0},
    {"object", Keyword::Object, Kind::Destination, 0},
    {"objh", Keyword::ObjH, Kind::Value, 0},
    {"objname", Keyword::SkipDest, Kind::Destination, 0},
    {"objsect", Keyword::SkipDest, Kind::Destination, 0},
    {"objtime", Keyword::SkipDest, Kind::Destination, 0},
    {"objw", Keyword::ObjW, Kind::Value, 0},
    {"operator", Keyword::SkipDest, Kind::Destination, 0},
    {"page", Keyword::Page, Kind::Symbol, 0},
    {"pagebb", Keyword::PageBB, Kind::Toggle, 0},
    {"panose", Keyword::SkipDest, Kind::Destination, 0},
    {"par", Keyword::Par, Kind::Symbol, 0},
    {"pard", Keyword::Pard, Kind::Flag, 0},
    {"passwordhash", Keyword::SkipDest, Kind::Destination, 0},
    {"pc", Keyword::Pc, Kind::Flag, 0},
    {"pca", Keyword::Pca, Kind::Flag, 0},
    {"pgdsctbl", Keyword::SkipDest, Kind::Destination, 0},
    {"pgp", Keyword::SkipDest, Kind::Destination, 0},
    {"pich", Keyword::PicH, Kind::Value, 0},
    {"pichgoal", Keyword::PicHGoal, Kind::Value, 0},
    {"picprop", Keyword::SkipDest, Kind::Destination, 0},
    {"picscalex", Keyword::PicScaleX, Kind::Value, 0},
    {"picscaley", Keyword::PicScaleY, Kind::Value, 0},
    {"pict", Keyword::Pict, Kind::Destination, 0},
    {"picw", Keyword::PicW, Kind::Value, 0},
    {"picwgoal", Keyword::PicWGoal, Kind::Value, 0},
    {"plain", Keyword::Plain, Kind::Flag, 0},
    {"pmmetafile", Keyword::OtherBlip, Kind::Value, 0},
    {"pn", Keyword::Pn, Kind::Destination, 0},
    {"pndec", Keyword::PnDec, Kind::Flag, 0},
    {"pnf", Keyword::PnF, Kind::Value, 0},
    {"pngblip", Keyword::PngBlip, Kind::Flag, 0},
    {"pnindent", Keyword::PnIndent, Kind::Value, 0},
    {"pnlcltr", Keyword::PnLcltr, Kind::Flag, 0},
    {"pnlcrm", Keyword::PnLcrm, Kind::Flag, 0},
    {"pnlvlblt", Keyword::PnBullet, Kind::Flag, 0},
    {"pnlvlbody", Keyword::PnBody, Kind::Flag, 0},
    {"pnlvlcont", Keyword::PnCont, Kind::Flag, 0},
    {"pnseclvl", Keyword::SkipDest, Kind::Destination, 0},
    {"pnstart", Keyword::PnStart, Kind::Value, 0},
    {"pntext", Keyword::SkipDest, Kind::Destination, 0},
    {"pntxta", Keyword::PnTxtA, Kind::Destination, 0},
    {"pntxtb", Keyword::PnTxtB, Kind::Destination, 0},
    {"pnucltr", Keyword::PnUcltr, Kind::Flag, 0},
    {"pnucrm", Keyword::PnUcrm, Kind::Flag, 0},
    {"printim", Keyword::SkipDest, Kind::Destination, 0},
    {"private", Keyword::SkipDest, Kind::Destination, 0},
    {"protect", Keyword::Protect, Kind::Toggle, 0},
    {"protusertbl", Keyword::SkipDest, Kind::Destination, 0},
    {"qc", Keyword::Qc, Kind::Flag, 0},
    {"qd", Keyword::Qj, Kind::Flag, 0},
    {"qj", Keyword::Qj, Kind::Flag, 0},
    {"ql", Keyword::Ql, Kind::Flag, 0},
    {"qmspace", Keyword::Char, Kind::Symbol, 0x2005},
    {"qr", Keyword::Qr, Kind::Flag, 0},
    {"rdblquote", Keyword::Char, Kind::Symbol, 0x201D},
    {"red", Keyword::Red, Kind::Value, 0},
    {"result", Keyword::Result, Kind::Destination, 0},
    {"revtbl", Keyword::SkipDest, Kind::Destination, 0},
    {"revtim", Keyword::SkipDest, Kind::Destination, 0},
    {"ri", Keyword::Ri, Kind::Value, 0},
    {"rin", Keyword::Ri, Kind::Value, 0},
    {"row", Keyword::Row, Kind::Symbol, 0},
    {"rquote", Keyword::Char, Kind::Symbol, 0x2019},
    {"rsidtbl", Keyword::SkipDest, Kind::Destination, 0},
    {"rtf", Keyword::Rtf, Kind::Value, 0},
    {"rtlmark", Keyword::Char, Kind::Symbol, 0x200F},
    {"rtlpar", Keyword::RtlPar, Kind::Flag, 0},
    {"sa", Keyword::Sa, Kind::Value, 0},
    {"sb", Keyword::Sb, Kind::Value, 0},
    {"scaps", Keyword::SmallCaps, Kind::Toggle, 0},
    {"sect", Keyword::Par, Kind::Symbol, 0},
    {"shpinst", Keyword::ShpInst, Kind::Destination, 0},
    {"shppict", Keyword::ShpPict, Kind::Destination, 0},
    {"shprslt", Keyword::ShpRslt, Kind::Destination, 0},
    {"shptxt", Keyword::SkipDest, Kind::Destination, 0},
    {"sl", Keyword::Sl, Kind::Value, 0},
    {"slmult", Keyword::SlMult, Kind::Value, 0},
    {"sn", Keyword::Sn, Kind::Destination, 0},
    {"sp", Keyword::Sp, Kind::Destination, 0},
    {"strike", Keyword::Strike, Kind::Toggle, 0},
    {"striked", Keyword::Strike, Kind::Toggle, 0},
    {"stylesheet", Keyword::SkipDest, Kind::Destination, 0},
    {"sub", Keyword::Sub, Kind::Flag, 0},
    {"subject", Keyword::SkipDest, Kind::Destination, 0},
    {"super", Keyword::Super, Kind::Flag, 0},
    {"sv", Keyword::Sv, Kind::Destination, 0},
    {"tab", Keyword::Char, Kind::Symbol, U'\t'},
    {"tb", Keyword::Tb, Kind::Value, 0},
    {"tc", Keyword::SkipDest, Kind::Destination, 0},
    {"tcn", Keyword::SkipDest, Kind::Destination, 0},
    {"template", Keyword::SkipDest, Kind::Destination, 0},
    {"themedata", Keyword::SkipDest, Kind::Destination, 0},
    {"title", Keyword::SkipDest, Kind::Destination, 0},
    {"tldot", Keyword::TlDot, Kind::Flag, 0},
    {"tleq", Keyword::TlEq, Kind::Flag, 0},
    {"tlhyph", Keyword::TlHyph, Kind::Flag, 0},
    {"tlmdot", Keyword::TlDot, Kind::Flag, 0},
    {"tlth", Keyword::TlTh, Kind::Flag, 0},
    {"tlul", Keyword::TlUl, Kind::Flag, 0},
    {"tqc", Keyword::Tqc, Kind::Flag, 0},
    {"tqdec", Keyword::Tqdec, Kind::Flag, 0},
    {"tqr", Keyword::Tqr, Kind::Flag, 0},
    {"trbrdrb", Keyword::TableWord, Kind::Flag, 0},
    {"trbrdrh", Keyword::TableWord, Kind::Flag, 0},
    {"trbrdrl", Keyword::TableWord, Kind::Flag, 0},
    {"trbrdrr", Keyword::TableWord, Kind::Flag, 0},
    {"trbrdrt", Keyword::TableWord, Kind::Flag, 0},
    {"trbrdrv", Keyword::TableWord, Kind::Flag, 0},
    {"trgaph", Keyword::TableWord, Kind::Value, 0},
    {"trleft", Keyword::TableWord, Kind::Value, 0},
    {"trowd", Keyword::TableWord, Kind::Flag, 0},
    {"tx", Keyword::Tx, Kind::Value, 0},
    {"txe", Keyword::SkipDest, Kind::Destination, 0},
    {"u", Keyword::U, Kind::Value, 0},
    {"uc", Keyword::Uc, Kind::Value, 0},
    {"ud", Keyword::Ud, Kind::Destination, 0},
    {"ul", Keyword::Ul, Kind::Toggle, 0},
    {"uld", Keyword::UlDotted, Kind::Toggle, 0},
    {"uldash", Keyword::UlDash, Kind::Toggle, 0},
    {"uldashd", Keyword::UlDashDot, Kind::Toggle, 0},
    {"uldashdd", Keyword::UlDashDotDot, Kind::Toggle, 0},
    {"uldb", Keyword::UlDouble, Kind::Toggle, 0},
    {"ulhwave", Keyword::UlWave, Kind::Toggle, 0},
    {"ulldash", Keyword::UlDash, Kind::Toggle, 0},
    {"ulnone", Keyword::UlNone, Kind::Flag, 0},
    {"ulth", Keyword::UlThick, Kind::Toggle, 0},
    {"ulthd", Keyword::UlThick, Kind::Toggle, 0},
    {"ulthdash", Keyword::UlThick, Kind::Toggle, 0},
    {"ulthdashd", Keyword::UlThick, Kind::Toggle, 0},
    {"ulthdashdd", Keyword::UlThick, Kind::Toggle, 0},
    {"ulthldash", Keyword::UlThick, Kind::Toggle, 0},
    {"ululdbwave", Keyword::UlWave, Kind::Toggle, 0},
    {"ulw", Keyword::UlWords, Kind::Toggle, 0},
    {"ulwave", Keyword::UlWave, Kind::Toggle, 0},
    {"up", Keyword::Up, Kind::Value, 0},
    {"upr", Keyword::Upr, Kind::Destination, 0},
    {"userprops", Keyword::SkipDest, Kind::Destination, 0},
    {"v", Keyword::Hidden, Kind::Toggle, 0},
    {"wbitmap", Keyword::OtherBlip, Kind::Value, 0},
    {"wgrffmtfilter", Keyword::SkipDest, Kind::Destination, 0},
    {"wmetafile", Keyword::OtherBlip, Kind::Value, 0},
    {"xe", Keyword::SkipDest, Kind::Destination, 0},
    {"xmlnstbl", Keyword::SkipDest, Kind::Destination, 0},
    {"zwbo", Keyword::Char, Kind::Symbol, 0x200B},
    {"zwj", Keyword::Char, Kind::Symbol, 0x200D},
    {"zwnbo", Keyword::Char, Kind::Symbol, 0xFEFF},
    {"zwnj", Keyword::Char, Kind::Symbol, 0x200C},
};

// Checks every adjacent pair with string_view's operator<, which compares bytes. Because the test
// is strictly less-than, two equal names fail as surely as a misplaced one: two "li" rows give li
// < li, which is false. Upper-case letters sort before lower-case ones in byte order, so "mmathPr"
// sits between "manager" and "nestcell".
constexpr bool isSorted() {
    for (std::size_t i = 1; i < std::size(kKeywords); ++i)
        if (!(kKeywords[i - 1].name < kKeywords[i].name)) return false;
    return true;
}
// Runs during compilation, so any edit that breaks the order or repeats a name stops the build.
// Unique names matter to the hash as well, because a look-up returns the first equal name on its
// probe path and would never reach a second row with the same name.
static_assert(isSorted(), "the keyword table must stay sorted and free of duplicates");

// The table again as an open-addressed hash of the names, built at compile time: a look-up hashes the
// word once and compares it with one name, mostly.
constexpr std::uint32_t hashName(std::string_view name) {
    // This is 32-bit FNV-1a: start from the offset basis, then for each byte XOR it in and
    // multiply by the prime. Unsigned arithmetic wraps modulo 2^32, which is well defined and
    // therefore allowed in constant evaluation.
    std::uint32_t h = 2166136261u; // FNV-1a
    for (char c : name) {
        // Going through unsigned char keeps a byte above 0x7F from sign-extending. Without it,
        // char -128 would XOR in 0xFFFFFF80 instead of 0x80.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Must be a power of two, because a slot is chosen with & (kSlots - 1) rather than %. With 1024
// the mask is 0x3FF, which keeps the hash's low ten bits.
constexpr std::size_t kSlots = 1024;
// Keeping the table under half full keeps probe chains short and leaves at least one empty slot.
// Both the insertion loop in makeSlots and the probe loop in lookupKeyword stop only at an empty
// slot, so without one they would never end. The same bound keeps every row index below 512, so it
// fits the int16 slots.
static_assert(std::size(kKeywords) * 2 < kSlots, "the keyword hash needs room to stay sparse");

// Builds the slot array in two passes. The first marks every slot empty with -1; the second
// inserts each row's index at its home slot, or at the next free slot after it. Rows go in table
// order, so the layout depends only on the table and is computed once, during compilation.
constexpr std::array<std::int16_t, kSlots> makeSlots() {
    std::array<std::int16_t, kSlots> slots{};
    // A value-initialised std::array is all zeros, and 0 is a real row index (the first entry).
    // That is why every slot has to be set to -1 explicitly before anything is inserted.
    for (std::int16_t& slot : slots)
        slot = -1;
    for (std::size_t i = 0; i < std::size(kKeywords); ++i) {
        std::size_t at = hashName(kKeywords[i].name) & (kSlots - 1);
        // Linear probing that wraps around the end of the array. If two names both hash to slot 5,
        // the one listed first takes 5 and the other goes to 6. A search for the second starts at
        // 5, fails the name comparison there and finds it at 6. A chain starting at slot 1023
        // continues at 0.
        while (slots[at] >= 0)
            at = (at + 1) & (kSlots - 1);
        slots[at] = std::int16_t(i);
    }
    return slots;
}
// constexpr forces makeSlots to run during compilation, so the lookup array needs no
// initialisation at start-up and holds no mutable state.
constexpr std::array<std::int16_t, kSlots> kSlotOf = makeSlots();

} // namespace

namespace {

// Control words are a few letters long: a plain loop beats a call to memcmp for each one.
bool sameName(std::string_view a, std::string_view b) {
    // Comparing lengths first rejects most non-matching names without reading a single character.
    // Otherwise the byte-by-byte loop compares case-sensitively, so "B" never matches the row for
    // "b".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

// Returns the row for word, or a default KeywordInfo when the word is not in the table. The probe
// path is exactly the one makeSlots followed when it inserted the name, so a name that is in the
// table is always found before the first empty slot. The word is used as given, so any trailing
// parameter digits must already be split off: "fs24" hashes differently from "fs" and comes back
// Unknown.
KeywordInfo lookupKeyword(std::string_view word) {
    for (std::size_t at = hashName(word) & (kSlots - 1); kSlotOf[at] >= 0; at = (at + 1) & (kSlots - 1)) {
        const Entry& e = kKeywords[std::size_t(kSlotOf[at])];
        // Copies only the keyword, the kind and the character. The spelling itself is not
        // returned, so callers cannot tell which of several aliases they received.
        if (sameName(e.name, word)) return {e.keyword, e.kind, e.character};
    }
    // Reached for any word that is not in the table, including an empty one. The result is
    // Keyword::Unknown with kind Flag and character 0, as KeywordInfo's default members set them.
    return {};
}

} // namespace rtf
