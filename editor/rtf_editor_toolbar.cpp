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
    SCRIPTS->clear();
    RTF->EnumFontScripts(SCRIPTS.get(), FONTNAME);
    auto byCharset = [](const richtext::FontScriptRow& row, int charSet) { return row.charSet < charSet; };
    auto at = std::lower_bound(SCRIPTS->begin(), SCRIPTS->end(), listedCharset(FONTSCRIPT), byCharset);
    if ((at == SCRIPTS->end() || at->charSet != listedCharset(FONTSCRIPT)) && CURRENTFONT) {
        FONTSCRIPT = std::uint8_t(CURRENTFONT->GetCharset());
        at = std::lower_bound(SCRIPTS->begin(), SCRIPTS->end(), listedCharset(FONTSCRIPT), byCharset);
    }
    if (CTLFONTSCRIPT && m_window) {
        m_window->display(CTLFONTSCRIPT); // the rows are new
        selectRow(CTLFONTSCRIPT, int(at - SCRIPTS->begin()) + 1);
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
        change(control, value);
        RefreshScripts();
        auto found = std::find_if(FONTS->begin(), FONTS->end(), [&](const richtext::FontFamilyRow& row) {
            return equalsNoCase(row.faceName, value);
        });
        if (found != FONTS->end()) selectRow(control, int(found - FONTS->begin()) + 1);
        break;
    }
    case ToolIndex::FontSize:
        FONTSIZE = std::int32_t(numeric(value));
        change(control, std::to_string(FONTSIZE));
        selectRow(control, fontSizeRow(FONTSIZE));
        break;
    case ToolIndex::FontScript: {
        auto found =
            isNumber(value)
                ? std::find_if(SCRIPTS->begin(), SCRIPTS->end(),
                               [n = listedCharset(int(numeric(value)))](const richtext::FontScriptRow& row) {
                                   return row.charSet == n;
                               })
                : std::find_if(SCRIPTS->begin(), SCRIPTS->end(), [&](const richtext::FontScriptRow& row) {
                      return equalsNoCase(row.scriptName, trimmed(value));
                  });
        if (found != SCRIPTS->end()) selectRow(control, int(found - SCRIPTS->begin()) + 1);
        break;
    }
    case ToolIndex::Bold:
    case ToolIndex::Italic:
    case ToolIndex::Underline:
        change(control, flag(truth(value)));
        break;
    case ToolIndex::FontColor:
    case ToolIndex::FontBkColor:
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
                setEnabled(CTLBUTTONCUT, CUTCOPYENABLED == 0);
                setEnabled(CTLBUTTONCOPY, CUTCOPYENABLED == 0);
                CUTCOPYENABLED = CUTCOPYENABLED ? 0 : 1;
            }
        }
        ShowPosition();
        if (SELECTION) SELECTION->Remember();
    }

    if ((flags & richtext::NotifyFlag::CharFormat) && CURRENTFONT) {
        namespace change_ = richtext::FormatChange;
        const std::uint32_t m = CURRENTFONT->Changes();
        if (m & change_::Face) {
            CURRENTFONT->GetFace(int(sizeof FONTNAME), FONTNAME);
            UpdateControl(ToolIndex::FontName, FONTNAME);
        }
        if (m & change_::Height) UpdateControl(ToolIndex::FontSize, std::to_string(CURRENTFONT->GetSize()));
        if (m & change_::CharSet)
            UpdateControl(ToolIndex::FontScript, std::to_string(CURRENTFONT->GetCharset()));
        if (m & change_::Weight) UpdateControl(ToolIndex::Bold, flag(CURRENTFONT->GetWeight() > 699));
        if (m & change_::Italic) UpdateControl(ToolIndex::Italic, flag(CURRENTFONT->GetItalic()));
        if (m & change_::Underline) UpdateControl(ToolIndex::Underline, flag(CURRENTFONT->GetUnderline()));
        if (m & change_::TextColor)
            UpdateControl(ToolIndex::FontColor, std::to_string(CURRENTFONT->GetColor()));
        if (m & change_::BackColor)
            UpdateControl(ToolIndex::FontBkColor, std::to_string(CURRENTFONT->GetBackColor()));
        CURRENTFONT->Remember();
    }

    const bool modified = IsModified() != 0;
    if (modified) m_changedSinceSaved = true;
    if (CTLSHOWDIRTY) setText(CTLSHOWDIRTY, modified ? "*" : "");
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
        RTF->Activate();
    } else if (control == CTLFONTBKCOLOR) {
        CURRENTFONT->SetBackColor(rowColour(selectedRow(CTLFONTBKCOLOR)));
        RTF->Activate();
    }
}

void RtfEditorClass::RefreshPaste() {
    if (!PROPS) return;
    const std::uint8_t can = PROPS->CanPaste(0) ? 1 : 0;
    if (can == PASTEENABLED) return;
    setEnabled(CTLBUTTONPASTE, PASTEENABLED == 0);
    PASTEENABLED = can;
}

void RtfEditorClass::RefreshUndoRedo() {
    if (!PROPS) return;
    const std::uint8_t canUndo = PROPS->CanUndo() ? 1 : 0;
    if (canUndo != UNDOENABLED) {
        setEnabled(CTLBUTTONUNDO, UNDOENABLED == 0);
        UNDOENABLED = canUndo;
    }
    const std::uint8_t canRedo = PROPS->CanRedo() ? 1 : 0;
    if (canRedo != REDOENABLED) {
        setEnabled(CTLBUTTONREDO, REDOENABLED == 0);
        REDOENABLED = canRedo;
    }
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
