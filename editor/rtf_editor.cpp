// The editor object's life and its event entry points: construction, binding to the host control
// (Init) and unbinding (Kill), the per-event hook, the accepted-control and command dispatch, the
// host's questions and the sink's context-menu hooks.
#include "editor/rtf_editor.h"

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/fixed_text.h"
#include "platform/window.h"

#include <cstring>

namespace editor {

using platform::PropId;

namespace {

// The host control behind a rich-text control: its `Interface` property holds the address.
richtext::IRichTextControl* richTextInterface(const platform::Window& window, int control) {
    // The property's integer is reinterpreted as the host's interface pointer; a zero gives a null
    // pointer, which Init tests before using it.
    const std::int64_t address = window.property(control, PropId::Interface).toInt();
    return reinterpret_cast<richtext::IRichTextControl*>(static_cast<std::intptr_t>(address));
}

} // namespace

RtfEditorClass::RtfEditorClass()
    : FONTS(std::make_shared<FontQueue>()), SCRIPTS(std::make_shared<ScriptQueue>()) {
    setDocumentTitle(kDefaultDocumentTitle);
}

RtfEditorClass::~RtfEditorClass() {
    // Only Kill detaches the sink from the host control; the destructor just drops its references.
    FONTS.reset();
    SCRIPTS.reset();
    RTF = nullptr;
    PROPS = nullptr;
    DEFAULTFONT = CURRENTFONT = nullptr;
    SELECTION = nullptr;
    HSCROLLER = VSCROLLER = nullptr;
}

std::string RtfEditorClass::documentTitle() const {
    return std::string(platform::paddedValue(DOCUMENTTITLE, sizeof DOCUMENTTITLE));
}

void RtfEditorClass::setDocumentTitle(std::string_view title) {
    platform::assignPadded(DOCUMENTTITLE, sizeof DOCUMENTTITLE, title);
}

// ---- control numbers -------------------------------------------------------------------------------

std::int32_t& RtfEditorClass::controlField(int index) {
    // Entries follow ToolIndex order from First, so index First maps to CTLSHOWFILENAME and
    // First+1 to CTLSHOWLINENO. The assertion ties the entry count to ToolIndex::Last, so a new
    // tool needs its field added here in enum order. controlField itself does no range check.
    std::int32_t* fields[] = {
        &CTLSHOWFILENAME, &CTLSHOWLINENO, &CTLSHOWPOSINLINE, &CTLSHOWDIRTY,     &CTLBUTTONNEW,
        &CTLBUTTONOPEN,   &CTLBUTTONSAVE, &CTLBUTTONPRINT,   &CTLBUTTONFIND,    &CTLBUTTONFINDANDREPLACE,
        &CTLBUTTONCUT,    &CTLBUTTONCOPY, &CTLBUTTONPASTE,   &CTLBUTTONUNDO,    &CTLBUTTONREDO,
        &CTLBUTTONTABS,   &CTLBUTTONPARA, &CTLALIGNMENT,     &CTLALIGNMENTJUST, &CTLBULLETS,
        &CTLBULLETSTYLE,  &CTLFONTNAME,   &CTLFONTSIZE,      &CTLFONTSCRIPT,    &CTLBOLD,
        &CTLITALIC,       &CTLUNDERLINE,  &CTLFONTCOLOR,     &CTLFONTBKCOLOR,
    };
    static_assert(sizeof fields / sizeof fields[0] == ToolIndex::Last);
    return *fields[index - ToolIndex::First];
}

void RtfEditorClass::SetControl(int index, int control) {
    // Out-of-range indexes are ignored rather than reaching controlField.
    if (index < ToolIndex::First || index > ToolIndex::Last) return;
    controlField(index) = control;
}

int RtfEditorClass::ControlAt(int index) const {
    // 0 for an out-of-range index, the same value the helpers below treat as no control.
    if (index < ToolIndex::First || index > ToolIndex::Last) return 0;
    return const_cast<RtfEditorClass*>(this)->controlField(index);
}

// ---- runtime services ------------------------------------------------------------------------------

bool RtfEditorClass::controlVisible(int control) const {
    // False before Init or after Kill, when there is no window, and for control 0; the event entry
    // points use it to act only while the editor control is visible.
    return control && m_window && m_window->property(control, PropId::Visible).toBool();
}

void RtfEditorClass::setText(int control, std::string_view text) {
    // These helpers do nothing without a window or for control 0, so tools the host never assigned
    // are passed over.
    if (control && m_window) m_window->setProperty(control, PropId::Text, text);
}

void RtfEditorClass::setHidden(int control, bool hidden) {
    if (control && m_window) m_window->setProperty(control, PropId::Hide, hidden);
}

void RtfEditorClass::setEnabled(int control, bool enabled) {
    if (!control || !m_window) return;
    if (enabled)
        m_window->enable(control);
    else
        m_window->disable(control);
}

void RtfEditorClass::change(int control, std::string_view value) {
    if (!control || !m_window) return;
    platform::Control* c = m_window->control(control);
    if (!c) return;
    // The toolbar is refreshed at every notification: leave a control alone when it already shows
    // the value, so that a keystroke touches only what really changed.
    switch (c->kind()) {
    case platform::ControlKind::Option:
        // An option control is left alone when its bound variable already holds the value.
        if (c->variable().isBound() && c->variable().text() == value) return;
        break;
    case platform::ControlKind::Check:
    case platform::ControlKind::DropList:
        // Check boxes and drop lists are left alone only when both the bound variable and the
        // shown Value match; Bold bound to "1" but showing "0" is still changed.
        if (c->variable().isBound() && c->variable().text() == value &&
            c->getProperty(PropId::Value).toText() == value)
            return;
        break;
    default:
        break;
    }
    m_window->change(control, value);
}

int RtfEditorClass::selectedRow(int control) const {
    return control && m_window ? m_window->property(control, PropId::Selected).toInt32() : 0;
}

void RtfEditorClass::selectRow(int control, int row) {
    // The property is written only when another row is selected.
    if (!control || !m_window || selectedRow(control) == row) return;
    m_window->setProperty(control, PropId::Selected, row);
}

// ---- Init and Kill ---------------------------------------------------------------------------------

void RtfEditorClass::Init(int control, std::uint8_t keepName, std::string_view fileName) {
    // The object is left untouched if the control is 0, no window is current, the window lacks the
    // control or the host offers no edit interface; m_window is set only after all of these pass.
    if (control == 0) return;
    platform::Window* window = platform::Window::current();
    if (!window || !window->control(control)) return;
    richtext::IRichTextControl* rtf = richTextInterface(*window, control);
    if (!rtf || !rtf->GetEdit()) return;
    m_window = window;

    // keepName 0 takes fileName; any other value keeps FILENAME as it is.
    if (keepName == 0) platform::assignCString(FILENAME, sizeof FILENAME, fileName);
    CTLRTF = control;
    // These come after m_window is set, since setHidden does nothing without a window.
    ShowStatus(1);
    ShowToolbar(1);

    RTF = rtf;
    PROPS = RTF->GetEdit();
    RTFFROMFILE = RTF->GetFileMode() ? 1 : 0;
    // The file-name display stays in variable mode too: a document opened from or saved to a file
    // is that file's, and the user is told which.
    if (RTFFROMFILE) RTF->BindCString(int(sizeof FILENAME), FILENAME);
    if (CTLSHOWDIRTY) setText(CTLSHOWDIRTY, "");

    DEFAULTFONT = PROPS->GetCharFormat(true);
    CURRENTFONT = PROPS->GetCharFormat(false);
    BindToolbar();

    ALIGNMENT = BOLD = ITALIC = UNDERLINE = BULLETS = 0;
    // Without a default format the font fields keep whatever they held before.
    if (DEFAULTFONT) {
        DEFAULTFONT->GetFace(int(sizeof FONTNAME), FONTNAME);
        FONTSIZE = DEFAULTFONT->GetSize();
        FONTSCRIPT = std::uint8_t(DEFAULTFONT->GetCharset());
        FONTCOLOR = DEFAULTFONT->GetColor();
        FONTSTYLE = DEFAULTFONT->GetStyle();
        FONTWEIGHT = DEFAULTFONT->GetWeight();
        FONTBKCOLOR = DEFAULTFONT->GetBackColor();
    }
    FillFonts();
    // Cleared first so that, after FillFonts, the script list holds only the scripts of the face
    // just read into FONTNAME.
    SCRIPTS->clear();
    RTF->EnumFontScripts(SCRIPTS.get(), FONTNAME);

    // The style word then replaces the separate weight: its low 11 bits become FONTWEIGHT, and
    // bits 0x1000 and 0x2000 give ITALIC and UNDERLINE. Example: FONTSTYLE 0x1000 | 700 gives
    // ITALIC 1, UNDERLINE 0, FONTWEIGHT 700 and BOLD 1.
    ITALIC = (FONTSTYLE & 0x1000) ? 1 : 0;
    UNDERLINE = (FONTSTYLE & 0x2000) ? 1 : 0;
    FONTWEIGHT = FONTSTYLE & 0x7FF;
    BOLD = FONTWEIGHT == 700 ? 1 : 0;

    Resize();
    // From here on the host reports its events to RTFNOTIFY.
    RTF->SetSink(RTFNOTIFY);
    toolbarInit();
    CUTCOPYENABLED = PASTEENABLED = UNDOENABLED = REDOENABLED = 0;
    m_shownMixed = 0;
    takeButtonTips();
    VSCROLLER = PROPS->GetScrollBar(true);
    HSCROLLER = PROPS->GetScrollBar(false);
    PROPS->SetWrapMode(richtext::kWrapToWindow);
    PROPS->SetBoxed(true);
    PROPS->SetFlat(true);
    PROPS->SetModified(false);
    if (RTFFROMFILE) {
        ShowFileName();
    } else {
        // The object keeps the name it was given; the display shows the document's own file.
        showStatusLine(documentFileName());
    }

    // The toolbar is seeded from the values just read, with bullets and bullet style off and -1
    // for the background colour.
    UpdateControl(ToolIndex::Bullets, "0");
    UpdateControl(ToolIndex::BulletStyle, "0");
    UpdateControl(ToolIndex::Alignment, std::to_string(PROPS->GetAlignment()));
    UpdateControl(ToolIndex::FontName, FONTNAME);
    UpdateControl(ToolIndex::FontSize, std::to_string(FONTSIZE));
    UpdateControl(ToolIndex::FontScript, std::to_string(FONTSCRIPT));
    UpdateControl(ToolIndex::Bold, FONTWEIGHT >= 700 ? "1" : "0");
    UpdateControl(ToolIndex::Italic, ITALIC ? "1" : "0");
    UpdateControl(ToolIndex::Underline, UNDERLINE ? "1" : "0");
    UpdateControl(ToolIndex::FontColor, std::to_string(FONTCOLOR));
    UpdateControl(ToolIndex::FontBkColor, "-1");
    // The control may have come with a document in formats of its own: from the start the toolbar
    // shows the format at the caret, as it does from then on.
    showFormatAtCaret();
    armShortcuts();
}

void RtfEditorClass::Kill() {
    if (FONTS) FONTS->clear();
    if (SCRIPTS) SCRIPTS->clear();
    if (RTF) {
        // The sink is detached before RTF is dropped.
        RTF->SetSink(nullptr);
        RTF = nullptr;
        PROPS = nullptr;
    }
    DEFAULTFONT = CURRENTFONT = nullptr;
    SELECTION = nullptr;
    HSCROLLER = VSCROLLER = nullptr;
    restoreButtonTips();
    // Hidden before m_window is cleared, because setHidden needs the window.
    ShowStatus(0);
    ShowToolbar(0);
    m_window = nullptr;
}

// ---- showing and hiding ----------------------------------------------------------------------------

void RtfEditorClass::ShowToolbar(std::uint8_t show) {
    // AlignmentJust is skipped, so its visibility stays as the host set it.
    for (int index = ToolIndex::ButtonNew; index <= ToolIndex::FontBkColor; ++index)
        if (index != ToolIndex::AlignmentJust) setHidden(controlField(index), show == 0);
}

void RtfEditorClass::ShowStatus(std::uint8_t show) {
    for (int index = ToolIndex::ShowFileName; index <= ToolIndex::ShowDirty; ++index)
        setHidden(controlField(index), show == 0);
}

void RtfEditorClass::Resize() {
    // Places the editor over the host control's own position and size; nothing happens before
    // Init.
    if (!CTLRTF || !m_window || !PROPS) return;
    PROPS->SetPosition(m_window->property(CTLRTF, PropId::XPos).toInt32(),
                       m_window->property(CTLRTF, PropId::YPos).toInt32(),
                       m_window->property(CTLRTF, PropId::Width).toInt32(),
                       m_window->property(CTLRTF, PropId::Height).toInt32());
}

// ---- events ----------------------------------------------------------------------------------------

std::uint8_t RtfEditorClass::TakeEvent() {
    if (!RTF || !controlVisible(CTLRTF)) return kNotActed;
    // The paste and undo/redo state is refreshed on every event, whatever its kind, before
    // dispatch.
    RefreshPaste();
    RefreshUndoRedo();
    switch (m_window->event()) {
    case platform::Event::Accepted:
        return TakeAccepted();
    case platform::Event::AlertKey:
        return takeShortcut(m_window->keyCode()) ? kActed : kNotActed;
    default:
        return kNotActed;
    }
}

std::uint8_t RtfEditorClass::TakeAccepted() {
    if (!RTF || !controlVisible(CTLRTF)) return kNotActed;
    const int control = m_window->accepted();
    // An accept with no control counts as handled.
    if (control == 0) return kActed;

    if (control == CTLBUTTONNEW) {
        // The button passes true to newDocument, while TakeCommand passes false.
        newDocument(true);
    } else if (control == CTLBUTTONOPEN) {
        OpenDocument(nullptr);
    } else if (control == CTLBUTTONSAVE) {
        SaveDocument(nullptr);
    } else if (control == CTLBUTTONFIND) {
        OpenFind("");
        RTF->Activate();
    } else if (control == CTLBUTTONFINDANDREPLACE) {
        OpenFindAndReplace("");
        RTF->Activate();
    } else if (control == CTLBUTTONPRINT) {
        // The whole fixed-size title buffer is passed, padding included.
        Print(std::string_view(DOCUMENTTITLE, sizeof DOCUMENTTITLE), 0);
    } else if (control == CTLBUTTONCUT) {
        PROPS->Cut();
        RTF->Activate();
    } else if (control == CTLBUTTONCOPY) {
        PROPS->Copy();
        RTF->Activate();
    } else if (control == CTLBUTTONPASTE) {
        PROPS->Paste();
        RTF->Activate();
    } else if (control == CTLBUTTONUNDO) {
        PROPS->Undo();
        RTF->Activate();
    } else if (control == CTLBUTTONREDO) {
        PROPS->Redo();
        RTF->Activate();
    } else if (control == CTLBUTTONTABS) {
        TabStops(std::uint8_t(PROPS->GetUnit()));
        RTF->Activate();
    } else if (control == CTLBUTTONPARA) {
        ParagraphIndents();
        RTF->Activate();
    } else if (control == CTLALIGNMENT || control == CTLBULLETS || control == CTLBULLETSTYLE ||
               control == CTLFONTNAME || control == CTLFONTSIZE || control == CTLFONTSCRIPT ||
               control == CTLBOLD || control == CTLITALIC || control == CTLUNDERLINE ||
               control == CTLFONTCOLOR || control == CTLFONTBKCOLOR) {
        // The keys go on into the text in the format just chosen, not into the list or box.
        applyToolbarChoice(control);
        RTF->Activate();
    } else {
        // Any other control is left to the caller.
        return kNotActed;
    }
    return kActed;
}

// Unlike TakeAccepted, this returns kActed for any index once the editor is visible, including
// indexes with no case. Print goes through printWithDialog, and Cut, Copy, Paste, Undo and Redo
// leave the focus where it is.
std::uint8_t RtfEditorClass::TakeCommand(std::uint8_t index, std::string_view) {
    if (!RTF || !controlVisible(CTLRTF)) return kNotActed;
    switch (index) {
    case ToolIndex::ButtonNew:
        newDocument(false);
        break;
    case ToolIndex::ButtonOpen:
        OpenDocument(nullptr);
        break;
    case ToolIndex::ButtonSave:
        SaveDocument(nullptr);
        break;
    case ToolIndex::ButtonPrint:
        printWithDialog();
        break;
    case ToolIndex::ButtonFind:
        OpenFind("");
        RTF->Activate();
        break;
    case ToolIndex::ButtonFindAndReplace:
        OpenFindAndReplace("");
        RTF->Activate();
        break;
    case ToolIndex::ButtonCut:
        PROPS->Cut();
        break;
    case ToolIndex::ButtonCopy:
        PROPS->Copy();
        break;
    case ToolIndex::ButtonPaste:
        PROPS->Paste();
        break;
    case ToolIndex::ButtonUndo:
        PROPS->Undo();
        break;
    case ToolIndex::ButtonRedo:
        PROPS->Redo();
        break;
    case ToolIndex::ButtonTabs:
        TabStops(std::uint8_t(PROPS->GetUnit()));
        RTF->Activate();
        break;
    case ToolIndex::ButtonPara:
        ParagraphIndents();
        RTF->Activate();
        break;
    default:
        break;
    }
    return kActed;
}

// ---- the host's questions and the sink's hooks -------------------------------------------------------

int RtfEditorClass::Query(int code) {
    switch (code) {
    case richtext::QueryCode::SaveBeforeReplace:
        // A document in variable mode is replaced without asking; for a file, only a No answer
        // returns 0.
        if (!RTFFROMFILE) return 1;
        return platform::message(kSaveQuestion, kSaveQuestionCaption, platform::MessageIcon::Asterisk,
                                 platform::Button::Yes | platform::Button::No,
                                 platform::Button::Yes) == platform::Button::No
                   ? 0
                   : 1;
    case richtext::QueryCode::SaveRichAsText:
        return ConfirmPlainText();
    case richtext::QueryCode::FileChangedOnDisk:
        return confirmOverwriteChanged();
    case richtext::QueryCode::OpenDropped: {
        // Opened as Open opens a file: the same question, progress and Escape, status line.
        const std::string name = RTF ? RTF->DroppedFileName() : std::string();
        // 0 when no file name came with the drop, 2 once it has been opened.
        if (name.empty()) return 0;
        OpenDocument(name.c_str());
        return 2;
    }
    case richtext::QueryCode::Loaded:
        // A fresh load starts with no changes since the last save.
        m_changedSinceSaved = false;
        ShowFileName();
        // The toolbar would go on showing the previous document's format until the caret moved.
        showFormatAtCaret();
        return 1;
    case richtext::QueryCode::BeforeUndo:
        // On this query the pending undo type is stored in UNDOACTION.
        if (PROPS) UNDOACTION = std::uint8_t(PROPS->UndoType());
        return 1;
    default:
        return 1;
    }
}

// The host's text, command and mapping hooks forward to ContextMenuText, ContextMenuCommand and
// TranslateText, which here return empty strings and do nothing.
std::string RtfEditorClass::GetText() {
    return ContextMenuText();
}

void RtfEditorClass::Command(int index) {
    ContextMenuCommand(index);
}

std::string RtfEditorClass::MapText(const std::string& text) {
    return TranslateText(text);
}

std::string RtfEditorClass::ContextMenuText() {
    return {};
}

void RtfEditorClass::ContextMenuCommand(std::int32_t) {}

std::string RtfEditorClass::TranslateText(const std::string&) {
    return {};
}

std::int32_t RtfEditorClass::ConfirmPlainText() {
    // Asked only when a file is about to be written as plain text; the user's answer stands, and
    // leaving the box keeps the formatting.
    return platform::message(kPlainTextQuestion, kPlainTextCaption, platform::MessageIcon::Exclamation,
                             platform::Button::Yes | platform::Button::No, platform::Button::Yes,
                             platform::Button::No) == platform::Button::Yes
               ? 1
               : 0;
}

// ---- small pass-throughs ---------------------------------------------------------------------------

void RtfEditorClass::GetSelectedText(std::int32_t size, char* buffer) {
    if (!RTF || !PROPS) return;
    richtext::ISelection* selection = PROPS->GetSelection();
    constexpr int kSelText = 1, kSelMultiChar = 4;
    // Text is copied only when the selection type has bit 1 or 4 set; otherwise the buffer is left
    // untouched.
    if (selection && (selection->Type() & (kSelText | kSelMultiChar)))
        selection->GetSelectedText(size, buffer);
}

void RtfEditorClass::Activate() {
    if (RTF) RTF->Activate();
}

std::uint8_t RtfEditorClass::IsModified() {
    // 0 whenever the editor is not bound to a host control.
    return RTF && PROPS && PROPS->IsModified() ? 1 : 0;
}

void RtfEditorClass::SetModified(std::uint8_t flag) {
    // Any nonzero flag marks the document modified.
    if (RTF && PROPS) PROPS->SetModified(flag != 0);
}

// ParagraphIndents converts a value between units by running it through ToTwips, then FromTwips.
std::int32_t RtfEditorClass::ToTwips(std::int32_t value, std::uint8_t unit) const {
    return richtext::unitToTwips(value, unit);
}

std::int32_t RtfEditorClass::FromTwips(std::int32_t value, std::uint8_t unit) const {
    return richtext::twipsToUnit(value, unit);
}

} // namespace editor
