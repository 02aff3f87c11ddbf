// The formatting vocabulary of the rich-text host: the character-format objects (one for the default
// format, one for the selection), their record, and the tab-stop list. The editor's toolbar drives
// everything it shows and sets through these; the objects themselves are made by the factories below.
#pragma once

#include "richtext/host_types.h"

#include <cstdint>
#include <memory>

namespace richtext {

class IRichTextEdit;
class IRichTextControl;

// The host's own copy of a character format; cleared values as the defaults below.
struct FormatRecord {
    char faceName[32] = {};
    std::int32_t height = 0; // twips
    std::int32_t weight = 400;
    std::int32_t textColor = std::int32_t(0x80000008u);
    std::int32_t backColor = std::int32_t(0x80000005u);
    std::uint32_t effects = 0; // CFE_ bits of the engine
    std::uint8_t charSet = kDefaultCharset;
    std::uint8_t fixedPitch = 0;
};

// The mask every read uses and a complete apply writes.
inline constexpr std::uint32_t kFullFormatMask = 0xEC437FFF;

// Which format a character-format object reads and writes (the engine's SCF_ scope).
enum class FormatScope : std::int32_t { Default = 0, Selection = 1 };

// SetEffects operations.
namespace EffectOp {
inline constexpr int Replace = 0;
inline constexpr int Clear = 1;
inline constexpr int Set = 2;
inline constexpr int Toggle = 3;
} // namespace EffectOp

// Changes() bits.
namespace FormatChange {
inline constexpr std::uint32_t Face = 0x01;
inline constexpr std::uint32_t Height = 0x02;
inline constexpr std::uint32_t Weight = 0x04;
inline constexpr std::uint32_t TextColor = 0x08;
inline constexpr std::uint32_t BackColor = 0x10;
inline constexpr std::uint32_t CharSet = 0x20;
inline constexpr std::uint32_t OtherEffects = 0x40;
inline constexpr std::uint32_t FixedPitch = 0x80;
inline constexpr std::uint32_t Italic = 0x100;
inline constexpr std::uint32_t Underline = 0x200;
} // namespace FormatChange

// A character format, read from and written to the engine. Without an engine window getters answer
// neutrally (0; GetCharset 1, GetColor 8, GetBackColor 5, GetFace empty) and setters do nothing.
class ICharFormat {
public:
    // Change tracking: the toolbar remembers what it showed and asks what differs since.
    virtual void Remember() = 0;
    virtual std::uint32_t Changes() = 0;
    virtual void SetFromFont(const LogFont& font, std::int32_t color) = 0;

    // Single attributes; a value of 0 (1 for the character set) asks for the default.
    virtual void SetFace(const char* name) = 0;
    virtual int GetFace(int size, char* buffer) = 0;
    virtual void SetSize(int points) = 0;
    virtual int GetSize() = 0;
    virtual void SetCharset(int charSet) = 0;
    virtual int GetCharset() = 0;
    virtual void SetColor(std::int32_t color) = 0;
    virtual std::int32_t GetColor() = 0;
    virtual void SetStyle(int style) = 0;
    virtual int GetStyle() = 0;
    virtual void SetWeight(int weight) = 0;
    virtual int GetWeight() = 0;
    virtual void SetItalic(bool flag) = 0;
    virtual bool GetItalic() = 0;
    virtual void SetUnderline(bool flag) = 0;
    virtual bool GetUnderline() = 0;
    virtual void SetStrikeout(bool flag) = 0;
    virtual bool GetStrikeout() = 0;
    virtual void SetFixedPitch(bool flag) = 0;
    virtual bool GetFixedPitch() = 0;
    virtual void SetBackColor(std::int32_t color) = 0;
    virtual std::int32_t GetBackColor() = 0;
    virtual void SetEffects(std::uint32_t bits, int op) = 0;
    virtual std::uint32_t GetEffects() = 0;

    // Not a slot: what the selection-format object takes over from the default-format object.
    virtual std::int32_t LastTextColor() const = 0;
    virtual std::int32_t LastBackColor() const = 0;
    // Not a slot: the attributes (FormatChange bits) that differ across the selection, whose
    // getters then report only the selection's first character; 0 for a caret.
    virtual std::uint32_t Mixed() { return 0; }

    virtual ~ICharFormat() = default;
};

inline constexpr int kMaxTabStops = 32;

// The tab stops the editor's ruler edits (indexes 1-based, positions in the edit object's units),
// then applies to the selected paragraphs.
class ITabStops {
public:
    virtual bool Add(std::int32_t position, int unit) = 0;
    virtual void Set(int index, std::int32_t position, int unit) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int Count() = 0;
    virtual std::int32_t Get(int index, int unit) = 0;
    virtual bool Apply() = 0;
    virtual bool Read() = 0;

    virtual ~ITabStops() = default;
};

// ---- where the host gets its format objects -------------------------------------------------------
// The objects talk to the engine through `edit` and to the sink, the runtime font and the window
// check through `control` (the control the edit object was initialised with).
// A character-format object of an edit object. A default-format object is set from the control's
// runtime font, or takes over the format of `from` when given (a copied control's template). A
// selection-format object is made from `from` (the default-format object): it takes over its last
// colours and applies its format to the selection. Never null.
std::unique_ptr<ICharFormat> makeCharFormat(IRichTextControl& control, IRichTextEdit& edit, FormatScope scope,
                                            ICharFormat* from);
// A tab-stop list: a copy of `from` when given, else read from the engine. Never null.
std::unique_ptr<ITabStops> makeTabStops(IRichTextControl& control, IRichTextEdit& edit, ITabStops* from);
// Font lists of IRichTextControl::EnumFonts and EnumFontScripts.
void enumFontFamilies(IRichTextControl& control, FontFamilyQueue& queue);
void enumFontScripts(IRichTextControl& control, FontScriptQueue& queue, const char* faceName);

} // namespace richtext
