// The editor object's life: construction, binding, Init's start values, the event entry points,
// the host's questions, Kill.
#include "platform/dialogs.h"
#include "tests/editor/editor_fixture.h"

#include "platform/controls.h"

using namespace editortest;
namespace Event = platform::Event;
using platform::PropId;

// A new editor has no bound control and an undo action of 255. Its title is kept padded to 50
// characters: "CW RFT Document" is 15, plus 35 spaces. The font and script lists exist but are
// empty, and the editor is its own notification sink.
TEST_F(EditorTest, ConstructionGivesTheStartValues) {
    EXPECT_EQ(editor.RTF, nullptr);
    EXPECT_EQ(editor.PROPS, nullptr);
    EXPECT_EQ(editor.UNDOACTION, 255);
    EXPECT_EQ(editor.documentTitle(), "CW RFT Document");
    EXPECT_EQ(std::string(editor.DOCUMENTTITLE, 50), "CW RFT Document" + std::string(35, ' '));
    EXPECT_TRUE(editor.FONTS && editor.FONTS->empty());
    EXPECT_TRUE(editor.SCRIPTS && editor.SCRIPTS->empty());
    EXPECT_EQ(editor.RTFNOTIFY, static_cast<richtext::IRichTextSink*>(&editor));
}

// Indexes 0 to 31 are offered, but only 1 to 29 are stored. Index 1 lands in CTLSHOWFILENAME
// (101), 19 in CTLALIGNMENTJUST (119) and 29 in CTLFONTBKCOLOR (129). Indexes 0 and 30 read back
// as 0.
TEST_F(EditorTest, SetControlStoresIndexes1To29AndIgnoresOthers) {
    for (int index = 0; index <= 31; ++index)
        editor.SetControl(index, 100 + index);
    for (int index = 1; index <= 29; ++index)
        EXPECT_EQ(editor.ControlAt(index), 100 + index) << index;
    EXPECT_EQ(editor.CTLSHOWFILENAME, 101);
    EXPECT_EQ(editor.CTLALIGNMENTJUST, 119);
    EXPECT_EQ(editor.CTLFONTBKCOLOR, 129);
    EXPECT_EQ(editor.ControlAt(0), 0);
    EXPECT_EQ(editor.ControlAt(30), 0);
}

// With control 0, Init records neither the control nor the file name, and makes no host call.
// TakeEvent, TakeAccepted and TakeCommand then all return 0 and touch nothing.
TEST_F(EditorTest, InitWithControlZeroBindsNothingAndEventsAreLeftAlone) {
    openToolbar(false);
    editor.Init(0, 0, "x.rtf");
    EXPECT_EQ(editor.RTF, nullptr);
    EXPECT_EQ(editor.CTLRTF, 0);
    EXPECT_STREQ(editor.FILENAME, "");
    EXPECT_TRUE(host.calls.empty());
    window.post(Event::Accepted, n("?RTFTOOLBOLD"));
    while (window.pendingEvents() && window.nextEvent())
        EXPECT_EQ(editor.TakeEvent(), 0);
    EXPECT_EQ(editor.TakeAccepted(), 0);
    EXPECT_EQ(editor.TakeCommand(11, ""), 0);
    EXPECT_FALSE(host.called("Cut"));
}

// Init copies the caret's format into the fields and the toolbar. Weight 800 sets BOLD, size 13
// falls back to the first size row, and Courier is font row 2.
TEST_F(EditorTest, InitBindsRegistersAndShowsTheDefaultFormat) {
    host.defaultFormat.now = {"Courier", 13, 0, 800, true, false, 0x0000FF, -1};
    host.selectionFormat.now = host.defaultFormat.now; // an empty document: the caret has the default
    openToolbar(false);
    // File-mode argument 0: no 256-byte string is bound, and RTFFROMFILE stays 0.
    editor.Init(n("?LOC:RTF"), 0, "/tmp/some/name.rtf");
    EXPECT_STREQ(editor.FILENAME, "/tmp/some/name.rtf");
    EXPECT_EQ(editor.CTLRTF, n("?LOC:RTF"));
    EXPECT_EQ(editor.RTF, static_cast<richtext::IRichTextControl*>(&host));
    EXPECT_EQ(editor.PROPS, static_cast<richtext::IRichTextEdit*>(&host));
    EXPECT_EQ(host.sink, static_cast<richtext::IRichTextSink*>(&editor));
    EXPECT_EQ(editor.RTFFROMFILE, 0);
    EXPECT_FALSE(host.called("BindCString 256"));
    for (const char* call : {"SetWrapMode 1", "SetBoxed 1", "SetFlat 1", "SetModified 0"})
        EXPECT_TRUE(host.called(call)) << call;
    // The control's place in the runtime's units goes to the edit object.
    EXPECT_TRUE(host.called("SetPosition 5,65,306,125"));

    EXPECT_STREQ(editor.FONTNAME, "Courier");
    EXPECT_EQ(editor.FONTSIZE, 13);
    EXPECT_EQ(editor.ITALIC, 1);
    EXPECT_EQ(editor.UNDERLINE, 0);
    EXPECT_EQ(editor.FONTWEIGHT, 800);
    // The box is ticked for 700 or more (and its field with it).
    EXPECT_EQ(prop("?RTFTOOLBOLD", PropId::Value).toInt(), 1);
    EXPECT_EQ(editor.BOLD, 1);
    EXPECT_EQ(prop("?RTFTOOLITALIC", PropId::Value).toInt(), 1);
    EXPECT_EQ(selected("?RTFTOOLFONTSIZE"), 1); // 13 points is not a row: the first row
    EXPECT_EQ(selected("?RTFTOOLFONTNAME"), 2);
    EXPECT_EQ(selected("?RTFTOOLFONTCOLOR"), 10);   // red
    EXPECT_EQ(selected("?RTFTOOLFONTBKCOLOR"), 17); // automatic
    EXPECT_EQ(selected("?RTFTOOLBULLETSTYLE"), 1);
    EXPECT_EQ(editor.BULLETSTYLE, 1);
    EXPECT_EQ(editor.ALIGNMENT, 1);
    // Courier has one character set; it is listed and chosen.
    EXPECT_EQ(prop("?RTFTOOLFONTSCRIPT", PropId::Items).toInt(), 1);
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 1);
    // The enable flags start cleared, the buttons as declared.
    EXPECT_EQ(editor.PASTEENABLED + editor.UNDOENABLED + editor.REDOENABLED + editor.CUTCOPYENABLED, 0);
    for (const char* use : {"?RTFTOOLCUT", "?RTFTOOLCOPY", "?RTFTOOLPASTE", "?RTFTOOLUNDO", "?RTFTOOLREDO"})
        EXPECT_TRUE(disabled(use)) << use;
}

// Each list gets its own icon, and the colour lists get one swatch per row, indexed from 1: row 14
// is ~FUSCHIA.BMP and row 16 is ~WHITE.BMP.
TEST_F(EditorTest, InitGivesTheListsTheirIconsAndTheFontsTheirTypeMarks) {
    openToolbar();
    EXPECT_EQ(prop("?RTFTOOLBULLETSTYLE", PropId::Icon).toText(), "~SBULLETS.ICO");
    EXPECT_EQ(prop("?RTFTOOLFONTCOLOR", PropId::Icon).toText(), "~color.ico");
    EXPECT_EQ(prop("?RTFTOOLFONTBKCOLOR", PropId::Icon).toText(), "~BColor.ico");
    platform::Control* colours = window.control(n("?RTFTOOLFONTBKCOLOR"));
    EXPECT_EQ(colours->getIndexedProperty(PropId::IconList, 1).toText(), "~BLACK.BMP");
    EXPECT_EQ(colours->getIndexedProperty(PropId::IconList, 14).toText(), "~FUSCHIA.BMP");
    EXPECT_EQ(colours->getIndexedProperty(PropId::IconList, 16).toText(), "~WHITE.BMP");
    EXPECT_EQ(prop("?RTFTOOLFONTCOLOR", PropId::LineHeight).toInt(), 10);
    EXPECT_EQ(prop("?RTFTOOLFONTNAME", PropId::LineHeight).toInt(), 10);
    platform::Control* fonts = window.control(n("?RTFTOOLFONTNAME"));
    EXPECT_EQ(fonts->getIndexedProperty(PropId::IconList, 3).toText(), "~TTFFONT.ICO");
    auto* list = dynamic_cast<platform::ListControlBase*>(fonts);
    ASSERT_EQ(list->rowCount(), 4);
    // TrueType 3, raster 2, OpenType with TrueType outlines 4, device 1.
    EXPECT_EQ(list->rowIcon(0), 3);
    EXPECT_EQ(list->rowIcon(1), 2);
    EXPECT_EQ(list->rowIcon(2), 4);
    EXPECT_EQ(list->rowIcon(3), 1);
    EXPECT_EQ(list->rowText(2), "DejaVu Sans");
}

// Engine version 512 disables the justify radio and hides the bullet-style list. BULLETSTYLE stays
// 1, so ticking bullets still sends numbering style 1.
TEST_F(EditorTest, AnOldEngineDisablesJustifyAndHidesTheNumberingStyles) {
    host.engineVersion = 512;
    openToolbar();
    EXPECT_TRUE(disabled("?RTFTOOLALIGNMENTJUST"));
    EXPECT_TRUE(prop("?RTFTOOLBULLETSTYLE", PropId::Hide).toBool());
    EXPECT_EQ(editor.BULLETSTYLE, 1);
    tick("?RTFTOOLBULLETS", true);
    EXPECT_TRUE(host.called("SetNumbering 1"));
}

// Kill detaches the sink, clears both interface pointers, empties the font and script lists and
// hides every toolbar control. The justify radio is the exception: it is only reported invisible.
TEST_F(EditorTest, KillUnbindsEmptiesTheQueuesAndHidesTheToolbar) {
    openToolbar();
    editor.Kill();
    EXPECT_TRUE(host.called("SetSink none"));
    EXPECT_EQ(host.sink, nullptr);
    EXPECT_EQ(editor.RTF, nullptr);
    EXPECT_EQ(editor.PROPS, nullptr);
    EXPECT_TRUE(editor.FONTS->empty());
    EXPECT_TRUE(editor.SCRIPTS->empty());
    for (const char* use : editor::kToolbarControls) {
        // The justify radio stays as it is: its group hides it.
        if (std::string(use) == "?RTFTOOLALIGNMENTJUST") continue;
        EXPECT_TRUE(window.property(n(use), PropId::Hide).toBool()) << use;
    }
    EXPECT_FALSE(window.property(n("?RTFTOOLALIGNMENTJUST"), PropId::Visible).toBool());
}

// ShowStatus(0) hides the four displays and leaves the document buttons alone. ShowToolbar(0)
// hides the buttons.
TEST_F(EditorTest, ShowToolbarAndShowStatusHideAndShowTheirControls) {
    openStatus(true);
    editor.ShowStatus(0);
    for (const char* use : {"?FILE", "?LINE", "?COL", "?DIRTY"})
        EXPECT_TRUE(prop(use, PropId::Hide).toBool()) << use;
    EXPECT_FALSE(prop("?NEW", PropId::Hide).toBool());
    editor.ShowToolbar(0);
    EXPECT_TRUE(prop("?NEW", PropId::Hide).toBool());
    editor.ShowStatus(1);
    editor.ShowToolbar(1);
    for (const char* use : {"?FILE", "?LINE", "?COL", "?DIRTY", "?NEW", "?SAVE"})
        EXPECT_FALSE(prop(use, PropId::Hide).toBool()) << use;
}

// TakeEvent returns 0 for an accepted control that is not bound to the editor, so the window
// handles it. It returns 5 after acting on a bound one.
TEST_F(EditorTest, AnAcceptedControlTheEditorDoesNotKnowIsLeftToTheWindow) {
    openToolbar();
    window.post(Event::Accepted, n("?SAVEBUTTON"));
    ASSERT_TRUE(window.nextEvent()); // the open event
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(editor.TakeEvent(), 0);
    window.post(Event::Accepted, n("?RTFTOOLCUT"));
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(editor.TakeEvent(), 5);
    EXPECT_TRUE(host.called("Cut"));
}

// While the rich-text control is hidden, both TakeEvent and TakeCommand return 0 and reach no host
// method.
TEST_F(EditorTest, AHiddenRichTextControlMakesTheEntryPointsIdle) {
    openToolbar();
    window.setProperty(n("?LOC:RTF"), PropId::Hide, 1);
    window.post(Event::Accepted, n("?RTFTOOLCOPY"));
    while (window.pendingEvents() && window.nextEvent())
        EXPECT_EQ(editor.TakeEvent(), 0);
    EXPECT_EQ(editor.TakeCommand(12, ""), 0);
    EXPECT_FALSE(host.called("Copy"));
}

// Each action runs once from its button and once from its command index 11 to 15. The command's
// text argument is ignored.
TEST_F(EditorTest, ClipboardAndUndoButtonsAndCommandsReachTheEditObject) {
    openToolbar();
    struct Row {
        const char* use;
        int index;
        const char* call;
    } rows[] = {{"?RTFTOOLCUT", 11, "Cut"},
                {"?RTFTOOLCOPY", 12, "Copy"},
                {"?RTFTOOLPASTE", 13, "Paste"},
                {"?RTFTOOLUNDO", 14, "Undo"},
                {"?RTFTOOLREDO", 15, "Redo"}};
    for (const Row& row : rows) {
        host.calls.clear();
        accept(row.use);
        EXPECT_EQ(host.count(row.call), 1) << row.use;
        EXPECT_EQ(editor.TakeCommand(std::uint8_t(row.index), "ignored"), 5);
        EXPECT_EQ(host.count(row.call), 2) << row.index;
    }
    host.calls.clear();
    // These indexes also return 5 but make no host call.
    for (int index : {18, 25, 29, 40})
        EXPECT_EQ(editor.TakeCommand(std::uint8_t(index), ""), 5);
    EXPECT_TRUE(host.calls.empty());
}

// BeforeUndo copies the host's undo type into UNDOACTION and always answers 1. FileLosesFocus and
// the unknown code 99 answer 1 as well.
TEST_F(EditorTest, QueriesOfTheHost) {
    openToolbar();
    host.undoType = 3;
    EXPECT_EQ(editor.Query(richtext::QueryCode::BeforeUndo), 1);
    EXPECT_EQ(editor.UNDOACTION, 3);
    host.undoType = 0;
    EXPECT_EQ(editor.Query(richtext::QueryCode::BeforeUndo), 1);
    EXPECT_EQ(editor.UNDOACTION, 0);
    EXPECT_EQ(editor.Query(richtext::QueryCode::FileLosesFocus), 1);
    EXPECT_EQ(editor.Query(99), 1);
    // Variable mode: the document goes back into the variable without a question.
    EXPECT_EQ(editor.Query(richtext::QueryCode::SaveBeforeReplace), 1);
    EXPECT_TRUE(platform::ScriptedUser::instance().requests().empty());
    // Rich text about to be written to a file as plain text, and a file another program changed:
    // the user answers; leaving the box (Escape) keeps the formatting and the other program's file.
    platform::ScriptedUser& user = platform::ScriptedUser::instance();
    struct Case {
        int code;
        int button;
        int answer;
    };
    const Case cases[] = {
        {richtext::QueryCode::SaveRichAsText, platform::Button::Yes, 1},
        {richtext::QueryCode::SaveRichAsText, platform::Button::No, 0},
        {richtext::QueryCode::SaveRichAsText, platform::Button::Escape, 0},
        {richtext::QueryCode::FileChangedOnDisk, platform::Button::Yes, 1},
        {richtext::QueryCode::FileChangedOnDisk, platform::Button::No, 0},
        {richtext::QueryCode::FileChangedOnDisk, platform::Button::Escape, 0},
    };
    for (const Case& c : cases) {
        user.answerMessage(c.button);
        EXPECT_EQ(editor.Query(c.code), c.answer) << c.code << " " << c.button;
    }
    // Each case asks exactly one question. The changed-on-disk question defaults to No, which
    // keeps the other program's file.
    ASSERT_EQ(user.requests().size(), 6u);
    EXPECT_EQ(user.requests()[0].text, editor::kPlainTextQuestion);
    EXPECT_EQ(user.requests()[3].caption, editor::kChangedOnDiskCaption);
    EXPECT_EQ(user.requests()[3].defaultButton, platform::Button::No);

    // The sink's context-menu hooks answer that the editor adds nothing.
    EXPECT_EQ(editor.GetText(), "");
    EXPECT_EQ(editor.MapText("Cu&t"), "");
    editor.Command(3);
}

// Text is copied only when the selection type includes bit 1. Type 2 leaves the buffer untouched.
TEST_F(EditorTest, SelectedTextIsCopiedOnlyForATextSelection) {
    openToolbar();
    host.selectedText = "chosen words";
    char buffer[8] = "-------";
    host.selectionType = 2; // an embedded object alone
    editor.GetSelectedText(sizeof buffer, buffer);
    EXPECT_STREQ(buffer, "-------");
    host.selectionType = 1 | 4;
    editor.GetSelectedText(sizeof buffer, buffer);
    // The 8-byte buffer holds 7 characters and a terminator, so "chosen words" becomes "chosen ".
    EXPECT_STREQ(buffer, "chosen ");
}

// Before any control is bound, IsModified answers 0.
TEST_F(EditorTest, ModifiedStateAndActivationPassThrough) {
    EXPECT_EQ(editor.IsModified(), 0);
    openToolbar();
    host.modified = true;
    EXPECT_EQ(editor.IsModified(), 1);
    editor.SetModified(0);
    EXPECT_FALSE(host.modified);
    editor.Activate();
    EXPECT_TRUE(host.called("Activate"));
}

// Unit 1 scales by 567/1000 and unit 2 by 1440/1000, while units 3 and 0 pass values through
// unchanged. For example, 1000 in unit 1 gives 567 twips, and FromTwips turns 567 back into 1000.
TEST_F(EditorTest, MeasurementsConvertThroughTwips) {
    struct Row {
        std::int32_t value;
        std::uint8_t unit;
        std::int32_t twips;
    } rows[] = {{1000, 1, 567}, {1000, 2, 1440}, {1440, 3, 1440}, {1440, 0, 1440}};
    for (const Row& row : rows) {
        EXPECT_EQ(editor.ToTwips(row.value, row.unit), row.twips) << int(row.unit);
        EXPECT_EQ(editor.FromTwips(row.twips, row.unit), row.value) << int(row.unit);
    }
}
