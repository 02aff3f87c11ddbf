// The formatting toolbar of the editor object: binding its controls to the object's fields, filling
// the font and character-set lists, showing a value on one control, following the host's change
// notifications, and applying a toolbar choice to the selection.
#include "editor/rtf_editor.h"
#include "editor/toolbar_tables.h"

#include "platform/controls.h"
#include "platform/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace editor {

using platform::PropId;

namespace {

// The character set a font's "default" stands for: the system's, which is Western here. The list
// has no row for "default", and the nearest row by number would be Greek.
int listedCharset(int charSet) {
    return charSet == richtext::kDefaultCharset ? 0 : charSet;
}

// The font-name list shows FONTS: the face with the icon of its technology.
class FontRows : public platform::ListSource {
public:
    explicit FontRows(std::shared_ptr<FontQueue> fonts) : m_fonts(std::move(fonts)) {}
    int rowCount() const override { return int(m_fonts->size()); }
    std::string rowText(int row) const override { return (*m_fonts)[row].faceName; }
    int rowIcon(int row) const override { return (*m_fonts)[row].reserved; }

private:
    std::shared_ptr<FontQueue> m_fonts;
};

// The character-set list shows SCRIPTS by name; its value is the chosen row's character set.
class ScriptRows : public platform::ListSource {
public:
    explicit ScriptRows(std::shared_ptr<ScriptQueue> scripts) : m_scripts(std::move(scripts)) {}
    int rowCount() const override { return int(m_scripts->size()); }
    std::string rowText(int row) const override { return (*m_scripts)[row].scriptName; }
    std::string rowValue(int row) const override { return std::to_string((*m_scripts)[row].charSet); }
    bool valuesAreTexts() const override { return false; }

private:
    std::shared_ptr<ScriptQueue> m_scripts;
};

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The runtime's reading of a text as a number: the number it starts with.
std::int64_t numeric(std::string_view text) {
    return platform::PropValue(text).toInt();
}

bool isNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A check box's reading of a value: false for blank, "0" and "FALSE" in any letter case.
bool truth(std::string_view value) {
    value = trimmed(value);
    return !(value.empty() || value == "0" || equalsNoCase(value, "FALSE"));
}

const char* flag(bool on) {
    return on ? "1" : "0";
}

bool blank(std::string_view value) {
    return trimmed(value).empty();
}

// A colour as UpdateControl takes it: automatic as -1.
std::string shownColour(std::int32_t colour, bool automatic) {
    return automatic ? "-1" : std::to_string(colour);
}

// What a notification that replaced the whole document (load, New, undo, paste) may have changed:
// every attribute the toolbar shows.
constexpr std::uint32_t kEveryShownAttribute =
    richtext::FormatChange::Face | richtext::FormatChange::Height | richtext::FormatChange::Weight |
    richtext::FormatChange::TextColor | richtext::FormatChange::BackColor | richtext::FormatChange::CharSet |
    richtext::FormatChange::Italic | richtext::FormatChange::Underline;

} // namespace

void RtfEditorClass::BindToolbar() {
    if (!m_window) return;
    auto bind = [this](int control, const platform::BoundVariable& variable) {
        if (platform::Control* c = control ? m_window->control(control) : nullptr) c->setUse(variable);
    };
    bind(CTLALIGNMENT, platform::BoundVariable::byte(ALIGNMENT));
    bind(CTLBULLETS, platform::BoundVariable::byte(BULLETS));
    bind(CTLBULLETSTYLE, platform::BoundVariable::byte(BULLETSTYLE));
    if (auto* list = dynamic_cast<platform::ListControlBase*>(m_window->control(CTLFONTNAME))) {
        list->setFrom(std::make_shared<FontRows>(FONTS));
        list->setUse(platform::BoundVariable::cstring(FONTNAME, sizeof FONTNAME));
    }
    bind(CTLFONTSIZE, platform::BoundVariable::longInt(FONTSIZE));
    if (auto* list = dynamic_cast<platform::ListControlBase*>(m_window->control(CTLFONTSCRIPT))) {
        list->setFrom(std::make_shared<ScriptRows>(SCRIPTS));
        list->setUse(platform::BoundVariable::byte(FONTSCRIPT));
    }
    bind(CTLBOLD, platform::BoundVariable::byte(BOLD));
    bind(CTLITALIC, platform::BoundVariable::byte(ITALIC));
    bind(CTLUNDERLINE, platform::BoundVariable::byte(UNDERLINE));
}

void RtfEditorClass::FillFonts() {
    if (!RTF) return;
    FONTS->clear();
    RTF->EnumFonts(FONTS.get());
    for (richtext::FontFamilyRow& row : *FONTS)
        row.reserved = fontTypeIcon(row.type, row.reserved);
    if (CTLFONTNAME && m_window) {
        m_window->setProperty(CTLFONTNAME, PropId::LineHeight, kListLineHeight);
        if (platform::Control* list = m_window->control(CTLFONTNAME)) {
            for (std::size_t i = 0; i < kFontTypeIcons.size(); ++i)
                list->setIndexedProperty(PropId::IconList, int(i) + 1, kFontTypeIcons[i]);
            list->display();
        }
    }
}

void RtfEditorClass::RefreshScripts() {
    if (!RTF) return;
    // A selection in several faces has no one face whose sets could be listed: the rows stay.
    if (FONTNAME[0] != '\0') {
        SCRIPTS->clear();
        RTF->EnumFontScripts(SCRIPTS.get(), FONTNAME);
    }
    // The list shows the set of the text. The set chosen last would stay on show in text that
    // does not have it (Greek in Western text), and a missing set is shown as none rather than
    // as the row where it would stand.
    if (CURRENTFONT) FONTSCRIPT = std::uint8_t(CURRENTFONT->GetCharset());
    auto byCharset = [](const richtext::FontScriptRow& row, int charSet) { return row.charSet < charSet; };
    const int listed = listedCharset(FONTSCRIPT);
    auto at = std::lower_bound(SCRIPTS->begin(), SCRIPTS->end(), listed, byCharset);
    const bool shown =
        at != SCRIPTS->end() && at->charSet == listed && !(m_shownMixed & richtext::FormatChange::CharSet);
    if (CTLFONTSCRIPT && m_window) {
        m_window->display(CTLFONTSCRIPT); // the rows are new
        if (shown)
            selectRow(CTLFONTSCRIPT, int(at - SCRIPTS->begin()) + 1);
        else
            showNoRow(CTLFONTSCRIPT);
    }
}

void RtfEditorClass::UpdateControl(std::uint8_t index, std::string_view shown) {
    if (index < ToolIndex::First || index > ToolIndex::Last) return;
    const int control = controlField(index);
    if (!controlVisible(control)) return;
    // The value may be a field bound to the very control it goes to (FONTNAME).
    const std::string copy(shown);
    const std::string_view value = copy;
    switch (index) {
    case ToolIndex::Alignment:
        change(control, std::to_string(numeric(value)));
        break;
    case ToolIndex::Bullets:
        BULLETS = numeric(value) != 0 ? 1 : 0;
        change(control, flag(BULLETS));
        break;
    case ToolIndex::BulletStyle: {
        const auto n = numeric(value);
        if (n == 0) {
            if (selectedRow(control) == 0) {
                BULLETSTYLE = 1;
                selectRow(control, 1);
            }
        } else {
            BULLETSTYLE = std::uint8_t(n);
            selectRow(control, int(n));
        }
        break;
    }
    case ToolIndex::FontName: {
        // A blank name is a selection in several faces: the list shows none.
        change(control, value);
        RefreshScripts();
        auto found = std::find_if(FONTS->begin(), FONTS->end(), [&](const richtext::FontFamilyRow& row) {
            return equalsNoCase(row.faceName, value);
        });
        if (found != FONTS->end()) selectRow(control, int(found - FONTS->begin()) + 1);
        break;
    }
    case ToolIndex::FontSize:
        if (blank(value)) { // several sizes
            FONTSIZE = 0;
            showNoRow(control);
            break;
        }
        FONTSIZE = std::int32_t(numeric(value));
        change(control, std::to_string(FONTSIZE));
        selectRow(control, fontSizeRow(FONTSIZE));
        break;
    case ToolIndex::FontScript: {
        if (blank(value)) {
            showNoRow(control);
            break;
        }
        auto found =
            isNumber(value)
                ? std::find_if(SCRIPTS->begin(), SCRIPTS->end(),
                               [n = listedCharset(int(numeric(value)))](const richtext::FontScriptRow& row) {
                                   return row.charSet == n;
                               })
                : std::find_if(SCRIPTS->begin(), SCRIPTS->end(), [&](const richtext::FontScriptRow& row) {
                      return equalsNoCase(row.scriptName, trimmed(value));
                  });
        // A set the face does not list is not shown as another one.
        if (found != SCRIPTS->end())
            selectRow(control, int(found - SCRIPTS->begin()) + 1);
        else
            showNoRow(control);
        break;
    }
    case ToolIndex::Bold:
    case ToolIndex::Italic:
    case ToolIndex::Underline:
        change(control, flag(truth(value)));
        break;
    case ToolIndex::FontColor:
    case ToolIndex::FontBkColor:
        if (blank(value)) // several colours
            showNoRow(control);
        else
            selectRow(control, colourRow(std::int32_t(numeric(value))));
        break;
    default:
        break;
    }
}

void RtfEditorClass::Notify(std::uint32_t flags) {
    if (!RTF || !PROPS) return;
    RefreshPaste();
    RefreshUndoRedo();
    const std::string numbering = std::to_string(PROPS->GetNumbering());
    UpdateControl(ToolIndex::Bullets, numbering);
    UpdateControl(ToolIndex::BulletStyle, numbering);
    UpdateControl(ToolIndex::Alignment, std::to_string(PROPS->GetAlignment()));

    if (flags & richtext::NotifyFlag::Selection) {
        SELECTION = PROPS->GetSelection();
        if (SELECTION) {
            const std::uint8_t any = SELECTION->Type() != 0 ? 1 : 0;
            if (any != CUTCOPYENABLED) {
                showButtonState(ToolIndex::ButtonCut, CUTCOPYENABLED == 0);
                showButtonState(ToolIndex::ButtonCopy, CUTCOPYENABLED == 0);
                CUTCOPYENABLED = CUTCOPYENABLED ? 0 : 1;
            }
        }
        ShowPosition();
        if (SELECTION) SELECTION->Remember();
    }

    const bool formatChanged = flags & richtext::NotifyFlag::CharFormat;
    if ((formatChanged || (flags & richtext::NotifyFlag::Selection)) && CURRENTFONT) {
        // A selection comes to span several formats, or stops spanning them, without its first
        // character's format changing: what is mixed is followed at every selection change.
        const std::uint32_t mixed = CUTCOPYENABLED ? CURRENTFONT->Mixed() : 0;
        std::uint32_t m = mixed ^ m_shownMixed;
        // A whole new document is shown whole: the caret's format is compared with what was
        // remembered in the document before, which a load can leave looking unchanged.
        if (formatChanged)
            m |= flags == richtext::NotifyFlag::Everything ? kEveryShownAttribute : CURRENTFONT->Changes();
        m_shownMixed = mixed;
        if (m) showCharFormat(m, mixed);
        if (formatChanged || m) CURRENTFONT->Remember();
    }

    const bool modified = IsModified() != 0;
    if (modified) m_changedSinceSaved = true;
    showModifiedMark();
}

void RtfEditorClass::showFormatAtCaret() {
    if (!CURRENTFONT) return;
    m_shownMixed = CUTCOPYENABLED ? CURRENTFONT->Mixed() : 0;
    showCharFormat(kEveryShownAttribute, m_shownMixed);
    CURRENTFONT->Remember();
}

void RtfEditorClass::showCharFormat(std::uint32_t m, std::uint32_t mixed) {
    namespace change_ = richtext::FormatChange;
    if (m & change_::Face) {
        if (mixed & change_::Face)
            FONTNAME[0] = '\0';
        else
            CURRENTFONT->GetFace(int(sizeof FONTNAME), FONTNAME);
        UpdateControl(ToolIndex::FontName, FONTNAME);
    }
    if (m & change_::Height)
        UpdateControl(ToolIndex::FontSize,
                      mixed & change_::Height ? std::string() : std::to_string(CURRENTFONT->GetSize()));
    if (m & change_::CharSet)
        UpdateControl(ToolIndex::FontScript,
                      mixed & change_::CharSet ? std::string() : std::to_string(CURRENTFONT->GetCharset()));
    // A box can show on or off only: partly bold text shows as not bold.
    if (m & change_::Weight)
        UpdateControl(ToolIndex::Bold, flag(!(mixed & change_::Weight) && CURRENTFONT->GetWeight() > 699));
    if (m & change_::Italic)
        UpdateControl(ToolIndex::Italic, flag(!(mixed & change_::Italic) && CURRENTFONT->GetItalic()));
    if (m & change_::Underline)
        UpdateControl(ToolIndex::Underline,
                      flag(!(mixed & change_::Underline) && CURRENTFONT->GetUnderline()));
    // Automatic colours are effects: turning one on or off may leave the colour value as it was.
    const bool textColour = m & (change_::TextColor | change_::OtherEffects);
    const bool backColour = m & (change_::BackColor | change_::OtherEffects);
    const std::uint32_t effects = textColour || backColour ? CURRENTFONT->GetEffects() : 0;
    if (textColour)
        UpdateControl(ToolIndex::FontColor,
                      mixed & change_::TextColor
                          ? std::string()
                          : shownColour(CURRENTFONT->GetColor(), effects & kAutoColourEffect));
    if (backColour)
        UpdateControl(ToolIndex::FontBkColor,
                      mixed & change_::BackColor
                          ? std::string()
                          : shownColour(CURRENTFONT->GetBackColor(), effects & kAutoBackColourEffect));
}

void RtfEditorClass::applyToolbarChoice(int control) {
    if (control == CTLALIGNMENT) {
        PROPS->SetAlignment(ALIGNMENT);
    } else if (control == CTLBULLETS) {
        PROPS->SetNumbering(BULLETS == 1 ? BULLETSTYLE : 0);
    } else if (control == CTLBULLETSTYLE) {
        if (BULLETS == 1) PROPS->SetNumbering(BULLETSTYLE);
    } else if (!CURRENTFONT) {
        return;
    } else if (control == CTLFONTNAME) {
        CURRENTFONT->SetFace(FONTNAME);
        RefreshScripts();
    } else if (control == CTLFONTSIZE) {
        CURRENTFONT->SetSize(FONTSIZE);
    } else if (control == CTLFONTSCRIPT) {
        CURRENTFONT->SetCharset(FONTSCRIPT);
    } else if (control == CTLBOLD) {
        CURRENTFONT->SetWeight(BOLD == 1 ? 700 : 400);
    } else if (control == CTLITALIC) {
        CURRENTFONT->SetItalic(ITALIC != 0);
    } else if (control == CTLUNDERLINE) {
        CURRENTFONT->SetUnderline(UNDERLINE != 0);
    } else if (control == CTLFONTCOLOR) {
        CURRENTFONT->SetColor(rowColour(selectedRow(CTLFONTCOLOR)));
    } else if (control == CTLFONTBKCOLOR) {
        CURRENTFONT->SetBackColor(rowColour(selectedRow(CTLFONTBKCOLOR)));
    }
}

void RtfEditorClass::RefreshPaste() {
    if (!PROPS) return;
    const std::uint8_t can = PROPS->CanPaste(0) ? 1 : 0;
    if (can == PASTEENABLED) return;
    showButtonState(ToolIndex::ButtonPaste, PASTEENABLED == 0);
    PASTEENABLED = can;
}

void RtfEditorClass::RefreshUndoRedo() {
    if (!PROPS) return;
    const std::uint8_t canUndo = PROPS->CanUndo() ? 1 : 0;
    if (canUndo != UNDOENABLED) {
        showButtonState(ToolIndex::ButtonUndo, UNDOENABLED == 0);
        UNDOENABLED = canUndo;
    }
    const std::uint8_t canRedo = PROPS->CanRedo() ? 1 : 0;
    if (canRedo != REDOENABLED) {
        showButtonState(ToolIndex::ButtonRedo, REDOENABLED == 0);
        REDOENABLED = canRedo;
    }
}

void RtfEditorClass::showNoRow(int control) {
    // Set even when no row is chosen already: the list may still show a value outside its rows.
    if (control && m_window) m_window->setProperty(control, PropId::Selected, 0);
}

void RtfEditorClass::showButtonState(int index, bool enabled) {
    const int control = controlField(index);
    setEnabled(control, enabled);
    if (!control || !m_window) return;
    m_window->setProperty(control, PropId::Tip,
                          enabled ? m_buttonTips[index]
                                  : disabledTip(m_buttonTips[index], disabledReason(index)));
}

void RtfEditorClass::takeButtonTips() {
    if (!m_window) return;
    for (int index = ToolIndex::ButtonNew; index <= ToolIndex::ButtonPara; ++index) {
        const int control = controlField(index);
        m_buttonTips[index] = control ? m_window->property(control, PropId::Tip).toText() : std::string();
        if (control && m_window->property(control, PropId::Disable).toBool())
            m_window->setProperty(control, PropId::Tip,
                                  disabledTip(m_buttonTips[index], disabledReason(index)));
    }
}

void RtfEditorClass::restoreButtonTips() {
    if (!m_window) return;
    for (int index = ToolIndex::ButtonNew; index <= ToolIndex::ButtonPara; ++index)
        if (const int control = controlField(index))
            m_window->setProperty(control, PropId::Tip, m_buttonTips[index]);
}

void RtfEditorClass::toolbarInit() {
    if (RTF->EngineVersion() < kEngineVersion3) {
        setEnabled(CTLALIGNMENTJUST, false);
        setHidden(CTLBULLETSTYLE, true);
        BULLETSTYLE = 1;
    } else {
        change(CTLBULLETSTYLE, "1");
    }
    if (!m_window) return;
    if (CTLBULLETSTYLE) m_window->setProperty(CTLBULLETSTYLE, PropId::Icon, kBulletStyleIcon);
    for (auto [control, icon] :
         {std::pair{CTLFONTCOLOR, kFontColourIcon}, std::pair{CTLFONTBKCOLOR, kHighlightIcon}}) {
        platform::Control* list = control ? m_window->control(control) : nullptr;
        if (!list) continue;
        list->setProperty(PropId::Icon, icon);
        list->setProperty(PropId::LineHeight, kListLineHeight);
        for (int row = 1; row <= 16; ++row)
            list->setIndexedProperty(PropId::IconList, row, ToolbarColours[row - 1].picture);
    }
}

} // namespace editor
