// The RTF editor component: binds one rich-text control of a window to a formatting toolbar, status
// displays and document commands. The window tells it its controls' numbers (SetControl), calls Init
// once the window is open, TakeEvent for every event and Kill when it closes; in between the object
// carries out every toolbar action through the host control and keeps the toolbar showing the format
// at the caret, driven by the host's notifications. The object is itself the host's sink: its first
// five virtual operations are IRichTextSink's.
#pragma once

#include "editor/toolbar_tables.h"
#include "richtext/rich_text_control.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Window;
}

namespace editor {

// Font families as the host lists them: `faceName` is the TYPEFACE, `type` the TECHNOLOGY bits, and
// `reserved` holds the ICON number FillFonts gives the row (0 none, 1 printer, 2 bitmap, 3 TrueType,
// 4 OpenType).
using FontQueue = richtext::FontFamilyQueue;
// Character sets of one face: SCRIPT name and CHARSET number.
using ScriptQueue = richtext::FontScriptQueue;

// Indexes of SetControl: which control field a window's control number goes to.
namespace ToolIndex {
inline constexpr int ShowFileName = 1;
inline constexpr int ShowLineNo = 2;
inline constexpr int ShowPosInLine = 3;
inline constexpr int ShowDirty = 4;
inline constexpr int ButtonNew = 5;
inline constexpr int ButtonOpen = 6;
inline constexpr int ButtonSave = 7;
inline constexpr int ButtonPrint = 8;
inline constexpr int ButtonFind = 9;
inline constexpr int ButtonFindAndReplace = 10;
inline constexpr int ButtonCut = 11;
inline constexpr int ButtonCopy = 12;
inline constexpr int ButtonPaste = 13;
inline constexpr int ButtonUndo = 14;
inline constexpr int ButtonRedo = 15;
inline constexpr int ButtonTabs = 16;
inline constexpr int ButtonPara = 17;
inline constexpr int Alignment = 18;
inline constexpr int AlignmentJust = 19;
inline constexpr int Bullets = 20;
inline constexpr int BulletStyle = 21;
inline constexpr int FontName = 22;
inline constexpr int FontSize = 23;
inline constexpr int FontScript = 24;
inline constexpr int Bold = 25;
inline constexpr int Italic = 26;
inline constexpr int Underline = 27;
inline constexpr int FontColor = 28;
inline constexpr int FontBkColor = 29;
inline constexpr int First = ShowFileName;
inline constexpr int Last = FontBkColor;
} // namespace ToolIndex

// What the event entry points answer: they acted on the event, or left it to the window.
inline constexpr std::uint8_t kActed = 5;
inline constexpr std::uint8_t kNotActed = 0;

// Texts the object shows and asks.
inline constexpr const char* kDefaultDocumentTitle = "CW RFT Document";
inline constexpr const char* kUnknownFileName = "<<< UNKNOWN >>>";
inline constexpr const char* kSaveQuestion = "Text is changed. Do you want to save it?";
inline constexpr const char* kSaveQuestionCaption = "Text is changed";
inline constexpr const char* kFileErrorCaption = "Error";
inline constexpr const char* kPlainTextQuestion =
    "Saving as plain text loses the formatting, pictures and objects.|Save as plain text?";
inline constexpr const char* kPlainTextCaption = "Save as plain text";
inline constexpr const char* kChangedOnDiskCaption = "File changed";

// The question before a file that another program changed is overwritten.
std::string changedOnDiskText(std::string_view fileName);

// The message when a document does not fit the variable it is kept in.
std::string tooLongText(std::size_t length, std::size_t room);

// What the status line shows of long work: the verb, how far (percent, or megabytes when the end is
// not known) and, when Escape stops it, that it does.
std::string progressText(std::string_view verb, std::int64_t done, std::int64_t total, bool cancellable);

class RtfEditorClass : public richtext::IRichTextSink {
public:
    RtfEditorClass();
    ~RtfEditorClass() override;
    RtfEditorClass(const RtfEditorClass&) = delete;
    RtfEditorClass& operator=(const RtfEditorClass&) = delete;

    // ---- slots 0 to 4: the sink the host calls --------------------------------------------------
    void Notify(std::uint32_t flags) override;
    int Query(int code) override;
    std::string GetText() override;
    void Command(int index) override;
    std::string MapText(const std::string& text) override;

    // ---- slots 5 to 33 ------------------------------------------------------------------------------
    // Binds to the rich-text control `control` of the current window (0: nothing happens). With
    // keepName 0 the file name becomes `fileName`.
    virtual void Init(int control, std::uint8_t keepName, std::string_view fileName);
    virtual void Kill();
    virtual std::uint8_t TakeAccepted();
    virtual std::uint8_t TakeCommand(std::uint8_t index, std::string_view text);
    virtual std::uint8_t TakeEvent();
    virtual void RefreshUndoRedo();
    virtual void RefreshPaste();
    virtual void ParagraphIndents();
    virtual void TabStops(std::uint8_t unit);
    virtual std::uint8_t OpenFind(std::string_view initialText);
    virtual std::uint8_t OpenFindAndReplace(std::string_view initialText);
    virtual std::uint8_t Print(std::string_view jobName, std::uint8_t quiet);
    virtual void Resize();
    virtual void FillFonts();
    virtual void ShowFileName();
    virtual void ShowPosition();
    virtual void ShowToolbar(std::uint8_t show);
    virtual void ShowStatus(std::uint8_t show);
    virtual void BindToolbar();
    virtual void UpdateControl(std::uint8_t index, std::string_view value);
    virtual void GetSelectedText(std::int32_t size, char* buffer);
    virtual void Activate();
    virtual std::uint8_t PrintDocument(std::string_view jobName, std::uint8_t device);
    virtual std::uint8_t IsModified();
    virtual void SetModified(std::uint8_t flag);
    // Hooks for a derived editor: extra context-menu items and their commands, replacement texts of
    // the standard items (empty: the host's own), the answer before rich text is saved as plain.
    virtual std::string ContextMenuText();
    virtual void ContextMenuCommand(std::int32_t index);
    virtual std::string TranslateText(const std::string& text);
    virtual std::int32_t ConfirmPlainText();

    // ---- not virtual --------------------------------------------------------------------------------
    // Stores a control number under a toolbar or status index (1 to 29; others are ignored).
    void SetControl(int index, int control);
    // The control number stored under an index, 0 when none.
    int ControlAt(int index) const;
    void RefreshScripts();
    void OpenDocument(const char* name);
    void SaveDocument(const char* name);
    // Save As: the host's Save dialog asks for the name even when the document has one.
    void SaveDocumentAs();
    std::int32_t ToTwips(std::int32_t value, std::uint8_t unit) const;
    std::int32_t FromTwips(std::int32_t value, std::uint8_t unit) const;
    // The window the object works on: the current window at Init, none while unbound.
    platform::Window* window() const { return m_window; }

    // ---- fields -----------------------------------------------------------------------------------
    richtext::IRichTextSink* RTFNOTIFY = this;
    std::uint8_t UNDOACTION = 255;
    std::shared_ptr<FontQueue> FONTS; // shared with the font list that shows it
    std::shared_ptr<ScriptQueue> SCRIPTS;
    richtext::IRichTextEdit* PROPS = nullptr;
    richtext::IRichTextControl* RTF = nullptr;
    richtext::ICharFormat* DEFAULTFONT = nullptr;
    richtext::ICharFormat* CURRENTFONT = nullptr;
    richtext::ISelection* SELECTION = nullptr;
    richtext::IScrollBar* HSCROLLER = nullptr;
    richtext::IScrollBar* VSCROLLER = nullptr;
    std::uint8_t ALIGNMENT = 0;
    std::uint8_t BOLD = 0;
    std::uint8_t ITALIC = 0;
    std::uint8_t UNDERLINE = 0;
    std::uint8_t BULLETS = 0;
    std::uint8_t BULLETSTYLE = 0;
    char FONTNAME[32] = {};
    std::int32_t FONTSIZE = 0;
    std::uint8_t FONTSCRIPT = 0;
    std::int32_t FONTCOLOR = 0;
    std::int32_t FONTSTYLE = 0;
    std::int32_t FONTWEIGHT = 0;
    std::int32_t FONTBKCOLOR = 0;
    std::uint8_t CUTCOPYENABLED = 0;
    std::uint8_t PASTEENABLED = 0;
    std::uint8_t UNDOENABLED = 0;
    std::uint8_t REDOENABLED = 0;
    char FILENAME[256] = {};
    char DOCUMENTTITLE[50]; // blank-padded
    std::uint8_t RTFFROMFILE = 0;
    std::int32_t CTLRTF = 0;
    std::int32_t CTLSHOWFILENAME = 0;
    std::int32_t CTLSHOWLINENO = 0;
    std::int32_t CTLSHOWPOSINLINE = 0;
    std::int32_t CTLSHOWDIRTY = 0;
    std::int32_t CTLBUTTONNEW = 0;
    std::int32_t CTLBUTTONOPEN = 0;
    std::int32_t CTLBUTTONSAVE = 0;
    std::int32_t CTLBUTTONPRINT = 0;
    std::int32_t CTLBUTTONFIND = 0;
    std::int32_t CTLBUTTONFINDANDREPLACE = 0;
    std::int32_t CTLBUTTONCUT = 0;
    std::int32_t CTLBUTTONCOPY = 0;
    std::int32_t CTLBUTTONPASTE = 0;
    std::int32_t CTLBUTTONUNDO = 0;
    std::int32_t CTLBUTTONREDO = 0;
    std::int32_t CTLBUTTONTABS = 0;
    std::int32_t CTLBUTTONPARA = 0;
    std::int32_t CTLALIGNMENT = 0;
    std::int32_t CTLALIGNMENTJUST = 0;
    std::int32_t CTLBULLETS = 0;
    std::int32_t CTLBULLETSTYLE = 0;
    std::int32_t CTLFONTNAME = 0;
    std::int32_t CTLFONTSIZE = 0;
    std::int32_t CTLFONTSCRIPT = 0;
    std::int32_t CTLBOLD = 0;
    std::int32_t CTLITALIC = 0;
    std::int32_t CTLUNDERLINE = 0;
    std::int32_t CTLFONTCOLOR = 0;
    std::int32_t CTLFONTBKCOLOR = 0;

    // The title as text (trailing blanks dropped) and set (cut to 50 bytes).
    std::string documentTitle() const;
    void setDocumentTitle(std::string_view title);

protected:
    // Runtime services on the bound window; each skips control 0.
    bool controlVisible(int control) const;
    void setText(int control, std::string_view text);
    void setHidden(int control, bool hidden);
    void setEnabled(int control, bool enabled);
    // Stores `value` in the control's variable and shows it, unless the variable already holds it.
    void change(int control, std::string_view value);
    // Chooses a list row (1-based) unless it is already the chosen one.
    void selectRow(int control, int row);
    int selectedRow(int control) const;
    // Chooses no row of a list, which then shows nothing: a value the text does not have one of.
    void showNoRow(int control);

private:
    std::int32_t& controlField(int index);
    void applyToolbarChoice(int control);
    void toolbarInit();
    // Shows the character format at the selection: the attributes of `changes` (FormatChange
    // bits), those in `mixed` as no value, since the selection has more than one.
    void showCharFormat(std::uint32_t changes, std::uint32_t mixed);
    // Shows every attribute of the format at the caret or of the selection.
    void showFormatAtCaret();
    // Enables or disables the button of a toolbar index, its tip saying why while it is disabled.
    void showButtonState(int index, bool enabled);
    // Takes the buttons' tips as the window declares them, and tells why the disabled ones are.
    void takeButtonTips();
    void restoreButtonTips();
    void newDocument(bool clearName);
    // Print by command: the printer-setup dialog first, the printer given back afterwards.
    void printWithDialog();
    // Before the document is replaced: false (and the user told why) when it cannot be kept safe,
    // so that nothing is replaced.
    bool settleBeforeReplace();
    // Asks whether changes not yet in a file are saved first (Yes saves, No drops them, Cancel and
    // Escape keep everything); false when the user stays or the save failed or was abandoned.
    bool askBeforeReplace();
    // Whether the document holds changes made since it was loaded, started or saved to a file.
    bool hasUnsavedChanges();
    // Variable mode: writes the document into the control's variable; false (and the user told,
    // when asked for) when it does not fit.
    bool commitToVariable(bool tellUser = true);
    // Tells the user that the document does not fit the control's variable, and how long it is.
    void reportTooLong();
    // Shows the control's variable again (after a load that read nothing), keeping the error state.
    void restoreFromVariable();
    // Shows the runtime's error message when a host file operation left error 97.
    bool reportFileError();
    // Query 6: whether the file another program changed since it was read or saved is overwritten.
    int confirmOverwriteChanged();
    // The file the document was last read from or written to, empty when none.
    std::string documentFileName();
    // The modified mark: "*" while the document holds changes not yet saved (in variable mode the
    // host's flag clears whenever the text leaves the focus, so it cannot say that alone).
    void showModifiedMark();
    // The status line for the document's file `fileName` ("" when it has none), position and mark.
    void showStatusLine(std::string_view fileName);
    // Runs `work` (a load or save through the host) with its progress in the status line once it
    // takes longer than half a second, the window painting meanwhile and the user's input held;
    // with `cancellable`, Escape stops it. True when the user stopped it.
    bool withProgress(std::string_view verb, bool cancellable, const std::function<void()>& work);
    // SaveDocument and SaveDocumentAs: the host's SaveFile with `format`, then the file name shown.
    void saveToFile(const char* name, std::uint32_t format);
    bool takeShortcut(int keyCode);
    void armShortcuts();

    platform::Window* m_window = nullptr;
    // The tips of the buttons of indexes 5 to 17 as the window declares them.
    std::array<std::string, ToolIndex::ButtonPara + 1> m_buttonTips;
    // The attributes the toolbar shows as mixed across the selection (FormatChange bits).
    std::uint32_t m_shownMixed = 0;
    // Changes since the last load, New or save to a file. In variable mode the host clears its
    // modified flag whenever it writes the variable (on every focus loss), so that flag alone
    // cannot tell whether New or Open would lose the user's work.
    bool m_changedSinceSaved = false;
};

} // namespace editor
