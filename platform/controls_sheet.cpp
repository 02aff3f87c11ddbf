// Sheets and their tabs. Controls inside a tab live on the window's surface like every other
// control, so that positions stay window-relative; they show only while their tab is current.
#include "platform/controls.h"

#include "platform/window.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace platform {

// The sheet's widget is a QTabWidget on the window surface. Each tab change that reaches
// currentChanged makes the window recompute which controls show, then calls newSelection().
// selectTab and TabControl::makeWidget block that signal while they change or add pages, so only
// user clicks take this path.
QWidget* SheetControl::makeWidget(QWidget* surface) {
    auto* tabs = new QTabWidget(surface);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int) {
        window().refreshVisibility();
        newSelection();
    });
    return tabs;
}

void SheetControl::afterCreate() {
    applyLook();
}

// The tab strip is hidden while isWizard() holds; pages can then still change through selectTab.
void SheetControl::applyLook() {
    if (auto* tabs = qobject_cast<QTabWidget*>(widget())) tabs->tabBar()->setVisible(!isWizard());
}

// Maps the current page back to the tab control that owns it by scanning the sheet's declared
// children in order. The `page` test keeps a tab without a widget from matching a null current
// page. 0 means there is no tab widget, no current page, or no child owns it.
int SheetControl::currentTab() const {
    auto* tabs = qobject_cast<QTabWidget*>(widget());
    if (!tabs) return 0;
    QWidget* page = tabs->currentWidget();
    for (int child : description().children)
        if (Control* tab = window().control(child); tab && tab->widget() == page && page) return child;
    return 0;
}

// Numbers that are not tabs of this sheet are ignored. Because the signal is blocked, visibility
// is refreshed here by hand, since controls on the surface follow their tab.
void SheetControl::selectTab(int tabNumber) {
    auto* tabs = qobject_cast<QTabWidget*>(widget());
    Control* tab = window().control(tabNumber);
    if (!tabs || !tab || tab->parent() != number()) return;
    {
        QSignalBlocker block(tabs); // a choice by the program is no user's new selection
        tabs->setCurrentWidget(tab->widget());
    }
    window().refreshVisibility();
}

PropValue SheetControl::getProperty(PropId id) const {
    switch (id) {
    // ChoiceFeq answers with the tab's control number. Selected answers with a 1-based position in
    // the tab widget, so the third page gives 3, and there is no widget it gives 0.
    case PropId::ChoiceFeq:
        return currentTab();
    case PropId::Selected: {
        auto* tabs = qobject_cast<QTabWidget*>(widget());
        return tabs ? tabs->currentIndex() + 1 : 0;
    }
    default:
        return Control::getProperty(id);
    }
}

void SheetControl::setProperty(PropId id, const PropValue& value) {
    switch (id) {
    case PropId::ChoiceFeq:
        selectTab(value.toInt32());
        break;
    // Selected counts 1-based over the declared children. With children {5, 8, 9}, a value of 2
    // selects control 8, while 0 or 4 is ignored.
    case PropId::Selected: {
        int index = value.toInt32();
        if (index >= 1 && index <= int(description().children.size()))
            selectTab(description().children[index - 1]);
        break;
    }
    default:
        Control::setProperty(id, value);
    }
}

// The page is created without a parent; addTab places it inside the sheet's QTabWidget. This
// returns null when the parent sheet has no tab widget yet, so the sheet must be built before its
// tabs. Adding the first page makes it current, and blocking the signal keeps that from counting
// as a selection.
QWidget* TabControl::makeWidget(QWidget*) {
    auto* sheet = window().control(parent());
    auto* tabs = sheet ? qobject_cast<QTabWidget*>(sheet->widget()) : nullptr;
    if (!tabs) return nullptr;
    auto* page = new QWidget();
    {
        QSignalBlocker block(tabs);
        tabs->addTab(page, QString());
    }
    return page;
}

// Returns -1 when the sheet, its tab widget or this page is missing, or when the page is not in
// that sheet.
int TabControl::indexInSheet() const {
    auto* sheet = window().control(parent());
    auto* tabs = sheet ? qobject_cast<QTabWidget*>(sheet->widget()) : nullptr;
    return tabs && widget() ? tabs->indexOf(widget()) : -1;
}

void TabControl::applyText() {
    auto* sheet = window().control(parent());
    if (auto* tabs = sheet ? qobject_cast<QTabWidget*>(sheet->widget()) : nullptr;
        tabs && indexInSheet() >= 0)
        tabs->setTabText(indexInSheet(), QString::fromStdString(text()));
}

} // namespace platform
