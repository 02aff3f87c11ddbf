// Sheets and their tabs. Controls inside a tab live on the window's surface like every other
// control, so that positions stay window-relative; they show only while their tab is current.
#include "platform/controls.h"

#include "platform/window.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace platform {

QWidget* SheetControl::makeWidget(QWidget* surface) {
    auto* tabs = new QTabWidget(surface);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int) {
        m_window.refreshVisibility();
        newSelection();
    });
    return tabs;
}

void SheetControl::afterCreate() {
    applyLook();
}

void SheetControl::applyLook() {
    if (auto* tabs = qobject_cast<QTabWidget*>(m_widget.data())) tabs->tabBar()->setVisible(!m_wizard);
}

int SheetControl::currentTab() const {
    auto* tabs = qobject_cast<QTabWidget*>(m_widget.data());
    if (!tabs) return 0;
    QWidget* page = tabs->currentWidget();
    for (int child : m_desc.children)
        if (Control* tab = m_window.control(child); tab && tab->widget() == page && page) return child;
    return 0;
}

void SheetControl::selectTab(int tabNumber) {
    auto* tabs = qobject_cast<QTabWidget*>(m_widget.data());
    Control* tab = m_window.control(tabNumber);
    if (!tabs || !tab || tab->parent() != number()) return;
    {
        QSignalBlocker block(tabs); // a choice by the program is no user's new selection
        tabs->setCurrentWidget(tab->widget());
    }
    m_window.refreshVisibility();
}

PropValue SheetControl::getProperty(PropId id) const {
    switch (id) {
    case PropId::ChoiceFeq:
        return currentTab();
    case PropId::Selected: {
        auto* tabs = qobject_cast<QTabWidget*>(m_widget.data());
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
    case PropId::Selected: {
        int index = value.toInt32();
        if (index >= 1 && index <= int(m_desc.children.size())) selectTab(m_desc.children[index - 1]);
        break;
    }
    default:
        Control::setProperty(id, value);
    }
}

QWidget* TabControl::makeWidget(QWidget*) {
    auto* sheet = m_window.control(parent());
    auto* tabs = sheet ? qobject_cast<QTabWidget*>(sheet->widget()) : nullptr;
    if (!tabs) return nullptr;
    auto* page = new QWidget();
    {
        QSignalBlocker block(tabs);
        tabs->addTab(page, QString());
    }
    return page;
}

int TabControl::indexInSheet() const {
    auto* sheet = m_window.control(parent());
    auto* tabs = sheet ? qobject_cast<QTabWidget*>(sheet->widget()) : nullptr;
    return tabs && m_widget ? tabs->indexOf(m_widget) : -1;
}

void TabControl::applyText() {
    auto* sheet = m_window.control(parent());
    if (auto* tabs = sheet ? qobject_cast<QTabWidget*>(sheet->widget()) : nullptr;
        tabs && indexInSheet() >= 0)
        tabs->setTabText(indexInSheet(), QString::fromStdString(m_text));
}

} // namespace platform
