// The editor window's toolbar as a user meets it: a choice gives the keyboard back to the text, the
// lists and boxes show the format at the caret (after Open and New, on automatic colours, across
// character sets, empty where a selection mixes values), and a disabled button looks disabled and
// says why.
#include "editor/toolbar_tables.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <functional>
#include <vector>

using namespace e2e;
using platform::PropId;
using platform::ScriptedUser;
using platform::Window;

namespace {

// What a drop-down list shows on its face: the chosen row, or the text it shows without one.
QString shown(Window& w, const char* use) {
    auto* combo = qobject_cast<QComboBox*>(widgetOf(w, use));
    if (!combo) return QStringLiteral("<no list>");
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

int row(Window& w, const char* use) {
    return w.property(control(w, use), PropId::Selected).toInt32();
}

bool ticked(Window& w, const char* use) {
    return w.property(control(w, use), PropId::Value).toInt() != 0;
}

std::string tip(Window& w, const char* use) {
    QWidget* widget = widgetOf(w, use);
    EXPECT_EQ(widget->toolTip().toStdString(), w.property(control(w, use), PropId::Tip).toText()) << use;
    return widget->toolTip().toStdString();
}

using Step = std::function<void(Window&)>;

// Runs `steps` at the window's next idle times, the window first made active as the desktop makes
// it when it opens, so that the focus and the keys go to it. The steps are queued only once the
// activation is carried out, so that none of them runs inside it.
void whenActive(std::vector<Step> steps) {
    ScriptedUser::instance().whenIdle([steps = std::move(steps)](Window& w) {
        w.widget()->activateWindow();
        QApplication::processEvents();
        for (const Step& step : steps)
            ScriptedUser::instance().whenIdle(step);
    });
}

// Whether the text has the focus once the events on their way have landed, as they have by the
// time a person presses the next key.
bool textHasFocus(Window& w) {
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    QTextEdit* engine = engineOf(w);
    return focus && (focus == engine || engine->isAncestorOf(focus));
}

int faceRow(Window& w, const char* face) {
    auto* combo = qobject_cast<QComboBox*>(widgetOf(w, "?RTFTOOLFONTNAME"));
    return combo ? combo->findText(QString::fromUtf8(face)) + 1 : 0;
}

// The list's row for a character set; a font's "default" set is the system's, Western.
int charsetRow(Window& w, int charSet) {
    auto* combo = qobject_cast<QComboBox*>(widgetOf(w, "?RTFTOOLFONTSCRIPT"));
    platform::Control* list = w.control(control(w, "?RTFTOOLFONTSCRIPT"));
    const int shownSet = charSet == 1 ? 0 : charSet;
    for (int i = 0; combo && i < combo->count(); ++i) {
        w.setProperty(list->number(), PropId::Selected, i + 1); // read each row's value
        if (list->getProperty(PropId::Value).toInt32() == shownSet) return i + 1;
    }
    return 0;
}

// Every list and box shows what the host reports at the caret, as a user would check it by eye.
void expectShowsFormatAtCaret(Window& w, const char* where) {
    richtext::ICharFormat* format = hostOf(w)->GetEdit()->GetCharFormat(false);
    char face[32] = {};
    format->GetFace(sizeof face, face);
    EXPECT_EQ(shown(w, "?RTFTOOLFONTNAME"), QString::fromUtf8(face)) << where;
    EXPECT_EQ(shown(w, "?RTFTOOLFONTSIZE"), QString::number(format->GetSize())) << where;
    EXPECT_EQ(ticked(w, "?RTFTOOLBOLD"), format->GetWeight() >= 700) << where;
    EXPECT_EQ(ticked(w, "?RTFTOOLITALIC"), format->GetItalic()) << where;
    EXPECT_EQ(ticked(w, "?RTFTOOLUNDERLINE"), format->GetUnderline()) << where;
    const std::uint32_t effects = format->GetEffects();
    EXPECT_EQ(row(w, "?RTFTOOLFONTCOLOR"), effects & editor::kAutoColourEffect
                                               ? editor::kAutomaticColourRow
                                               : editor::colourRow(format->GetColor()))
        << where;
    EXPECT_EQ(row(w, "?RTFTOOLFONTBKCOLOR"), effects & editor::kAutoBackColourEffect
                                                 ? editor::kAutomaticColourRow
                                                 : editor::colourRow(format->GetBackColor()))
        << where;
    const int shownRow = row(w, "?RTFTOOLFONTSCRIPT");
    EXPECT_EQ(shownRow, charsetRow(w, format->GetCharset())) << where;
    w.setProperty(control(w, "?RTFTOOLFONTSCRIPT"), PropId::Selected, shownRow);
}

// The darkness (1 - lightness) of the darkest pixel of a control as it is drawn now.
double darkestOf(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int lightest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lightest = std::min(lightest, qGray(image.pixel(x, y)));
    return 1.0 - lightest / 255.0;
}

constexpr const char* kTwoWords = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 Hello world}";

} // namespace

TEST_F(EndToEndTest, ChoosingASizeThenTypingTypesInThatSize) {
    whenActive({[](Window& w) {
                    selectWord(engineOf(w), 0, 5);
                    // A click on the list takes the focus there, as a mouse click does.
                    widgetOf(w, "?RTFTOOLFONTSIZE")->setFocus(Qt::MouseFocusReason);
                    chooseRow(w, "?RTFTOOLFONTSIZE", 9); // 20
                },
                [](Window& w) {
                    EXPECT_TRUE(textHasFocus(w));
                    typeIntoFocus(w, "1");
                    EXPECT_EQ(engineOf(w)->toPlainText(), "1 world");
                    EXPECT_EQ(hostOf(w)->GetEdit()->GetCharFormat(false)->GetSize(), 20);
                    EXPECT_EQ(shown(w, "?RTFTOOLFONTSIZE"), "20");
                    click(w, "?SAVEBUTTON");
                }});
    const std::string result = shell::RTFEditor(kTwoWords, "Focus");
    EXPECT_NE(result.find("\\fs40 1\\fs20  world"), std::string::npos) << result;
}

TEST_F(EndToEndTest, EveryToolbarChoiceGivesTheFocusBackToTheText) {
    struct Choice {
        const char* use;
        int row; // 0: a click
    } choices[] = {
        {"?RTFTOOLFONTNAME", 1},   {"?RTFTOOLFONTSIZE", 6},        {"?RTFTOOLFONTSCRIPT", 1},
        {"?RTFTOOLFONTCOLOR", 10}, {"?RTFTOOLFONTBKCOLOR", 12},    {"?RTFTOOLBULLETSTYLE", 2},
        {"?RTFTOOLBOLD", 0},       {"?RTFTOOLITALIC", 0},          {"?RTFTOOLUNDERLINE", 0},
        {"?RTFTOOLBULLETS", 0},    {"?RTFTOOLALIGNMENTCENTER", 0}, {"?RTFTOOLCOPY", 0},
        {"?RTFTOOLUNDO", 0},
    };
    std::vector<Step> steps;
    for (const Choice& c : choices) {
        steps.push_back([c](Window& w) {
            selectWord(engineOf(w), 1, 5);
            widgetOf(w, c.use)->setFocus(Qt::MouseFocusReason);
            if (c.row)
                chooseRow(w, c.use, c.row);
            else
                click(w, c.use);
        });
        steps.push_back([c](Window& w) { EXPECT_TRUE(textHasFocus(w)) << c.use; });
    }
    steps.push_back([](Window& w) { click(w, "?CANCEL"); });
    whenActive(std::move(steps));
    ScriptedUser::instance().answerMessage(platform::Button::No);
    shell::RTFEditor(kTwoWords, "Focus");
}

TEST_F(EndToEndTest, TheToolbarShowsTheFormatOfAnOpenedOrNewDocument) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "serif.rtf").string();
    testsupport::writeFile(file,
                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs56\\b\\i Big serif}");
    user.whenIdle([&](Window& w) {
        expectShowsFormatAtCaret(w, "at start");
        EXPECT_EQ(shown(w, "?RTFTOOLFONTNAME"), "DejaVu Sans");
        user.chooseFile(file, 1);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Big serif");
        EXPECT_EQ(shown(w, "?RTFTOOLFONTNAME"), "DejaVu Serif");
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSIZE"), "28");
        EXPECT_TRUE(ticked(w, "?RTFTOOLBOLD"));
        EXPECT_TRUE(ticked(w, "?RTFTOOLITALIC"));
        expectShowsFormatAtCaret(w, "after Open");
        click(w, "?RTFTOOLNEW");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "");
        EXPECT_NE(shown(w, "?RTFTOOLFONTSIZE"), "28");
        EXPECT_FALSE(ticked(w, "?RTFTOOLBOLD"));
        expectShowsFormatAtCaret(w, "after New");
        user.answerMessage(platform::Button::No); // bring the new document back? No
        click(w, "?CANCEL");
    });
    shell::RTFEditor(kTwoWords, "Open");
}

TEST_F(EndToEndTest, AutomaticColourAndNoHighlightShowAutomatic) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) {
        QTextEdit* engine = engineOf(w);
        key(engine, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(row(w, "?RTFTOOLFONTCOLOR"), editor::kAutomaticColourRow);
        EXPECT_EQ(row(w, "?RTFTOOLFONTBKCOLOR"), editor::kAutomaticColourRow);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTCOLOR"), "Automatic");
        selectWord(engine, 1, 1); // red text
        EXPECT_EQ(row(w, "?RTFTOOLFONTCOLOR"), 10);
        EXPECT_EQ(row(w, "?RTFTOOLFONTBKCOLOR"), editor::kAutomaticColourRow);
        selectWord(engine, 2, 1); // black text on yellow
        EXPECT_EQ(row(w, "?RTFTOOLFONTCOLOR"), 1);
        EXPECT_EQ(row(w, "?RTFTOOLFONTBKCOLOR"), 12);
        expectShowsFormatAtCaret(w, "black on yellow");
        selectWord(engine, 3, 1);
        EXPECT_EQ(row(w, "?RTFTOOLFONTCOLOR"), editor::kAutomaticColourRow);
        EXPECT_EQ(row(w, "?RTFTOOLFONTBKCOLOR"), editor::kAutomaticColourRow);
        expectShowsFormatAtCaret(w, "plain again");
        click(w, "?CANCEL");
    });
    shell::RTFEditor("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;\\red255\\green255\\blue0;}"
                     "\\f0 Plain {\\cf1 red} {\\cf2\\highlight3 marked} end}",
                     "Colours");
}

TEST_F(EndToEndTest, TheCharacterSetListShowsTheSetOfTheTextAtTheCaret) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) {
        QTextEdit* engine = engineOf(w);
        selectWord(engine, 1, 1);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSCRIPT"), "Greek");
        expectShowsFormatAtCaret(w, "in Greek");
        selectWord(engine, 2, 1);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSCRIPT"), "Western");
        // Greek chosen once, for the word "more": Western text is still shown as Western.
        selectWord(engine, 2, 4);
        chooseRow(w, "?RTFTOOLFONTSCRIPT", charsetRow(w, 161));
    });
    user.whenIdle([](Window& w) {
        QTextEdit* engine = engineOf(w);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSCRIPT"), "Greek");
        selectWord(engine, 0, 3);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSCRIPT"), "Western");
        expectShowsFormatAtCaret(w, "Western after Greek was chosen");
        // Another face with Greek as well, chosen for Western text, still shows Western.
        chooseRow(w, "?RTFTOOLFONTNAME", faceRow(w, "DejaVu Serif"));
    });
    user.whenIdle([](Window& w) {
        QTextEdit* engine = engineOf(w);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTNAME"), "DejaVu Serif");
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSCRIPT"), "Western");
        expectShowsFormatAtCaret(w, "Western in another face");
        // Chosen for the caret alone, Greek goes with the next keys; the text around stays Western.
        key(engine, Qt::Key_Home, Qt::ControlModifier);
        chooseRow(w, "?RTFTOOLFONTSCRIPT", charsetRow(w, 161));
    });
    user.whenIdle([](Window& w) {
        QTextEdit* engine = engineOf(w);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSCRIPT"), "Greek");
        key(engine, Qt::Key_Right);
        key(engine, Qt::Key_Right);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSCRIPT"), "Western");
        expectShowsFormatAtCaret(w, "caret moved on");
        click(w, "?CANCEL");
    });
    user.answerMessage(platform::Button::No);
    shell::RTFEditor(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 DejaVu Sans;}{\\f1\\fcharset161 DejaVu Sans;}}"
        "\\f0 Western {\\f1 \\'e1\\'e2\\'e3} more}",
        "Scripts");
}

TEST_F(EndToEndTest, ASelectionThatMixesFormatsShowsNoValueForWhatItMixes) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) {
        QTextEdit* engine = engineOf(w);
        selectWord(engine, 0, 9); // "small big"
        EXPECT_EQ(shown(w, "?RTFTOOLFONTNAME"), "");
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSIZE"), "");
        EXPECT_EQ(row(w, "?RTFTOOLFONTNAME"), 0);
        EXPECT_EQ(row(w, "?RTFTOOLFONTSIZE"), 0);
        EXPECT_EQ(row(w, "?RTFTOOLFONTCOLOR"), 0);
        for (const char* box : {"?RTFTOOLBOLD", "?RTFTOOLITALIC", "?RTFTOOLUNDERLINE"})
            EXPECT_FALSE(ticked(w, box)) << box;
        // What the whole selection shares is still shown.
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSCRIPT"), "Western");
        EXPECT_EQ(row(w, "?RTFTOOLFONTBKCOLOR"), editor::kAutomaticColourRow);

        selectWord(engine, 1, 3); // "big"
        EXPECT_EQ(shown(w, "?RTFTOOLFONTNAME"), "DejaVu Serif");
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSIZE"), "20");
        EXPECT_EQ(row(w, "?RTFTOOLFONTCOLOR"), 10);
        for (const char* box : {"?RTFTOOLBOLD", "?RTFTOOLITALIC", "?RTFTOOLUNDERLINE"})
            EXPECT_TRUE(ticked(w, box)) << box;
        expectShowsFormatAtCaret(w, "big");

        // Mixed again after a uniform selection, then a caret: each time what is there.
        selectWord(engine, 0, 9);
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSIZE"), "");
        EXPECT_FALSE(ticked(w, "?RTFTOOLBOLD"));
        selectWord(engine, 0, 2);
        expectShowsFormatAtCaret(w, "small");
        EXPECT_EQ(shown(w, "?RTFTOOLFONTNAME"), "DejaVu Sans");
        EXPECT_EQ(shown(w, "?RTFTOOLFONTSIZE"), "10");
        click(w, "?CANCEL");
    });
    shell::RTFEditor("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;}"
                     "\\f0\\fs20 small {\\f1\\fs40\\b\\i\\ul\\cf1 big}}",
                     "Mixed");
}

TEST_F(EndToEndTest, ADisabledButtonLooksDisabledAndItsTipSaysWhy) {
    ScriptedUser& user = ScriptedUser::instance();
    QGuiApplication::clipboard()->clear();
    user.whenIdle([](Window& w) {
        struct Tip {
            const char* use;
            const char* text;
        } tips[] = {
            {"?RTFTOOLCUT", "Cut (select some text first)"},
            {"?RTFTOOLCOPY", "Copy (select some text first)"},
            {"?RTFTOOLPASTE", "Paste (the clipboard holds nothing to paste)"},
            {"?RTFTOOLUNDO", "Undo (nothing to undo)"},
            {"?RTFTOOLREDO", "Redo (nothing to redo)"},
            {"?RTFTOOLPRINT", "Print"},
            {"?RTFTOOLFIND", "Find"},
            {"?RTFTOOLFINDANDREPLACE", "Find and Replace"},
            {"?RTFTOOLTABS", "Tab stops"},
            {"?RTFTOOLPARA", "Paragraph indents"},
            {"?RTFTOOLNEW", "New"},
        };
        for (const Tip& t : tips)
            EXPECT_EQ(tip(w, t.use), t.text);

        // The same picture, disabled and then enabled: the disabled one is clearly fainter.
        QWidget* cut = widgetOf(w, "?RTFTOOLCUT");
        ASSERT_FALSE(cut->isEnabled());
        const double disabled = darkestOf(cut);
        selectWord(engineOf(w), 0, 5);
        ASSERT_TRUE(cut->isEnabled());
        const double enabled = darkestOf(cut);
        EXPECT_LT(disabled, 0.45 * enabled) << "disabled " << disabled << ", enabled " << enabled;
        // A button its window disables looks as faint.
        const int print = w.controlNumber("?RTFTOOLPRINT");
        const double printEnabled = darkestOf(widgetOf(w, "?RTFTOOLPRINT"));
        w.disable(print);
        const double printDisabled = darkestOf(widgetOf(w, "?RTFTOOLPRINT"));
        w.enable(print);
        EXPECT_LT(printDisabled, 0.45 * printEnabled) << printDisabled << " vs " << printEnabled;

        // Once the reason is gone, the tip is the plain one again; it comes back with the reason.
        EXPECT_EQ(tip(w, "?RTFTOOLCUT"), "Cut");
        EXPECT_EQ(tip(w, "?RTFTOOLCOPY"), "Copy");
        click(w, "?RTFTOOLCOPY");
    });
    user.whenIdle([](Window& w) {
        EXPECT_EQ(tip(w, "?RTFTOOLPASTE"), "Paste");
        click(w, "?RTFTOOLBOLD");
    });
    user.whenIdle([](Window& w) {
        EXPECT_EQ(tip(w, "?RTFTOOLUNDO"), "Undo");
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(tip(w, "?RTFTOOLCUT"), "Cut (select some text first)");
        click(w, "?CANCEL");
    });
    user.answerMessage(platform::Button::No);
    shell::RTFEditor(kTwoWords, "Tips");
}
