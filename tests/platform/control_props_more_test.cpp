// Control properties that later layers lean on: the lines of a text, the row height and row lines
// of lists, and a list's in-place edit entry.
#include "platform/controls.h"
#include "platform/window.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPixmap>

using namespace platform;
using platformtest::ScriptedTest;

namespace {

// The entry starts hidden; the Edit test expects that giving it to the list shows it.
const char* kListsWindow = R"({
  "title": "Lists", "at": [10, 10, 220, 140], "font": { "name": "MS Sans Serif", "size": 10 },
  "controls": [
    { "kind": "text", "use": "?TEXT", "at": [5, 5, 100, 40], "vscroll": true },
    { "kind": "list", "use": "?LIST", "at": [5, 50, 100, 80], "from": "10|20|30" },
    { "kind": "droplist", "use": "?DROP", "at": [110, 5, 80, 12], "from": "a|b|c" },
    { "kind": "entry", "use": "?EDIT", "at": [110, 100, 60, 10], "hidden": true }
  ]
})";

class ControlPropsTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        std::string error;
        auto desc = parseWindowDescription(kListsWindow, &error);
        ASSERT_TRUE(desc) << error;
        ASSERT_TRUE(window.open(*desc));
        // Takes the window's first event so the tests start after opening.
        ASSERT_TRUE(window.nextEvent());
    }
    int n(const char* use) { return window.controlNumber(use); }
    Control* c(const char* use) { return window.control(n(use)); }
    // A droplist's rows live in the combo box's popup view. A plain list is its own view, and any
    // other kind gives null.
    QAbstractItemView* viewOf(const char* use) {
        if (auto* combo = qobject_cast<QComboBox*>(c(use)->widget())) return combo->view();
        return qobject_cast<QListWidget*>(c(use)->widget());
    }
    Window window;
};

} // namespace

TEST_F(ControlPropsTest, LineReadsAndWritesOneLineOfAText) {
    window.setProperty(n("?TEXT"), PropId::Text, "one\ntwo\nthree");
    struct Row {
        int index;
        const char* expected;
    };
    // Lines are numbered from 1. Index 0, a negative index and one past the last line all read
    // empty.
    const std::vector<Row> rows = {{1, "one"}, {2, "two"}, {3, "three"}, {4, ""}, {0, ""}, {-1, ""}};
    for (const Row& row : rows)
        EXPECT_EQ(c("?TEXT")->getIndexedProperty(PropId::Line, row.index).toText(), row.expected)
            << row.index;

    c("?TEXT")->setIndexedProperty(PropId::Line, 2, "TWO, changed");
    // Writes to a line that doesn't exist, whether 9 or 0, leave the text unchanged.
    c("?TEXT")->setIndexedProperty(PropId::Line, 9, "nowhere");
    c("?TEXT")->setIndexedProperty(PropId::Line, 0, "nowhere");
    EXPECT_EQ(static_cast<TextControl*>(c("?TEXT"))->plainText(), "one\nTWO, changed\nthree");
    EXPECT_EQ(window.property(n("?TEXT"), PropId::LineCount).toInt(), 3);
    // The program's own change is not the user's.
    EXPECT_FALSE(window.property(n("?TEXT"), PropId::Touched).toBool());
}

TEST_F(ControlPropsTest, LineHeightSetsTheRowHeightOfLists) {
    for (const char* use : {"?LIST", "?DROP"}) {
        SCOPED_TRACE(use);
        QAbstractItemView* view = viewOf(use);
        ASSERT_NE(view, nullptr);
        // The style's own row height is kept so the test can check that LineHeight 0 brings it
        // back.
        const int styleHeight = view->sizeHintForRow(0);
        window.setProperty(n(use), PropId::LineHeight, 20);
        EXPECT_EQ(window.property(n(use), PropId::LineHeight).toInt(), 20);
        // LineHeight is in window units, so 20 is expected as toPixelsY(20) pixels on every row.
        EXPECT_EQ(view->sizeHintForRow(0), window.toPixelsY(20));
        EXPECT_EQ(view->sizeHintForRow(2), window.toPixelsY(20));
        // New rows keep the height.
        window.setProperty(n(use), PropId::From, "x|y|z|w");
        EXPECT_EQ(view->sizeHintForRow(3), window.toPixelsY(20));
        window.setProperty(n(use), PropId::LineHeight, 0);
        EXPECT_EQ(view->sizeHintForRow(0), styleHeight);
    }
}

TEST_F(ControlPropsTest, LineColorDrawsALineUnderEachRow) {
    auto* list = qobject_cast<QListWidget*>(c("?LIST")->widget());
    ASSERT_NE(list, nullptr);
    window.setProperty(n("?LIST"), PropId::LineHeight, 12);
    window.setProperty(n("?LIST"), PropId::LineColor, 0x0000FF); // red, as 0x00BBGGRR
    EXPECT_EQ(window.property(n("?LIST"), PropId::LineColor).toInt(), 0x0000FF);
    QRect row = list->visualItemRect(list->item(0));
    // The line is drawn at the row's bottom pixel row, so the colour is red there and not at the
    // row's centre.
    QImage shot = list->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(row.center().x(), row.bottom()), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(row.center().x(), row.center().y()), QColor(Qt::red));
}

TEST_F(ControlPropsTest, EditPlacesTheEntryOverTheChosenRow) {
    auto* list = qobject_cast<QListWidget*>(c("?LIST")->widget());
    ASSERT_NE(list, nullptr);
    // Row 2 of the list is chosen, and the entry is then set for column 1 and expected over that
    // row.
    window.setProperty(n("?LIST"), PropId::Selected, 2);
    Control* list_ = c("?LIST");
    list_->setIndexedProperty(PropId::Edit, 1, n("?EDIT"));
    EXPECT_EQ(list_->getIndexedProperty(PropId::Edit, 1).toInt(), n("?EDIT"));
    EXPECT_EQ(window.property(n("?LIST"), PropId::Edit).toInt(), n("?EDIT")); // column 1
    EXPECT_EQ(list_->getIndexedProperty(PropId::Edit, 2).toInt(), 0);
    EXPECT_FALSE(c("?EDIT")->isHidden());

    QRect cell = list->visualItemRect(list->item(1));
    QPoint cellTopLeft = list->viewport()->mapTo(window.widget(), cell.topLeft());
    // The entry spans the viewport's full width from its left edge and takes the row's top and
    // height, all in window coordinates.
    QRect placed = c("?EDIT")->pixelRect();
    EXPECT_EQ(placed.top(), cellTopLeft.y());
    EXPECT_EQ(placed.left(), list->viewport()->mapTo(window.widget(), QPoint(0, 0)).x());
    EXPECT_EQ(placed.height(), cell.height());
    EXPECT_EQ(placed.width(), list->viewport()->width());

    // Ending the edit forgets the entry; the program hides it itself.
    list_->setIndexedProperty(PropId::Edit, 1, 0);
    EXPECT_EQ(list_->getIndexedProperty(PropId::Edit, 1).toInt(), 0);
    // Neither a missing control nor the list itself can edit it.
    list_->setIndexedProperty(PropId::Edit, 1, 999);
    EXPECT_EQ(list_->getIndexedProperty(PropId::Edit, 1).toInt(), 0);
    list_->setIndexedProperty(PropId::Edit, 1, n("?LIST"));
    EXPECT_EQ(list_->getIndexedProperty(PropId::Edit, 1).toInt(), 0);
}
