// Tabs and Paragraph Indents on a real control, worked with keys and buttons: the units a stop is
// shown in, editing the list in place (Insert, Change, Esc, Enter), what OK and Cancel write, the
// indents shown from the margin, and the unit Paragraph Indents hands on to Tabs.
#include "editor/rtf_editor.h"
#include "tests/e2e/e2e_support.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <functional>

using namespace e2e;
using platform::PropId;
using platform::ScriptedUser;
using platform::Window;

namespace {

// Each test starts from the RTFEditor window with the editor object attached to its ?LOC:RTF
// control, the text replaced by "A paragraph" and the caret at 0.
class ParagraphDialogsTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        ASSERT_TRUE(window.open(QStringLiteral("RTFEditor")));
        ASSERT_TRUE(window.nextEvent());
        editor.Init(window.controlNumber("?LOC:RTF"), 1, "");
        rtf = hostOf(window);
        ASSERT_NE(rtf, nullptr);
        edit = rtf->GetEdit();
        // Selecting from 0 to -1 before replacing leaves "A paragraph" as the only text, whatever
        // the control held.
        rtf->Select(0, -1);
        rtf->ReplaceSelection("A paragraph");
        rtf->SetCaret(0);
    }
    void TearDown() override {
        editor.Kill();
        window.close();
        EndToEndTest::TearDown();
    }
    // Stops are added in unit 3, the unit every check reads them back in. The undo history is
    // emptied afterwards, so a later CanUndo reports only what a dialog applied.
    void setStops(std::initializer_list<int> twips) {
        richtext::ITabStops* t = edit->GetTabStops();
        t->Clear();
        for (int stop : twips)
            t->Add(stop, 3);
        t->Apply();
        edit->EmptyUndo();
    }
    // Read refreshes the list before it is counted. Stops are numbered from 1 to Count, and each
    // is read in unit 3.
    std::vector<int> stops() {
        richtext::ITabStops* t = edit->GetTabStops();
        t->Read();
        std::vector<int> out;
        for (int i = 1; i <= t->Count(); ++i)
            out.push_back(t->Get(i, 3));
        return out;
    }
    // Gives an empty list when ?TABLIST is not a QListWidget, so value(0) on the result is an
    // empty string rather than a crash.
    static QStringList listRows(Window& d) {
        QStringList out;
        auto* list = qobject_cast<QListWidget*>(widgetOf(d, "?TABLIST"));
        for (int i = 0; list && i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Selected is 1-based here: after 500 is sorted between 200 and 1000, the chosen row is 2.
    static int chosen(Window& d) { return d.property(control(d, "?TABLIST"), PropId::Selected).toInt32(); }
    static void chooseUnit(Window& d, int unit) { chooseRow(d, "?UNIT", unit); }
    // Keys go to whichever widget has focus, so they reach the row editor while it is open and the
    // dialog otherwise.
    static void press(Window& d, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        key(QApplication::focusWidget() ? QApplication::focusWidget() : d.widget(), k, modifiers);
    }
    // selectAll makes the typed text replace what the editor held. Each character is sent as a
    // separate keystroke, so the field's limits apply as it is typed.
    static void typeInto(Window& d, const char* use, const std::string& text) {
        auto* e = qobject_cast<QLineEdit*>(widgetOf(d, use));
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        for (char c : text)
            key(e, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
    }

    // Each step runs once the dialog has taken what the one before did.
    static void steps(std::initializer_list<std::function<void(Window&)>> actions) {
        for (const auto& action : actions)
            ScriptedUser::instance().whenIdle(action);
    }

    Window window;
    editor::RtfEditorClass editor;
    richtext::IRichTextControl* rtf = nullptr;
    richtext::IRichTextEdit* edit = nullptr;
};

} // namespace

// Worked numbers: 1440 shows as 2540 in unit 1, 1000 in unit 2 and 1440 in unit 3. For 57, unit 2
// shows 40. In the last row, 100 typed in unit 1 shows as 57 in unit 3 and as 101 back in unit 1,
// because the value passes through a rounded whole number.
TEST_F(ParagraphDialogsTest, TabsShowsTheParagraphsStopsInTheUnitChosen) {
    struct Row {
        const char* name;
        int twips;              // the stop the paragraph has; 0: 100 typed in unit 1 instead
        std::vector<int> units; // chosen one after another
        std::vector<QString> shown;
    };
    const Row rows[] = {
        {"1440 twips in every unit", 1440, {1, 2, 3}, {"2540", "1000", "1440"}},
        {"57 twips to unit 2", 57, {2}, {"40"}},
        {"100 in unit 1 to twips and back", 0, {3, 1}, {"57", "101"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setStops({row.twips});
        std::vector<QString> shown;
        // The stop at 0 is deleted and replaced by 100, typed in the unit the dialog opened in.
        if (row.twips == 0)
            steps({[](Window& d) { press(d, Qt::Key_Delete); }, [](Window& d) { press(d, Qt::Key_Insert); },
                   [](Window& d) {
                       typeInto(d, "?EDIT", "100");
                       press(d, Qt::Key_Return);
                   }});
        for (int unit : row.units) {
            ScriptedUser::instance().whenIdle([unit](Window& d) { chooseUnit(d, unit); });
            // The steps run inside TabStops, which returns only after the queued Cancel. That is
            // why capturing shown by reference is still valid when it is compared.
            ScriptedUser::instance().whenIdle([&](Window& d) { shown.push_back(listRows(d).value(0)); });
        }
        ScriptedUser::instance().whenIdle([](Window& d) { click(d, "?CANCEL"); });
        // The argument is the unit the dialog opens in. The typed row needs unit 1 so that "100"
        // means 100 in unit 1.
        editor.TabStops(row.twips == 0 ? 1 : 3);
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(stops(), std::vector<int>{row.twips}) << "Cancel wrote nothing";
    }
}

// Insert opens the row editor and disables OK. Enter sorts the new value into place, while Esc
// after Insert or Change (Ctrl+Enter) leaves the list as it was. Enter outside the row editor acts
// as OK.
TEST_F(ParagraphDialogsTest, TheListIsEditedInPlaceWithKeys) {
    setStops({200, 1000});
    steps({
        [](Window& d) {
            EXPECT_EQ(d.title(), "Tabs");
            EXPECT_EQ(listRows(d), (QStringList{"200", "1000"}));
            saveShot(d, "tabs-dialog");
            press(d, Qt::Key_Insert);
        },
        [](Window& d) {
            EXPECT_TRUE(widgetOf(d, "?EDIT")->isVisible());
            EXPECT_FALSE(widgetOf(d, "?OK")->isEnabled()) << "OK waits while a row is edited";
            typeInto(d, "?EDIT", "500");
            press(d, Qt::Key_Return);
        },
        [](Window& d) {
            // Insert, 500, Enter: sorted into place and chosen.
            EXPECT_EQ(listRows(d), (QStringList{"200", "500", "1000"}));
            EXPECT_EQ(chosen(d), 2);
            EXPECT_FALSE(widgetOf(d, "?EDIT")->isVisible());
            press(d, Qt::Key_Insert);
        },
        [](Window& d) {
            typeInto(d, "?EDIT", "9");
            press(d, Qt::Key_Escape);
        },
        [](Window& d) {
            EXPECT_EQ(listRows(d), (QStringList{"200", "500", "1000"})) << "Insert then Esc";
            press(d, Qt::Key_Return, Qt::ControlModifier); // Change
        },
        [](Window& d) {
            typeInto(d, "?EDIT", "7");
            press(d, Qt::Key_Escape);
        },
        [](Window& d) {
            EXPECT_EQ(listRows(d), (QStringList{"200", "500", "1000"})) << "Change then Esc";
            press(d, Qt::Key_Return, Qt::ControlModifier);
        },
        [](Window& d) {
            // Values beyond six digits cannot be typed; negative ones can.
            typeInto(d, "?EDIT", "-12345678");
            // Only six digits are kept after the minus sign.
            EXPECT_EQ(qobject_cast<QLineEdit*>(widgetOf(d, "?EDIT"))->text(), "-123456");
            press(d, Qt::Key_Escape);
        },
        // Enter while not editing closes the dialog as OK.
        [](Window& d) { press(d, Qt::Key_Return); },
    });
    // Opening in unit 3 lets the result be read in the same unit that setStops used.
    editor.TabStops(3);
    EXPECT_EQ(stops(), (std::vector<int>{200, 500, 1000}));
}

// OK with nothing edited applies nothing. Delete removes the row chosen on opening, the first one.
// 2000 typed in unit 2 becomes 2880 in unit 3 (as 1000 is 1440), while 57 stays 57 instead of
// passing through the 40 shown.
TEST_F(ParagraphDialogsTest, OkWithoutChangesWritesNothingAndStopsKeepTheirPlace) {
    setStops({57, 1440});
    // 57 twips shows as 40 in unit 2, which would be 58 twips.
    steps({[](Window& d) { chooseUnit(d, 2); }, [](Window& d) { click(d, "?OK"); }});
    editor.TabStops(3);
    EXPECT_FALSE(edit->CanUndo()) << "nothing was applied";
    steps({[](Window& d) { chooseUnit(d, 2); }, [](Window& d) { press(d, Qt::Key_Delete); },
           [](Window& d) { click(d, "?OK"); }});
    editor.TabStops(3);
    EXPECT_EQ(stops(), std::vector<int>{1440});
    setStops({57, 1440});
    steps({[](Window& d) { chooseUnit(d, 2); }, [](Window& d) { press(d, Qt::Key_Insert); },
           [](Window& d) {
               typeInto(d, "?EDIT", "2000");
               press(d, Qt::Key_Return);
           },
           [](Window& d) { click(d, "?OK"); }});
    editor.TabStops(3);
    EXPECT_EQ(stops(), (std::vector<int>{57, 1440, 2880})) << "the stops left alone did not move";
}

// The indents are set in unit 3 and the editor is then switched to unit 1, so the dialog opens in
// unit 1.
TEST_F(ParagraphDialogsTest, IndentsAreShownFromTheMarginAndTheUnitGoesOnToTabs) {
    edit->SetUnit(3);
    edit->SetIndents(-720, 0, 720, 3);
    edit->SetUnit(1);
    edit->EmptyUndo();
    std::vector<int> shown;
    // Each call appends three values, so shown ends with the values from before and after the unit
    // change.
    auto look = [&](Window& d) {
        for (const char* use : {"?FIRST", "?LEFT", "?RIGHT"})
            shown.push_back(qobject_cast<QSpinBox*>(widgetOf(d, use))->value());
    };
    steps({[&](Window& d) {
               EXPECT_EQ(d.title(), "Paragraph Indents");
               saveShot(d, "paragraph-indents-dialog");
               look(d);
               chooseUnit(d, 2);
           },
           [&](Window& d) {
               look(d);
               click(d, "?OK");
           }});
    editor.ParagraphIndents();
    // First shows the start indent, 720 in unit 3: that is 1270 in unit 1 and 500 in unit 2. Left
    // shows start plus offset, 720 − 720 = 0.
    EXPECT_EQ(shown, (std::vector<int>{1270, 0, 0, 500, 0, 0}));
    // OK keeps the unit chosen in the dialog, while the indents keep their values in unit 3.
    EXPECT_EQ(edit->GetUnit(), 2);
    std::int32_t offset = 0, right = 0, start = 0;
    edit->GetIndents(&offset, &right, &start, 3);
    EXPECT_EQ(start, 720);
    EXPECT_EQ(offset, -720);

    // Cancel writes nothing; the Tabs button now opens Tabs in unit 2.
    edit->EmptyUndo();
    steps({[](Window& d) { click(d, "?CANCEL"); }});
    editor.ParagraphIndents();
    EXPECT_FALSE(edit->CanUndo());
    int tabsUnit = 0;
    steps({[&](Window& d) {
        tabsUnit = d.property(control(d, "?UNIT"), PropId::Selected).toInt32();
        click(d, "?CANCEL");
    }});
    // The queued step reads the unit Tabs opened in and then cancels, before the check below runs.
    editor.TakeCommand(editor::ToolIndex::ButtonTabs, "");
    EXPECT_EQ(tabsUnit, 2);
}
