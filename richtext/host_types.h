// Small records and numbers shared by every interface of the rich-text host: measurement units and
// their conversions, colours, the runtime font record, font-list rows, and the flag and code values
// that travel between the host, its sink and its callers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace richtext {

// ---- measurement units ----------------------------------------------------------------------------
// Every measurement travels with a unit byte. kDefaultUnit asks for the edit object's own unit; any
// value other than the first three counts as twips (the host itself passes kTwips).
inline constexpr int kDefaultUnit = 0;
inline constexpr int kHundredthsMm = 1;
inline constexpr int kThousandthsInch = 2;
inline constexpr int kTwips = 3;

// A measurement argument that was not given: keep the current value.
inline constexpr std::int32_t kNotGiven = std::int32_t(0x80000000u);

// number * numerator / denominator in 64 bits, rounded to the nearest integer (halves away from
// zero); -1 for a zero denominator or a result outside 32 bits.
std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);
// Twips to a unit (1 or 2; any other unit leaves the value alone) and back. kDefaultUnit must be
// resolved by the caller first.
std::int32_t twipsToUnit(std::int32_t twips, int unit);
std::int32_t unitToTwips(std::int32_t value, int unit);

// ---- colours --------------------------------------------------------------------------------------
// -1 automatic; high bit set: a system colour whose index is in the low 16 bits; otherwise 0x00BBGGRR.
inline constexpr std::int32_t kAutomaticColor = -1;
inline constexpr std::int32_t kSystemColorFlag = std::int32_t(0x80000000u);
inline constexpr int kColorWindow = 5;     // system colour index of a window's background
inline constexpr int kColorWindowText = 8; // system colour index of a window's text

// ---- the runtime font as a record ---------------------------------------------------------------
// What IRichTextControl::GetFont yields and ICharFormat::SetFromFont takes: the control's runtime font.
// height > 0 is a size in points, < 0 a character height in device pixels, 0 no size.
inline constexpr int kLogFontFaceSize = 32;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kFixedPitch = 1;
inline constexpr std::uint8_t kVariablePitch = 2;

struct LogFont {
    std::int32_t height = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = kDefaultCharset;
    std::uint8_t pitchAndFamily = 0; // low two bits: kFixedPitch or kVariablePitch
    char faceName[kLogFontFaceSize] = {};
};

// ---- font lists -----------------------------------------------------------------------------------
// One row per face, with the best technology its fonts come in, kept in face-name order (EnumFonts).
inline constexpr std::uint8_t kRasterFontType = 0x01;
inline constexpr std::uint8_t kDeviceFontType = 0x02;
inline constexpr std::uint8_t kTrueTypeFontType = 0x04;
inline constexpr std::uint8_t kTrueTypeOpenType = 0x10;
inline constexpr std::uint8_t kPostScriptOpenType = 0x20;
inline constexpr std::uint8_t kType1Font = 0x40;

struct FontFamilyRow {
    std::string faceName; // at most 31 bytes
    std::uint8_t reserved = 0;
    std::uint8_t type = 0;
};
using FontFamilyQueue = std::vector<FontFamilyRow>;

// One row per character set a face supports, kept in character-set order (EnumFontScripts).
struct FontScriptRow {
    std::string scriptName; // "Western", "Cyrillic", ...
    std::uint8_t charSet = 0;
};
using FontScriptQueue = std::vector<FontScriptRow>;

// ---- what the host tells its sink -----------------------------------------------------------------
// IRichTextSink::Notify flags.
namespace NotifyFlag {
inline constexpr std::uint32_t ModifiedSet = 0; // the program set or cleared the modified flag
inline constexpr std::uint32_t Text = 0x01;
inline constexpr std::uint32_t CharFormat = 0x02;
inline constexpr std::uint32_t ParaFormat = 0x08;
inline constexpr std::uint32_t Selection = 0x10; // selection moved, or clipboard state changed
inline constexpr std::uint32_t Enabled = 0x40;
inline constexpr std::uint32_t Hidden = 0x80;
inline constexpr std::uint32_t Everything = 0xFF; // undo, redo, cut, paste, load, new
inline constexpr std::uint32_t VariableReplaced = 0x100;
} // namespace NotifyFlag

// IRichTextSink::Query codes.
namespace QueryCode {
inline constexpr int SaveBeforeReplace = 1; // nonzero: save the modified document first
inline constexpr int SaveRichAsText = 2;    // zero: save as RTF instead
inline constexpr int FileLosesFocus = 3;    // zero: save the modified file now
inline constexpr int BeforeUndo = 4;        // nonzero: let the undo happen
inline constexpr int Loaded = 5;            // a document has just been loaded
inline constexpr int FileChangedOnDisk = 6; // nonzero: overwrite a file another program changed
inline constexpr int OpenDropped = 7; // 1: load DroppedFileName() here; 0: refused; 2: opened by the sink
} // namespace QueryCode

// Find and Replace flags.
namespace SearchFlag {
inline constexpr int Up = 1;
inline constexpr int MatchCase = 2;
inline constexpr int WholeWord = 4;
inline constexpr int DontRemember = 8;
inline constexpr int ReplaceAll = 16;
} // namespace SearchFlag

// Menu commands the context menu hands to the sink: ids in this range arrive as id - kFirst.
inline constexpr int kFirstSinkCommand = 0x8001;
inline constexpr int kLastSinkCommand = 0xBFFF;

// Stream formats of documents and text getters (the engine's SF_TEXT and SF_RTF); 0 means chosen.
inline constexpr std::uint32_t kChosenFormat = 0;
inline constexpr std::uint32_t kTextFormat = 1;
inline constexpr std::uint32_t kRtfFormat = 2;
// A SaveFile format bit: the Save dialog asks for the name even when the document has one (Save As).
inline constexpr std::uint32_t kAskFileName = 0x40000000;

// Device kinds for layout and GetDeviceDC.
inline constexpr int kNoDevice = 0;
inline constexpr int kScreenDevice = 1;
inline constexpr int kPrinterDevice = 2;

// Wrap modes of the edit object.
inline constexpr int kNoWrap = 0;
inline constexpr int kWrapToWindow = 1;
inline constexpr int kWrapToWidth = 2;
inline constexpr int kWrapToPage = 3;

} // namespace richtext
