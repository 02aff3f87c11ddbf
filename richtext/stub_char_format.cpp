// Stand-in character-format objects until the real ones land: every getter answers as it would
// without an engine window, every setter does nothing. Delete this file when char_format.cpp
// defines makeCharFormat.
#include "richtext/format_interfaces.h"

namespace richtext {

namespace {

// Every getter answers as it would with no engine window: an empty face, 0 for size, style, weight
// and effects, false for each flag, the default charset, and the window-text and window colors.
// Every setter ignores its arguments, so Changes after Remember is always 0.
class NeutralCharFormat final : public ICharFormat {
public:
    void Remember() override {}
    std::uint32_t Changes() override { return 0; }
    void SetFromFont(const LogFont&, std::int32_t) override {}
    void SetFace(const char*) override {}
    // Writes an empty zero-terminated face only when there is a buffer with room for the
    // terminator, and returns 0 either way.
    int GetFace(int size, char* buffer) override {
        if (size > 0 && buffer) buffer[0] = '\0';
        return 0;
    }
    void SetSize(int) override {}
    int GetSize() override { return 0; }
    void SetCharset(int) override {}
    int GetCharset() override { return kDefaultCharset; }
    void SetColor(std::int32_t) override {}
    std::int32_t GetColor() override { return kColorWindowText; }
    void SetStyle(int) override {}
    int GetStyle() override { return 0; }
    void SetWeight(int) override {}
    int GetWeight() override { return 0; }
    void SetItalic(bool) override {}
    bool GetItalic() override { return false; }
    void SetUnderline(bool) override {}
    bool GetUnderline() override { return false; }
    void SetStrikeout(bool) override {}
    bool GetStrikeout() override { return false; }
    void SetFixedPitch(bool) override {}
    bool GetFixedPitch() override { return false; }
    void SetBackColor(std::int32_t) override {}
    std::int32_t GetBackColor() override { return kColorWindow; }
    void SetEffects(std::uint32_t, int) override {}
    std::uint32_t GetEffects() override { return 0; }
    // These report the same colors as GetColor and GetBackColor, since no color is ever stored.
    std::int32_t LastTextColor() const override { return kColorWindowText; }
    std::int32_t LastBackColor() const override { return kColorWindow; }
};

} // namespace

// Ignores the edit object, the scope and the template: each call returns a new object, and nothing
// is taken from the template.
std::unique_ptr<ICharFormat> makeCharFormat(IRichTextEdit&, FormatScope, ICharFormat*) {
    return std::make_unique<NeutralCharFormat>();
}

} // namespace richtext
