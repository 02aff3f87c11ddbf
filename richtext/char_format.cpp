// The character-format objects of an edit object: one reads and writes the engine's default format
// (and keeps the control's runtime font equal to it), the other the selection's. The toolbar compares
// the selection's format with the one it remembered and sets single attributes through these.
#include "richtext/control_runtime.h"
#include "richtext/format_colors.h"
#include "richtext/format_interfaces.h"
#include "richtext/format_record_io.h"
#include "richtext/rich_text_control.h"

#include "base/ascii.h"
#include "base/utf8.h"
#include "platform/fixed_text.h"
#include "richedit/rich_edit_engine.h"

#include <QPaintDevice>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace richtext {

using namespace richedit;

namespace {

// Used by dpiY when the screen device is absent or reports no positive resolution.
constexpr int kDefaultDpi = 96;
// A twip is a twentieth of a point, so 12 points are 240 twips.
constexpr int kTwipsPerPoint = 20;

// At most size-1 bytes of `text` and a terminator, cut at a character boundary.
int copyFaceName(char* buffer, int size, std::string_view text) {
    // Callers pass a size of at least 1 (GetFace returns early otherwise), so size-1 never wraps
    // and the terminator always fits.
    const std::size_t n = base::utf8CutLength(text, std::size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// One ICharFormat bound either to the default format or to the selection's, read and written
// through readFormat/applyFormat on the engine window. It also keeps a record saved for Changes
// and the last concrete text and background colours, used when automatic colour is switched off.
class CharFormat final : public ICharFormat {
public:
    // Holds references to the control and the edit, so both must outlive the object; nothing is
    // read until a call.
    CharFormat(IRichTextControl& control, IRichTextEdit& edit, FormatScope scope)
        : m_control(control), m_edit(edit), m_scope(scope) {}

    // The format this object addresses; false without a window.
    bool currentRecord(FormatRecord& record) {
        if (!hasWindow()) return false;
        readFormat(engine(), m_scope, record);
        return true;
    }
    bool applyRecord(const FormatRecord& record, std::uint32_t mask) {
        return hasWindow() && applyFormat(engine(), m_scope, record, mask);
    }
    void takeLastColors(const ICharFormat& from) {
        m_lastTextColor = from.LastTextColor();
        m_lastBackColor = from.LastBackColor();
    }

    // Without a window the record saved earlier is kept.
    void Remember() override {
        if (hasWindow()) readFormat(engine(), m_scope, m_remembered);
    }

    // Compares against the record saved by Remember. Face names compare case-insensitively and
    // colours after plainColor, so a system colour and the RGB it resolves to count as unchanged.
    std::uint32_t Changes() override {
        FormatRecord now;
        if (!currentRecord(now)) return 0;
        const FormatRecord& was = m_remembered;
        std::uint32_t changes = 0;
        if (!base::equalNoCase(faceOf(now), faceOf(was))) changes |= FormatChange::Face;
        if (now.height != was.height) changes |= FormatChange::Height;
        if (now.weight != was.weight) changes |= FormatChange::Weight;
        if (now.charSet != was.charSet) changes |= FormatChange::CharSet;
        if (now.fixedPitch != was.fixedPitch) changes |= FormatChange::FixedPitch;
        if (plainColor(now.textColor) != plainColor(was.textColor)) changes |= FormatChange::TextColor;
        if (plainColor(now.backColor) != plainColor(was.backColor)) changes |= FormatChange::BackColor;
        // E.g. a flipped strikeout bit on its own yields OtherEffects.
        const std::uint32_t flipped = now.effects ^ was.effects;
        if (flipped & CFE_ITALIC) changes |= FormatChange::Italic;
        if (flipped & CFE_UNDERLINE) changes |= FormatChange::Underline;
        // Boldness is followed through the weight.
        if (flipped & ~(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE)) changes |= FormatChange::OtherEffects;
        return changes;
    }

    void SetFromFont(const LogFont& font, std::int32_t color) override {
        if (!hasWindow()) return;
        FormatRecord r;
        setFaceName(r, std::string_view(font.faceName, strnlen(font.faceName, sizeof font.faceName)));
        r.weight = font.weight;
        r.charSet = font.charSet;
        // Only the low two pitch bits are compared with kFixedPitch; the family bits are ignored.
        r.fixedPitch = (font.pitchAndFamily & 3) == kFixedPitch ? 1 : 0;
        // The background is always automatic after this call; the text colour is automatic only
        // for kAutomaticColor.
        r.effects = CFE_AUTOBACKCOLOR;
        if (font.italic) r.effects |= CFE_ITALIC;
        if (font.underline) r.effects |= CFE_UNDERLINE;
        if (font.strikeOut) r.effects |= CFE_STRIKEOUT;
        if (color == kAutomaticColor) {
            r.effects |= CFE_AUTOCOLOR;
        } else {
            // A system colour is resolved here too: the engine only understands RGB.
            r.textColor = plainColor(color);
            m_lastTextColor = r.textColor;
        }
        // Positive heights are points; negative ones are scaled by 1440 per dpiY inch, so -16 at
        // 96 dpi gives 240 twips, which is 12 points.
        r.height = font.height > 0 ? clampedTwips(font.height) : -mulDiv(font.height, 1440, dpiY());
        // The full mask writes every field, so fields not set above go in with FormatRecord's own
        // initial values.
        applyRecord(r, kFullFormatMask);
    }

    void SetFace(const char* name) override {
        if (!hasWindow()) return;
        std::string face = name ? name : "";
        // A null or empty name means the default face; when there is none, the call does nothing.
        if (face.empty() && !defaultFace(face)) return;
        FormatRecord r;
        setFaceName(r, face);
        if (r.faceName[0] == '\0') return;
        setAttribute(r, CFM_FACE);
    }

    int GetFace(int size, char* buffer) override {
        if (size <= 0 || !buffer) return 0;
        FormatRecord r;
        if (!currentRecord(r)) {
            buffer[0] = '\0';
            return 0;
        }
        // Returns the number of bytes copied, not counting the terminator.
        return copyFaceName(buffer, size, faceOf(r));
    }

    void SetSize(int points) override {
        if (!hasWindow()) return;
        std::int32_t twips = 0;
        // Zero asks for the default size; negative points give negative twips and are dropped
        // below.
        if (points == 0) {
            if (!defaultSizeTwips(twips)) return;
        } else {
            twips = clampedTwips(points);
        }
        if (twips <= 0) return;
        FormatRecord r;
        r.height = twips;
        setAttribute(r, CFM_SIZE);
    }

    int GetSize() override {
        FormatRecord r;
        // Gives whole points by truncation, so 250 twips read as 12.
        return currentRecord(r) ? r.height / kTwipsPerPoint : 0;
    }

    void SetCharset(int charSet) override {
        if (!hasWindow()) return;
        // kDefaultCharset is replaced by the default object's or the runtime font's charset before
        // it is stored; values above 255 are cut to a byte by the cast below.
        if (charSet == kDefaultCharset && !defaultCharset(charSet)) return;
        FormatRecord r;
        r.charSet = std::uint8_t(charSet);
        setAttribute(r, CFM_CHARSET);
    }

    int GetCharset() override {
        FormatRecord r;
        return currentRecord(r) ? r.charSet : kDefaultCharset;
    }

    void SetColor(std::int32_t color) override {
        if (!hasWindow()) return;
        // For the selection, automatic means the default object's current colour made concrete.
        // Only the default object itself, which has no base, switches to automatic colour.
        if (color == kAutomaticColor) {
            ICharFormat* base = defaultObject();
            if (!base) {
                SetEffects(CFE_AUTOCOLOR, EffectOp::Set);
                return;
            }
            color = base->GetColor();
        }
        FormatRecord r;
        r.textColor = plainColor(color);
        r.effects = 0;
        // Remembered so that switching automatic colour on and off again returns to this colour
        // (see SetEffects).
        m_lastTextColor = r.textColor;
        setAttribute(r, CFM_COLOR);
    }

    std::int32_t GetColor() override {
        FormatRecord r;
        if (!currentRecord(r)) return kColorWindowText;
        // An automatic colour reads as kColorWindowText, so a caller cannot tell it apart from the
        // system text colour.
        return (r.effects & CFE_AUTOCOLOR) ? kColorWindowText : r.textColor;
    }

    void SetStyle(int style) override {
        FormatRecord r;
        if (!currentRecord(r)) return;
        // Bold is not among the cleared bits; boldness comes from the weight in the style word.
        r.effects &= ~(CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT);
        if (style & kStyleItalic) r.effects |= CFE_ITALIC;
        if (style & kStyleUnderline) r.effects |= CFE_UNDERLINE;
        if (style & kStyleStrikeout) r.effects |= CFE_STRIKEOUT;
        r.weight = style & kStyleWeightMask;
        r.fixedPitch = (style & kStyleFixedPitch) ? 1 : 0;
        if (!applyRecord(r, kStyleMask)) return;
        // The runtime font is taken from the record just applied, which saves a second read of the
        // default format.
        if (isDefault()) updateRuntimeFont(&r);
        m_control.NotifySink(NotifyFlag::CharFormat);
    }

    int GetStyle() override {
        FormatRecord r;
        return currentRecord(r) ? styleWord(r) : 0;
    }

    void SetWeight(int weight) override {
        if (!hasWindow()) return;
        // Zero asks for the default weight. A weight that is still not positive is ignored, and
        // any weight above 0xFFFF is capped.
        if (weight == 0 && !defaultWeight(weight)) return;
        if (weight <= 0) return;
        FormatRecord r;
        r.weight = std::min(weight, 0xFFFF);
        setAttribute(r, CFM_WEIGHT);
    }

    int GetWeight() override {
        FormatRecord r;
        return currentRecord(r) ? r.weight : 0;
    }

    // These go through SetEffects, which skips the apply and the notification when the bit already
    // has the wanted value.
    void SetItalic(bool flag) override { SetEffects(CFE_ITALIC, flag ? EffectOp::Set : EffectOp::Clear); }
    bool GetItalic() override { return hasEffect(CFE_ITALIC); }
    void SetUnderline(bool flag) override {
        SetEffects(CFE_UNDERLINE, flag ? EffectOp::Set : EffectOp::Clear);
    }
    bool GetUnderline() override { return hasEffect(CFE_UNDERLINE); }
    void SetStrikeout(bool flag) override {
        SetEffects(CFE_STRIKEOUT, flag ? EffectOp::Set : EffectOp::Clear);
    }
    bool GetStrikeout() override { return hasEffect(CFE_STRIKEOUT); }

    // The engine keeps the pitch with the face, so the pitch goes there together with the face
    // already in use; a face that differs across the selection is left alone.
    void SetFixedPitch(bool flag) override {
        if (!hasWindow()) return;
        FormatRecord r;
        const std::uint32_t uniform = readFormat(engine(), m_scope, r);
        // uniform tells which attributes are the same across the selection. Without a uniform face
        // there is no single face to carry the pitch.
        if (!(uniform & CFM_FACE) || r.faceName[0] == '\0') return;
        r.fixedPitch = flag ? 1 : 0;
        setAttribute(r, CFM_FACE);
    }

    bool GetFixedPitch() override {
        FormatRecord r;
        return currentRecord(r) && r.fixedPitch;
    }

    void SetBackColor(std::int32_t color) override {
        if (!hasWindow()) return;
        if (color == kAutomaticColor) {
            // An automatic background is only an effect bit; the last concrete background stays
            // remembered for switching back.
            SetEffects(CFE_AUTOBACKCOLOR, EffectOp::Set);
            return;
        }
        FormatRecord r;
        r.backColor = plainColor(color);
        r.effects = 0;
        m_lastBackColor = r.backColor;
        // Applied directly rather than through setAttribute: the runtime font has no background
        // colour, so only the sink is told.
        if (applyRecord(r, CFM_BACKCOLOR)) m_control.NotifySink(NotifyFlag::CharFormat);
    }

    std::int32_t GetBackColor() override {
        FormatRecord r;
        if (!currentRecord(r)) return kColorWindow;
        return (r.effects & CFE_AUTOBACKCOLOR) ? kColorWindow : r.backColor;
    }

    // op decides how the bits combine with the current effects. An unknown op, like any op that
    // changes nothing, returns before applying or notifying.
    void SetEffects(std::uint32_t bits, int op) override {
        FormatRecord r;
        if (!currentRecord(r)) return;
        const std::uint32_t before = r.effects;
        std::uint32_t after = before;
        switch (op) {
        case EffectOp::Replace:
            after = bits;
            break;
        case EffectOp::Clear:
            after = before & ~bits;
            break;
        case EffectOp::Set:
            after = before | bits;
            break;
        case EffectOp::Toggle:
            after = before ^ bits;
            break;
        default:
            break;
        }
        if (after == before) return;
        const std::uint32_t changed = before ^ after;
        // Leaving automatic colour needs a concrete colour: the last one set, or else the window
        // colour set at construction. E.g. clearing CFE_AUTOCOLOR on fresh text gives it the
        // system text colour.
        if ((changed & CFE_AUTOCOLOR) && !(after & CFE_AUTOCOLOR)) r.textColor = m_lastTextColor;
        if ((changed & CFE_AUTOBACKCOLOR) && !(after & CFE_AUTOBACKCOLOR)) r.backColor = m_lastBackColor;
        r.effects = after;
        if (!applyRecord(r, kEffectsMask)) return;
        // Changes to effects outside kFontAffectingEffects leave the runtime font as it is.
        if ((changed & kFontAffectingEffects) && isDefault()) updateRuntimeFont(nullptr);
        m_control.NotifySink(NotifyFlag::CharFormat);
    }

    std::uint32_t GetEffects() override {
        FormatRecord r;
        return currentRecord(r) ? r.effects : 0;
    }

    std::int32_t LastTextColor() const override { return m_lastTextColor; }
    std::int32_t LastBackColor() const override { return m_lastBackColor; }

    std::uint32_t Mixed() override {
        // The default format has no selection, so nothing in it is reported as mixed.
        if (!hasWindow() || isDefault()) return 0;
        FormatRecord r;
        const std::uint32_t uniform = readFormat(engine(), m_scope, r);
        // Nothing uniform at all is no answer (no selection could differ in every effect).
        if (uniform == 0) return 0;
        struct Bit {
            std::uint32_t uniform;
            std::uint32_t change;
        };
        static constexpr Bit kBits[] = {
            {CFM_FACE, FormatChange::Face},           {CFM_SIZE, FormatChange::Height},
            {CFM_WEIGHT, FormatChange::Weight},       {CFM_COLOR, FormatChange::TextColor},
            {CFM_BACKCOLOR, FormatChange::BackColor}, {CFM_CHARSET, FormatChange::CharSet},
            {CFM_ITALIC, FormatChange::Italic},       {CFM_UNDERLINE, FormatChange::Underline},
        };
        std::uint32_t mixed = 0;
        // Each attribute whose uniform bit is missing is reported as mixed; e.g. a selection
        // spanning two sizes lacks CFM_SIZE and gives Height.
        for (const Bit& bit : kBits)
            if (!(uniform & bit.uniform)) mixed |= bit.change;
        return mixed;
    }

private:
    // Needs both the edit's engine handle and the control's window; without them every getter
    // falls back to its neutral value.
    bool hasWindow() const { return m_edit.GetHwnd() && m_control.HasWindow(); }
    EngineHandle engine() const { return m_edit.GetHwnd(); }
    bool isDefault() const { return m_scope == FormatScope::Default; }

    static std::string_view faceOf(const FormatRecord& r) {
        return std::string_view(r.faceName, strnlen(r.faceName, sizeof r.faceName));
    }
    static std::int32_t clampedTwips(std::int32_t points) {
        // The product is formed in 64 bits and saturated, so a point size of INT_MAX gives INT_MAX
        // twips rather than wrapping.
        return std::int32_t(
            std::clamp<std::int64_t>(std::int64_t(points) * kTwipsPerPoint, INT_MIN, INT_MAX));
    }

    bool hasEffect(std::uint32_t bit) {
        FormatRecord r;
        return currentRecord(r) && (r.effects & bit);
    }

    // The selection's defaults come from the default-format object; null for that object itself.
    ICharFormat* defaultObject() {
        if (isDefault()) return nullptr;
        ICharFormat* base = m_edit.GetCharFormat(true);
        // An object never takes itself as its base, which would make its default getters call back
        // into the same object.
        return base == this ? nullptr : base;
    }

    // The default-format object's defaults come from the control's runtime font.
    bool runtimeFont(LogFont& font) { return m_control.GetFont(&font); }

    bool defaultFace(std::string& face) {
        if (ICharFormat* base = defaultObject()) {
            char buffer[kLogFontFaceSize] = {};
            base->GetFace(sizeof buffer, buffer);
            face = buffer;
            return !face.empty();
        }
        LogFont font;
        if (!runtimeFont(font)) return false;
        face.assign(font.faceName, strnlen(font.faceName, sizeof font.faceName));
        return !face.empty();
    }

    bool defaultSizeTwips(std::int32_t& twips) {
        if (ICharFormat* base = defaultObject()) {
            twips = clampedTwips(base->GetSize());
            return twips > 0;
        }
        LogFont font;
        if (!runtimeFont(font) || font.height == 0) return false;
        // A zero height has no size; a negative one is scaled by 72 per dpiY inch, so -16 at 96
        // dpi gives 12 points, which is 240 twips.
        const std::int32_t points = font.height > 0 ? font.height : -mulDiv(font.height, 72, dpiY());
        twips = clampedTwips(points);
        return twips > 0;
    }

    bool defaultCharset(int& charSet) {
        if (ICharFormat* base = defaultObject()) {
            charSet = base->GetCharset();
            return true;
        }
        LogFont font;
        if (!runtimeFont(font)) return false;
        charSet = font.charSet;
        return true;
    }

    bool defaultWeight(int& weight) {
        if (ICharFormat* base = defaultObject()) {
            weight = base->GetWeight();
            return true;
        }
        LogFont font;
        if (!runtimeFont(font)) return false;
        weight = font.weight;
        return true;
    }

    int dpiY() {
        QPaintDevice* device = m_control.GetDeviceDC(kScreenDevice);
        const int dpi = device ? device->logicalDpiY() : 0;
        return dpi > 0 ? dpi : kDefaultDpi;
    }

    // One attribute set by a setter: applied, then the runtime font and the sink are told.
    void setAttribute(const FormatRecord& record, std::uint32_t mask) {
        // Nothing is told when the apply fails or there is no window.
        if (!applyRecord(record, mask)) return;
        if (isDefault()) updateRuntimeFont(nullptr);
        m_control.NotifySink(NotifyFlag::CharFormat);
    }

    // Keeps the control's runtime font (and so its font properties) equal to the default format.
    void updateRuntimeFont(const FormatRecord* applied) {
        IControlRuntime* runtime = controlRuntime(m_control);
        if (!runtime) return;
        FormatRecord fresh;
        // Only the default object reaches here, so reading the default scope gives back the format
        // just changed.
        if (!applied) readFormat(engine(), FormatScope::Default, fresh);
        const FormatRecord& r = applied ? *applied : fresh;
        platform::FontDesc font;
        font.name = std::string(faceOf(r));
        // Converts twips to whole points by truncation.
        font.size = r.height / kTwipsPerPoint;
        // The runtime's style word has no pitch bit.
        font.style = styleWord(r) & ~kStyleFixedPitch;
        // An automatic colour is passed on as kAutomaticColor rather than as a resolved colour.
        font.color = (r.effects & CFE_AUTOCOLOR) ? kAutomaticColor : r.textColor;
        font.charset = r.charSet;
        runtime->SetRuntimeFont(font);
    }

    IRichTextControl& m_control;
    IRichTextEdit& m_edit;
    FormatScope m_scope;
    FormatRecord m_remembered;
    // The window's own text and background colours, so that switching automatic colour off never
    // leaves text in a colour the user did not choose and cannot see.
    std::int32_t m_lastTextColor = systemColor(kColorWindowText);
    std::int32_t m_lastBackColor = systemColor(kColorWindow);
};

// The format `from` addresses, read exactly when it is one of ours, else through its getters.
bool recordOf(ICharFormat& from, FormatRecord& record) {
    // A foreign object's format is rebuilt from its getters, so its size survives only in whole
    // points.
    if (auto* ours = dynamic_cast<CharFormat*>(&from)) return ours->currentRecord(record);
    char face[kLogFontFaceSize] = {};
    from.GetFace(sizeof face, face);
    record = FormatRecord{};
    setFaceName(record, face);
    record.height = from.GetSize() * kTwipsPerPoint;
    record.weight = from.GetWeight();
    record.effects = from.GetEffects();
    record.textColor = plainColor(from.GetColor());
    record.backColor = plainColor(from.GetBackColor());
    record.charSet = std::uint8_t(from.GetCharset());
    record.fixedPitch = from.GetFixedPitch() ? 1 : 0;
    return true;
}

} // namespace

std::unique_ptr<ICharFormat> makeCharFormat(IRichTextControl& control, IRichTextEdit& edit, FormatScope scope,
                                            ICharFormat* from) {
    auto format = std::make_unique<CharFormat>(control, edit, scope);
    // Last colours are copied before any format is applied, so the new object starts with the same
    // fallbacks for leaving automatic colour.
    if (from) format->takeLastColors(*from);

    FormatRecord source;
    if (scope == FormatScope::Selection) {
        // The selection starts in the default format (or the one given).
        bool known = false;
        if (from) {
            known = recordOf(*from, source);
        } else if (edit.GetHwnd() && control.HasWindow()) {
            readFormat(edit.GetHwnd(), FormatScope::Default, source);
            known = true;
        }
        // The whole record is applied with the full mask, so the selection takes that format when
        // the object is made; with neither a source nor a window, nothing is applied.
        if (known) format->applyRecord(source, kFullFormatMask);
    } else if (from) {
        if (recordOf(*from, source)) format->applyRecord(source, kFullFormatMask);
    } else {
        // With no source, the default object is built from the control's font and the runtime's
        // font colour, which is automatic when there is no runtime.
        LogFont font;
        if (control.GetFont(&font)) {
            IControlRuntime* runtime = controlRuntime(control);
            format->SetFromFont(font, runtime ? runtime->RuntimeFontColor() : kAutomaticColor);
        }
    }
    return format;
}

} // namespace richtext
