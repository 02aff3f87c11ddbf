// The editor window with its rich-text control played by a stand-in host: opening, the toolbar's
// binding, layout, and what Save, Cancel and closing give back.
#include "platform/dialogs.h"
#include "platform/ini_manager.h"
#include "platform/scripted_user.h"
#include "platform/theme_manager.h"
#include "platform/window.h"
#include "shell/windows.h"
#include "tests/fakes/fake_host.h"
#include "tests/support/runtime_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The text the editor opens with by default; a result equal to it means no edits came back.
constexpr const char* kOriginal = "{\\rtf1 Hello}";

// `kind` is built from `host`, and members are initialized in declaration order, so host must stay
// declared before kind.
class EditorWindowTest : public testsupport::RuntimeTest {
protected:
    // Finds the control by its use name and clicks it; an ASSERT in this void helper ends only the
    // helper, so the calling test keeps running.
    static void click(Window& w, const char* use) {
        auto* button = qobject_cast<QAbstractButton*>(w.control(w.controlNumber(use))->widget());
        ASSERT_NE(button, nullptr) << use;
        button->click();
    }
    // Runs the editor window on `rtf`, doing `steps` one after another whenever it is idle.
    std::string run(std::vector<std::function<void(Window&)>> steps, std::string_view rtf = kOriginal,
                    std::size_t capacity = shell::kEditorBufferSize) {
        // Steps are queued in order, and each runs at a later idle turn, so a step sees the events
        // the step before it posted.
        for (auto& step : steps)
            ScriptedUser::instance().whenIdle(std::move(step));
        // Blocks until the editor window closes and returns what RTFEditor gives back; capacity is
        // the size of the caller's buffer, which the result must fit.
        return shell::RTFEditor(rtf, "RTF text", capacity);
    }
    // The latest dialog request recorded, or null if no dialog was shown yet.
    const ScriptedUser::Request* lastQuestion() const {
        const auto& requests = ScriptedUser::instance().requests();
        return requests.empty() ? nullptr : &requests.back();
    }

    editortest::FakeHost host;
    editortest::FakeRichTextKind kind{host};
};

} // namespace

// Trailing blanks and letter case are ignored, but a leading blank or an extra character counts as
// a change; an empty string equals a string of blanks only.
TEST(EditorWindowTexts, ComparisonIgnoresTrailingBlanksAndLetterCase) {
    EXPECT_TRUE(shell::sameRtf("{\\rtf1 Hello}", "{\\RTF1 hello}   "));
    EXPECT_TRUE(shell::sameRtf("", "    "));
    EXPECT_FALSE(shell::sameRtf("{\\rtf1 Hello}", " {\\rtf1 Hello}"));
    EXPECT_FALSE(shell::sameRtf("{\\rtf1 Hello}", "{\\rtf1 Hello!}"));
}

TEST_F(EditorWindowTest, OpensWithItsHeaderToolbarAndTheTextPassedIn) {
    std::string result = run({[&](Window& w) {
        EXPECT_EQ(w.title(), "RTF Editor");
        EXPECT_EQ(w.property(w.controlNumber("?KXC:LOC:HEADERSTRING"), PropId::Text).toText(),
                  "Create, Edit, Save RTF to use");
        // 317 by 215 is both the minimum size and the starting size.
        EXPECT_EQ(w.minimumSizeDlu(), QSize(317, 215));
        EXPECT_EQ(w.width(), 317);
        EXPECT_EQ(w.height(), 215);
        // Before any click, the host has been given the passed-in text and has an event sink
        // bound.
        EXPECT_EQ(host.document, kOriginal);
        EXPECT_EQ(host.sink != nullptr, true);
        // Every document command and the four dialogs are there.
        for (const char* use :
             {"?RTFTOOLNEW", "?RTFTOOLOPEN", "?RTFTOOLSAVE", "?RTFTOOLPRINT", "?RTFTOOLBOLD", "?RTFTOOLFIND",
              "?RTFTOOLFINDANDREPLACE", "?RTFTOOLTABS", "?RTFTOOLPARA"})
            EXPECT_FALSE(w.property(w.controlNumber(use), PropId::Disable).toBool()) << use;
        // Tips show on hover, messages in the header line.
        int center = w.controlNumber("?RTFTOOLALIGNMENTCENTER");
        EXPECT_EQ(w.control(center)->widget()->toolTip(), "Center");
        // Sending Enter and Leave directly tests hover without a mouse: Enter replaces the header
        // text with the control's message, and Leave restores the default.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w.control(center)->widget(), &enter);
        EXPECT_EQ(w.property(w.controlNumber("?KXC:LOC:HEADERSTRING"), PropId::Text).toText(),
                  "Center Alignment");
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w.control(center)->widget(), &leave);
        EXPECT_EQ(w.property(w.controlNumber("?KXC:LOC:HEADERSTRING"), PropId::Text).toText(),
                  "Create, Edit, Save RTF to use");
        // Cancel with no edits returns the original text without asking anything.
        click(w, "?CANCEL");
    }});
    EXPECT_EQ(result, kOriginal);
    EXPECT_EQ(host.sink, nullptr); // Kill unbound the editor
    // Closing writes the width to the INI under RTFEditor.
    EXPECT_EQ(iniManager().fetch("RTFEditor", "Width"), "317");
}

TEST_F(EditorWindowTest, TheToolbarIsBoundToTheEditorInOrder) {
    // Each click is its own step, so it has been handled before the host's calls, such as
    // "SetWeight 700", are checked.
    run({[&](Window& w) { click(w, "?RTFTOOLBOLD"); }, [&](Window& w) { click(w, "?RTFTOOLALIGNMENTRIGHT"); },
         [&](Window& w) {
             EXPECT_TRUE(host.called("SetWeight 700"));
             EXPECT_TRUE(host.called("SetAlignment 2"));
             // Setting the selected entry and posting Accepted imitates a user's pick; the host
             // call is checked in the next step, after the event has been handled.
             w.setProperty(w.controlNumber("?RTFTOOLFONTCOLOR"), PropId::Selected, 10);
             w.post(Event::Accepted, w.controlNumber("?RTFTOOLFONTCOLOR"));
         },
         [&](Window& w) {
             EXPECT_TRUE(host.called("SetColor 255"));
             click(w, "?CANCEL");
         }});
}

TEST_F(EditorWindowTest, CancelWithoutChangesAsksNothing) {
    // Four trailing blanks still count as unchanged, and the text given back is kOriginal without
    // the blanks.
    std::string result = run({[&](Window& w) { click(w, "?CANCEL"); }}, std::string(kOriginal) + "    ");
    EXPECT_EQ(result, kOriginal);
    EXPECT_TRUE(ScriptedUser::instance().requests().empty());
}

TEST_F(EditorWindowTest, AChangeOfLetterCaseOnlyIsNoChange) {
    std::string result = run({[&](Window& w) {
        // Typing changes only the letter case, which sameRtf treats as no change, so closing asks
        // nothing.
        host.type("{\\rtf1 HELLO}");
        w.widget()->close();
    }});
    EXPECT_EQ(result, kOriginal);
    EXPECT_TRUE(ScriptedUser::instance().requests().empty());
}

TEST_F(EditorWindowTest, CancelAfterTypingAsksWhetherToBringTheChangesBack) {
    // Only No gives back the text passed in; Escape or the box's close button keep the edits.
    for (int answer : {Button::No, Button::Yes, Button::Escape}) {
        ScriptedUser::instance().reset();
        ScriptedUser::instance().answerMessage(answer);
        std::string result = run({[&](Window& w) {
            host.type("{\\rtf1 Hello world}");
            click(w, "?CANCEL");
        }});
        const ScriptedUser::Request* asked = lastQuestion();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->text, "The RTF has changed.  Do you want to bring changes back to the main window?");
        EXPECT_EQ(asked->caption, "RTF has changed");
        EXPECT_EQ(asked->icon, MessageIcon::Exclamation);
        EXPECT_EQ(asked->buttons, Button::Yes | Button::No);
        EXPECT_EQ(asked->defaultButton, Button::Yes);
        // Yes and Escape both give back the typed text; only No returns kOriginal.
        EXPECT_EQ(result, answer == Button::No ? kOriginal : "{\\rtf1 Hello world}");
    }
}

TEST_F(EditorWindowTest, SaveGivesBackTheEditedTextWithoutAQuestion) {
    std::string result = run({[&](Window& w) {
        host.type("{\\rtf1 Saved}");
        click(w, "?SAVEBUTTON");
    }});
    EXPECT_EQ(result, "{\\rtf1 Saved}");
    EXPECT_TRUE(ScriptedUser::instance().requests().empty());
}

TEST_F(EditorWindowTest, ATextTooLongForTheCallerIsNeverGivenBackCut) {
    // 7 + 60 + 1 = 68 bytes against a capacity of 50, so Save shows tooLongMessage(68, 50) and the
    // window stays open.
    const std::string longText = "{\\rtf1 " + std::string(60, 'x') + "}";
    std::string result = run({[&](Window& w) {
                                  host.type(longText);
                                  // The answer is queued before the click because the message box
                                  // appears during the click.
                                  ScriptedUser::instance().answerMessage(Button::Ok);
                                  click(w, "?SAVEBUTTON");
                              },
                              [&](Window& w) {
                                  // Still open, with the text intact; the user was told why.
                                  ASSERT_NE(lastQuestion(), nullptr);
                                  EXPECT_EQ(lastQuestion()->text, shell::tooLongMessage(longText.size(), 50));
                                  EXPECT_EQ(lastQuestion()->caption, "RTF too long");
                                  EXPECT_EQ(host.document, longText);
                                  EXPECT_TRUE(w.isOpen());
                                  // "&Yes" cannot bring it back either.
                                  ScriptedUser::instance().answerMessage(Button::Yes);
                                  ScriptedUser::instance().answerMessage(Button::Ok);
                                  w.widget()->close();
                              },
                              [&](Window& w) {
                                  EXPECT_TRUE(w.isOpen());
                                  EXPECT_EQ(lastQuestion()->caption, "RTF too long");
                                  // Shortened, it goes back.
                                  host.type("{\\rtf1 short}");
                                  click(w, "?SAVEBUTTON");
                              }},
                             kOriginal, 50);
    EXPECT_EQ(result, "{\\rtf1 short}");
}

TEST_F(EditorWindowTest, ATextTooLongForTheEditorKeepsTheWindowOpenUntilNo) {
    // 8 bytes longer than kEditorBufferSize, so it is too long even for the editor's own buffer.
    const std::string huge = "{\\rtf1 " + std::string(shell::kEditorBufferSize, 'x') + "}";
    std::string result = run({[&](Window& w) {
                                  host.type(huge);
                                  ScriptedUser::instance().answerMessage(Button::Ok);
                                  click(w, "?SAVEBUTTON");
                              },
                              [&](Window& w) {
                                  ASSERT_NE(lastQuestion(), nullptr);
                                  EXPECT_EQ(lastQuestion()->text,
                                            shell::tooLongMessage(huge.size(), shell::kEditorBufferSize));
                                  EXPECT_TRUE(w.isOpen());
                                  // The variable kept the old text, yet the change is seen.
                                  ScriptedUser::instance().answerMessage(Button::No);
                                  click(w, "?CANCEL");
                              }});
    EXPECT_EQ(result, kOriginal);
}

// Growing by 100×60: the text and the main panel stretch both ways, the toolbar stays put, Save
// and Cancel follow the bottom-right corner, the header image moves right only, and the bottom
// panel moves down and widens.
TEST_F(EditorWindowTest, GrowingStretchesTheTextAndKeepsTheToolbarAndButtons) {
    run({[&](Window& w) {
        auto rect = [&](const char* use) { return w.control(w.controlNumber(use))->pixelRect(); };
        const char* uses[] = {"?LOC:RTF",         "?MAINPANEL",          "?RTFTOOLNEW",
                              "?RTFTOOLFONTNAME", "?RTFTOOLFONTBKCOLOR", "?SAVEBUTTON",
                              "?CANCEL",          "?KXCHEADERIMAGE",     "?BOTTOMPANEL"};
        std::map<std::string, QRect> start;
        for (const char* use : uses)
            start[use] = rect(use);
        const QSize designed = w.clientSizePixels();
        const int dw = 100, dh = 60;
        w.resizePixels(designed + QSize(dw, dh));
        EXPECT_EQ(rect("?LOC:RTF"), start["?LOC:RTF"].adjusted(0, 0, dw, dh));
        EXPECT_EQ(rect("?MAINPANEL"), start["?MAINPANEL"].adjusted(0, 0, dw, dh));
        for (const char* use : {"?RTFTOOLNEW", "?RTFTOOLFONTNAME", "?RTFTOOLFONTBKCOLOR"})
            EXPECT_EQ(rect(use), start[use]) << use;
        EXPECT_EQ(rect("?SAVEBUTTON"), start["?SAVEBUTTON"].translated(dw, dh));
        EXPECT_EQ(rect("?CANCEL"), start["?CANCEL"].translated(dw, dh));
        EXPECT_EQ(rect("?KXCHEADERIMAGE"), start["?KXCHEADERIMAGE"].translated(dw, 0));
        EXPECT_EQ(rect("?BOTTOMPANEL"), start["?BOTTOMPANEL"].translated(0, dh).adjusted(0, 0, dw, 0));
        // Shrinking below the design size is refused, so the window stays at its 317 by 215
        // minimum.
        w.resizePixels(designed - QSize(80, 80));
        EXPECT_EQ(w.width(), 317);
        EXPECT_EQ(w.height(), 215);
        click(w, "?CANCEL");
    }});
}

TEST_F(EditorWindowTest, WithVisualStylesTheDropListsGetTheirLineColour) {
    // With visual styles on, each drop list gets the packed line color checked below, and both
    // panels are hidden.
    themeManager().setVisualStylesActive(true);
    run({[&](Window& w) {
        for (const char* use : {"?RTFTOOLBULLETSTYLE", "?RTFTOOLFONTNAME", "?RTFTOOLFONTSIZE",
                                "?RTFTOOLFONTSCRIPT", "?RTFTOOLFONTCOLOR", "?RTFTOOLFONTBKCOLOR"})
            EXPECT_EQ(w.property(w.controlNumber(use), PropId::LineColor).toInt(),
                      (181 << 16) | (199 << 8) | 198)
                << use;
        EXPECT_TRUE(w.property(w.controlNumber("?MAINPANEL"), PropId::Hide).toBool());
        EXPECT_TRUE(w.property(w.controlNumber("?BOTTOMPANEL"), PropId::Hide).toBool());
        click(w, "?CANCEL");
    }});
}
