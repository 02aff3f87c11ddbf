// The formatting toolbar: the rows that show a value, the refresh from the host's notifications
// (only what changed), a choice applied to the selection, and the enable flags.
#include "editor/toolbar_tables.h"
#include "tests/editor/editor_fixture.h"

#include <QApplication>
#include <map>

using namespace editortest;
using platform::PropId;

TEST(ToolbarTables, ColourRows) {
    struct Row {
        std::int32_t colour;
        int row;
    } rows[] = {{0x000000, 1}, {0x000080, 2}, {0x0000FF, 10}, {0xFFFFFF, 16},      {0xFF00FF, 14},
                {-1, 17},      {0x123456, 1}, {0x808080, 8},  {int(0x80000008), 1}};
    for (const Row& r : rows)
        EXPECT_EQ(editor::colourRow(r.colour), r.row) << std::hex << r.colour;
    EXPECT_EQ(editor::rowColour(1), 0);
    EXPECT_EQ(editor::rowColour(10), 0x0000FF);
    EXPECT_EQ(editor::rowColour(17), -1);
    EXPECT_EQ(editor::rowColour(0), -1);
}

TEST(ToolbarTables, FontSizeRowsAndTypeIcons) {
    EXPECT_EQ(editor::fontSizeRow(8), 1);
    EXPECT_EQ(editor::fontSizeRow(14), 6);
    EXPECT_EQ(editor::fontSizeRow(72), 16);
    EXPECT_EQ(editor::fontSizeRow(13), 1);
    EXPECT_EQ(editor::fontTypeIcon(0x02 | 0x04, 0), 1);
    EXPECT_EQ(editor::fontTypeIcon(0x01, 0), 2);
    EXPECT_EQ(editor::fontTypeIcon(0x04, 0), 3);
    EXPECT_EQ(editor::fontTypeIcon(0x04 | 0x10, 0), 4);
    EXPECT_EQ(editor::fontTypeIcon(0x20, 0), 0); // PostScript outlines alone: no icon
    EXPECT_EQ(editor::fontTypeIcon(0x40, 3), 3);
}

TEST_F(EditorTest, UpdateControlShowsEachKindOfValue) {
    openToolbar();
    editor.UpdateControl(23, "13");
    EXPECT_EQ(editor.FONTSIZE, 13);
    EXPECT_EQ(selected("?RTFTOOLFONTSIZE"), 1);
    editor.UpdateControl(23, "36");
    EXPECT_EQ(selected("?RTFTOOLFONTSIZE"), 14);
    EXPECT_EQ(editor.FONTSIZE, 36);

    struct Truth {
        const char* value;
        int shown;
    } truths[] = {{"1", 1}, {"0", 0}, {"FALSE", 0}, {"false  ", 0}, {"", 0}, {"  ", 0}, {"yes", 1}, {"2", 1}};
    for (const Truth& t : truths) {
        editor.UpdateControl(26, t.value);
        EXPECT_EQ(prop("?RTFTOOLITALIC", PropId::Value).toInt(), t.shown) << '"' << t.value << '"';
        EXPECT_EQ(editor.ITALIC, t.shown) << '"' << t.value << '"';
    }

    editor.UpdateControl(28, std::to_string(0x123456));
    EXPECT_EQ(selected("?RTFTOOLFONTCOLOR"), 1);
    editor.UpdateControl(29, std::to_string(0x00FFFF));
    EXPECT_EQ(selected("?RTFTOOLFONTBKCOLOR"), 12);

    editor.UpdateControl(18, "3");
    EXPECT_EQ(editor.ALIGNMENT, 3);
    EXPECT_TRUE(prop("?RTFTOOLALIGNMENTCENTER", PropId::Value).toText() == "3");

    // The numbering style: a nonzero value chooses its row, zero keeps a chosen row.
    editor.UpdateControl(21, "4");
    EXPECT_EQ(editor.BULLETSTYLE, 4);
    EXPECT_EQ(selected("?RTFTOOLBULLETSTYLE"), 4);
    editor.UpdateControl(21, "0");
    EXPECT_EQ(selected("?RTFTOOLBULLETSTYLE"), 4);
    editor.UpdateControl(20, "5");
    EXPECT_EQ(editor.BULLETS, 1);
    EXPECT_EQ(prop("?RTFTOOLBULLETS", PropId::Value).toInt(), 1);

    // Character sets by number or by name; the field itself stays.
    editor.UpdateControl(22, "Arial");
    EXPECT_EQ(selected("?RTFTOOLFONTNAME"), 1);
    editor.FONTSCRIPT = 0;
    editor.UpdateControl(24, "204");
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 3);
    EXPECT_EQ(editor.FONTSCRIPT, 0);
    editor.UpdateControl(24, "Greek");
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 2);
    // A font's "default" character set is the system's, Western: not the next row by number.
    editor.UpdateControl(24, "1");
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 1);
    editor.FONTSCRIPT = 1;
    editor.UpdateControl(22, "Arial");
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 1);

    // Indexes without a control, or out of range, do nothing.
    editor.UpdateControl(2, "x");
    editor.UpdateControl(40, "x");
}

TEST_F(EditorTest, ANotificationRefreshesOnlyWhatTheFormatReportsChanged) {
    openToolbar();
    host.selectionFormat.Remember();
    host.selectionFormat.now.weight = 700;
    host.selectionFormat.now.color = 0x008000;
    // A face change the format does not report is not shown.
    host.selectionFormat.remembered.face = host.selectionFormat.now.face = "DejaVu Sans";
    editor.Notify(richtext::NotifyFlag::CharFormat);
    EXPECT_EQ(prop("?RTFTOOLBOLD", PropId::Value).toInt(), 1);
    EXPECT_EQ(selected("?RTFTOOLFONTCOLOR"), 3);
    EXPECT_EQ(selected("?RTFTOOLFONTNAME"), 1);
    EXPECT_EQ(host.selectionFormat.Changes(), 0u); // remembered what it showed

    // Notify(0) refreshes no character-format control.
    host.selectionFormat.now.weight = 400;
    editor.Notify(richtext::NotifyFlag::ModifiedSet);
    EXPECT_EQ(prop("?RTFTOOLBOLD", PropId::Value).toInt(), 1);
    editor.Notify(richtext::NotifyFlag::CharFormat);
    EXPECT_EQ(prop("?RTFTOOLBOLD", PropId::Value).toInt(), 0);
}

TEST_F(EditorTest, AFaceWithoutTheCurrentCharacterSetTakesTheSelectionsSet) {
    openToolbar();
    editor.FONTSCRIPT = 161; // Greek, which Courier lacks
    host.selectionFormat.now.charset = 0;
    host.selectionFormat.Remember();
    host.selectionFormat.now.face = "Courier";
    editor.Notify(richtext::NotifyFlag::CharFormat);
    EXPECT_STREQ(editor.FONTNAME, "Courier");
    EXPECT_EQ(selected("?RTFTOOLFONTNAME"), 2);
    EXPECT_EQ(editor.FONTSCRIPT, 0);
    EXPECT_EQ(prop("?RTFTOOLFONTSCRIPT", PropId::Items).toInt(), 1);
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 1);
    EXPECT_TRUE(host.called("EnumFontScripts Courier"));
}

TEST_F(EditorTest, NotificationsFollowParagraphsAndTheSelection) {
    openToolbar();
    host.numbering = 3;
    host.alignment = 2;
    editor.Notify(richtext::NotifyFlag::ParaFormat);
    EXPECT_EQ(prop("?RTFTOOLBULLETS", PropId::Value).toInt(), 1);
    EXPECT_EQ(selected("?RTFTOOLBULLETSTYLE"), 3);
    EXPECT_EQ(editor.ALIGNMENT, 2);
    EXPECT_FALSE(host.called("Selection.Remember"));

    // Cut and Copy follow the selection, and are switched only when it changes.
    host.selectionType = 1;
    editor.Notify(richtext::NotifyFlag::Selection);
    EXPECT_FALSE(disabled("?RTFTOOLCUT"));
    EXPECT_FALSE(disabled("?RTFTOOLCOPY"));
    EXPECT_EQ(editor.CUTCOPYENABLED, 1);
    EXPECT_TRUE(host.called("Selection.Remember"));
    window.disable(n("?RTFTOOLCUT")); // someone else's doing: left alone while the state holds
    editor.Notify(richtext::NotifyFlag::Selection);
    EXPECT_TRUE(disabled("?RTFTOOLCUT"));
    host.selectionType = 0;
    editor.Notify(richtext::NotifyFlag::Selection);
    EXPECT_TRUE(disabled("?RTFTOOLCOPY"));
    EXPECT_EQ(editor.CUTCOPYENABLED, 0);
}

TEST_F(EditorTest, PasteUndoAndRedoAreSwitchedOnlyWhenTheHostsAnswerChanges) {
    openToolbar();
    host.canPaste = true;
    host.canUndo = true;
    deliver(platform::Event::Timer);
    EXPECT_FALSE(disabled("?RTFTOOLPASTE"));
    EXPECT_FALSE(disabled("?RTFTOOLUNDO"));
    EXPECT_TRUE(disabled("?RTFTOOLREDO"));
    EXPECT_EQ(editor.PASTEENABLED, 1);
    window.disable(n("?RTFTOOLPASTE"));
    editor.RefreshPaste();
    EXPECT_TRUE(disabled("?RTFTOOLPASTE")); // unchanged answer: untouched
    host.canUndo = false;
    host.canRedo = true;
    editor.Notify(0);
    EXPECT_TRUE(disabled("?RTFTOOLUNDO"));
    EXPECT_FALSE(disabled("?RTFTOOLREDO"));
    // The flag flips even when no button is bound to it.
    editor.SetControl(13, 0);
    host.canPaste = false;
    editor.RefreshPaste();
    EXPECT_EQ(editor.PASTEENABLED, 0);
}

TEST_F(EditorTest, ToolbarChoicesGoToTheSelection) {
    openToolbar();
    struct Row {
        const char* use;
        int row;
        const char* call;
    } rows[] = {{"?RTFTOOLFONTSIZE", 6, "SetSize 14"},
                {"?RTFTOOLFONTCOLOR", 10, "SetColor 255"},
                {"?RTFTOOLFONTCOLOR", 1, "SetColor 0"},
                {"?RTFTOOLFONTCOLOR", 17, "SetColor -1"},
                {"?RTFTOOLFONTBKCOLOR", 12, "SetBackColor 65535"},
                {"?RTFTOOLFONTNAME", 3, "SetFace DejaVu Sans"},
                {"?RTFTOOLFONTSCRIPT", 2, "SetCharset 204"}};
    for (const Row& r : rows) {
        host.calls.clear();
        choose(r.use, r.row);
        EXPECT_TRUE(host.called(r.call)) << r.use << " row " << r.row;
    }
    // The colour lists give the focus back to the text.
    host.calls.clear();
    choose("?RTFTOOLFONTCOLOR", 2);
    EXPECT_TRUE(host.called("Activate"));
    // The host answered each choice with a notification: the toolbar shows the new format.
    EXPECT_EQ(selected("?RTFTOOLFONTSIZE"), 6);
    EXPECT_EQ(selected("?RTFTOOLFONTCOLOR"), 2);
}

TEST_F(EditorTest, StyleBoxesWriteWeightsAndFlags) {
    openToolbar();
    tick("?RTFTOOLBOLD", true);
    EXPECT_TRUE(host.called("SetWeight 700"));
    tick("?RTFTOOLBOLD", false);
    EXPECT_TRUE(host.called("SetWeight 400"));
    tick("?RTFTOOLITALIC", true);
    EXPECT_TRUE(host.called("SetItalic 1"));
    tick("?RTFTOOLUNDERLINE", true);
    EXPECT_TRUE(host.called("SetUnderline 1"));
    // A weight of 800 ticks the box.
    host.selectionFormat.now.weight = 800;
    editor.Notify(richtext::NotifyFlag::CharFormat);
    EXPECT_EQ(prop("?RTFTOOLBOLD", PropId::Value).toInt(), 1);
}

TEST_F(EditorTest, BulletsApplyTheChosenStyleOnlyWhileOn) {
    openToolbar();
    choose("?RTFTOOLBULLETSTYLE", 3);
    EXPECT_EQ(editor.BULLETSTYLE, 3);
    EXPECT_FALSE(host.called("SetNumbering 3"));
    tick("?RTFTOOLBULLETS", true);
    EXPECT_TRUE(host.called("SetNumbering 3"));
    host.calls.clear();
    choose("?RTFTOOLBULLETSTYLE", 5);
    EXPECT_TRUE(host.called("SetNumbering 5"));
    tick("?RTFTOOLBULLETS", false);
    EXPECT_TRUE(host.called("SetNumbering 0"));
}

TEST_F(EditorTest, AlignmentRadiosSetTheParagraphAlignment) {
    openToolbar();
    for (auto [use, value] : {std::pair{"?RTFTOOLALIGNMENTCENTER", 3}, std::pair{"?RTFTOOLALIGNMENTRIGHT", 2},
                              std::pair{"?RTFTOOLALIGNMENTJUST", 4}, std::pair{"?RTFTOOLALIGNMENTLEFT", 1}}) {
        host.calls.clear();
        window.change(n("?RTFTOOLALIGNMENT"), std::to_string(value));
        accept("?RTFTOOLALIGNMENT");
        EXPECT_TRUE(host.called("SetAlignment " + std::to_string(value))) << use;
        EXPECT_EQ(host.alignment, value);
    }
}

namespace {

// Counts paint events of widgets: a control the editor leaves alone is not drawn again.
class PaintCounter : public QObject {
public:
    std::map<QObject*, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
};

} // namespace

TEST_F(EditorTest, ARefreshTouchesOnlyTheControlsWhoseValueChanged) {
    openToolbar();
    PaintCounter counter;
    for (int index = 18; index <= 29; ++index)
        if (platform::Control* c = window.control(editor.ControlAt(index)); c && c->widget())
            c->widget()->installEventFilter(&counter);
    for (const char* use : {"?RTFTOOLALIGNMENTLEFT", "?RTFTOOLALIGNMENTCENTER", "?RTFTOOLALIGNMENTRIGHT"})
        window.control(n(use))->widget()->installEventFilter(&counter);
    QApplication::processEvents();
    counter.paints.clear();

    // The caret moves within text of the same format: nothing on the toolbar is drawn again.
    editor.Notify(richtext::NotifyFlag::Selection | richtext::NotifyFlag::CharFormat);
    QApplication::processEvents();
    EXPECT_TRUE(counter.paints.empty());

    // Into bold text: only the Bold box changes.
    host.selectionFormat.now.weight = 700;
    editor.Notify(richtext::NotifyFlag::Selection | richtext::NotifyFlag::CharFormat);
    QApplication::processEvents();
    ASSERT_EQ(counter.paints.size(), 1u);
    EXPECT_EQ(counter.paints.begin()->first, window.control(n("?RTFTOOLBOLD"))->widget());
}

// A value no row stands for (several sizes in a selection, a set the face does not list) shows no
// row, never a row that is not true of the text.
TEST_F(EditorTest, AValueWithoutARowShowsNoRow) {
    openToolbar();
    struct Case {
        int index;
        const char* use;
        const char* before;
        const char* value;
    } cases[] = {
        {23, "?RTFTOOLFONTSIZE", "12", ""},       {24, "?RTFTOOLFONTSCRIPT", "0", ""},
        {24, "?RTFTOOLFONTSCRIPT", "161", "238"}, {28, "?RTFTOOLFONTCOLOR", "255", ""},
        {29, "?RTFTOOLFONTBKCOLOR", "255", ""},
    };
    for (const Case& c : cases) {
        editor.UpdateControl(std::uint8_t(c.index), c.before);
        EXPECT_NE(selected(c.use), 0) << c.use << " " << c.before;
        editor.UpdateControl(std::uint8_t(c.index), c.value);
        EXPECT_EQ(selected(c.use), 0) << c.use << " \"" << c.value << '"';
    }
    EXPECT_EQ(editor.FONTSIZE, 0);
}

TEST_F(EditorTest, TheCharacterSetListShowsTheSetOfTheTextNotTheOneChosenLast) {
    host.scripts["DejaVu Sans"] = {{"Western", 0}, {"Greek", 161}, {"Cyrillic", 204}};
    openToolbar();
    choose("?RTFTOOLFONTSCRIPT", 2); // Greek, for the selection
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 2);
    // The caret moves on into Western text; there a face is chosen that has Greek as well.
    host.selectionFormat.now.charset = 0;
    editor.Notify(richtext::NotifyFlag::Selection | richtext::NotifyFlag::CharFormat);
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 1);
    choose("?RTFTOOLFONTNAME", 3);
    EXPECT_STREQ(editor.FONTNAME, "DejaVu Sans");
    EXPECT_EQ(selected("?RTFTOOLFONTSCRIPT"), 1);
    EXPECT_EQ(editor.FONTSCRIPT, 0);
}

TEST_F(EditorTest, ADisabledButtonsTipSaysWhyUntilItIsEnabled) {
    openToolbar();
    auto tip = [&](const char* use) { return prop(use, PropId::Tip).toText(); };
    EXPECT_EQ(tip("?RTFTOOLCUT"), "Cut (select some text first)");
    EXPECT_EQ(tip("?RTFTOOLPASTE"), "Paste (the clipboard holds nothing to paste)");
    EXPECT_EQ(tip("?RTFTOOLREDO"), "Redo (nothing to redo)");
    EXPECT_EQ(tip("?RTFTOOLPRINT"), "Print");
    EXPECT_EQ(tip("?RTFTOOLTABS"), "Tab stops");
    EXPECT_EQ(tip("?RTFTOOLNEW"), "New");
    host.selectionType = 1;
    host.canPaste = true;
    editor.Notify(richtext::NotifyFlag::Selection);
    EXPECT_EQ(tip("?RTFTOOLCUT"), "Cut");
    EXPECT_EQ(tip("?RTFTOOLPASTE"), "Paste");
    host.selectionType = 0;
    editor.Notify(richtext::NotifyFlag::Selection);
    EXPECT_EQ(tip("?RTFTOOLCOPY"), "Copy (select some text first)");
    // Unbound, the window's controls have their own tips back.
    editor.Kill();
    EXPECT_EQ(tip("?RTFTOOLPRINT"), "Print");
    EXPECT_EQ(tip("?RTFTOOLCOPY"), "Copy");
}
