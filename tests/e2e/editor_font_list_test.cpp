// The editor window's font list as a user meets it: family names as other programs write them,
// once each, every one with its type mark, in a popup of the rows the window declares with a scroll
// bar; and a face chosen from it goes into the RTF under a name other readers know.
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>

#include <set>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;

namespace {

// The font table of an RTF text: everything between "{\fonttbl" and its closing brace.
std::string fontTable(const std::string& rtf) {
    const std::size_t start = rtf.find("{\\fonttbl");
    if (start == std::string::npos) return {};
    int depth = 0;
    for (std::size_t i = start; i < rtf.size(); ++i) {
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}' && --depth == 0) return rtf.substr(start, i - start + 1);
    }
    return {};
}

int rowOf(QComboBox* combo, const char* face) {
    return combo->findText(QString::fromUtf8(face), Qt::MatchFixedString) + 1;
}

} // namespace

TEST_F(EndToEndTest, TheFontListShowsEachFamilyOnceWithItsMarkInAScrollingPopup) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) {
        auto* combo = qobject_cast<QComboBox*>(widgetOf(w, "?RTFTOOLFONTNAME"));
        ASSERT_NE(combo, nullptr);
        ASSERT_GT(combo->count(), 0);
        std::set<QString> seen;
        for (int i = 0; i < combo->count(); ++i) {
            const QString face = combo->itemText(i);
            SCOPED_TRACE(face.toStdString());
            EXPECT_FALSE(face.contains(u'['));
            EXPECT_TRUE(seen.insert(face.toCaseFolded()).second) << "listed twice";
            EXPECT_FALSE(combo->itemIcon(i).isNull()) << "no type mark";
        }

        const int declared = combo->maxVisibleItems();
        ASSERT_GT(combo->count(), declared) << "the machine has more faces than the popup shows";
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible());
        const int rowHeight = view->sizeHintForRow(0);
        ASSERT_GT(rowHeight, 0);
        const int shownRows = view->viewport()->height() / rowHeight;
        EXPECT_GE(shownRows, declared - 1);
        EXPECT_LE(shownRows, declared + 1);
        EXPECT_TRUE(view->verticalScrollBar()->isVisible());
        combo->hidePopup();
        click(w, "?CANCEL");
    });
    shell::RTFEditor("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 Hello world}", "Fonts");
}

// Faces missing here are drawn in a metric twin, yet the RTF names the face the user chose or the
// document had, never the family that stood in for it.
TEST_F(EndToEndTest, AFaceChosenFromTheListIsWrittenUnderItsCommonName) {
    ScriptedUser& user = ScriptedUser::instance();
    std::string written;
    user.whenIdle([](Window& w) {
        auto* combo = qobject_cast<QComboBox*>(widgetOf(w, "?RTFTOOLFONTNAME"));
        ASSERT_NE(combo, nullptr);
        QTextEdit* engine = engineOf(w);
        // The document's Helvetica is shown by its name, though another family draws it.
        selectWord(engine, 0, 5);
        EXPECT_EQ(combo->currentText(), "Helvetica");
        selectWord(engine, 1, 5);
        const int arial = rowOf(combo, "Arial");
        ASSERT_GT(arial, 0) << "Arial is offered through its metric twin";
        chooseRow(w, "?RTFTOOLFONTNAME", arial);
    });
    user.whenIdle([](Window& w) {
        auto* combo = qobject_cast<QComboBox*>(widgetOf(w, "?RTFTOOLFONTNAME"));
        selectWord(engineOf(w), 2, 5);
        const int installed = rowOf(combo, "DejaVu Serif");
        ASSERT_GT(installed, 0);
        chooseRow(w, "?RTFTOOLFONTNAME", installed);
    });
    user.whenIdle([&](Window& w) {
        written = hostOf(w)->GetEdit()->GetTextAsString(richtext::kRtfFormat);
        ScriptedUser::instance().answerMessage(Button::No);
        click(w, "?CANCEL");
    });
    shell::RTFEditor("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f0\\fs20 First second third}",
                     "Fonts");
    const std::string table = fontTable(written);
    ASSERT_FALSE(table.empty()) << written;
    EXPECT_NE(table.find(" Helvetica;"), std::string::npos) << table;
    EXPECT_NE(table.find(" Arial;"), std::string::npos) << table;
    EXPECT_NE(table.find(" DejaVu Serif;"), std::string::npos) << table;
    EXPECT_EQ(table.find("Liberation"), std::string::npos) << table;
    EXPECT_EQ(table.find('['), std::string::npos) << table;
}
