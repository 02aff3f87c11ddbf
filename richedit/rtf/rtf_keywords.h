// The control words the reader acts on, looked up in one sorted table.
#pragma once

#include <cstdint>
#include <string_view>

namespace rtf {

enum class Keyword : std::uint8_t {
    Unknown,
    SkipDest,
    Ansi,
    AnsiCpg,
    B,
    Bin,
    Blue,
    Char,
    Caps,
    Cb,
    Cell,
    Cf,
    ColorTable,
    Cpg,
    Deff,
    DefLang,
    DefTab,
    OtherBlip,
    Dn,
    F,
    FBidi,
    FCharset,
    FDecor,
    Fi,
    Field,
    FldInst,
    FldRslt,
    FModern,
    FNil,
    FontTable,
    FPrq,
    FRoman,
    Fs,
    FScript,
    FSwiss,
    FTech,
    Green,
    Highlight,
    I,
    Ilvl,
    InTable,
    JpegBlip,
    Lang,
    LevelNfc,
    LevelStartAt,
    LevelText,
    Li,
    List,
    ListId,
    ListLevel,
    ListOverride,
    ListOverrideTable,
    ListTable,
    Ls,
    LtrPar,
    Mac,
    Row,
    NoSuperSub,
    ObjClass,
    ObjData,
    Object,
    ObjH,
    ObjW,
    Par,
    Pard,
    Pc,
    Pca,
    PicH,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    Pict,
    PicW,
    PicWGoal,
    Plain,
    Pn,
    PnDec,
    PngBlip,
    PnIndent,
    PnLcltr,
    PnLcrm,
    PnBullet,
    PnBody,
    PnCont,
    PnStart,
    PnTxtA,
    PnTxtB,
    PnUcltr,
    PnUcrm,
    Protect,
    Qc,
    Qj,
    Ql,
    Qr,
    Red,
    Result,
    Ri,
    Rtf,
    RtlPar,
    Sa,
    Sb,
    SmallCaps,
    ShpPict,
    Sl,
    SlMult,
    Strike,
    Sub,
    Super,
    Tb,
    TlDot,
    TlEq,
    TlHyph,
    TlTh,
    TlUl,
    Tqc,
    Tqdec,
    Tqr,
    Tx,
    U,
    Uc,
    Ud,
    Ul,
    UlDotted,
    UlDash,
    UlDashDot,
    UlDashDotDot,
    UlDouble,
    UlWave,
    UlNone,
    UlThick,
    UlWords,
    Up,
    Upr,
    Hidden,
    Count, // not a word: the number of words above
};

inline constexpr std::size_t kKeywordCount = std::size_t(Keyword::Count);

// What a control word is, as RTF classifies them: how its parameter is read and whether it opens a
// destination.
enum class KeywordKind : std::uint8_t {
    Flag,        // no parameter, or one that does not matter (\qc, \pard)
    Toggle,      // on, or off with a parameter of 0 (\b, \b0)
    Value,       // the parameter is the value (\fs24, \li720)
    Destination, // starts a group whose text goes somewhere else (\fonttbl, \pict)
    Symbol,      // stands for a character or a break (\emdash, \tab, \par)
};

struct KeywordInfo {
    Keyword keyword = Keyword::Unknown;
    KeywordKind kind = KeywordKind::Flag;
    char32_t character = 0; // for Keyword::Char: the character the word stands for
};

KeywordInfo lookupKeyword(std::string_view word);

} // namespace rtf
