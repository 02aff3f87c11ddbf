/*
 * Decides whether desktop visual styles are active, unless tests force the answer, by looking at
 * Qt's style keys. It also themes a window's palette and the line height of its list controls.
 */
#include "platform/theme_manager.h"

#include "platform/window.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace platform {

ThemeManager& themeManager() {
    static ThemeManager manager;
    return manager;
}

bool ThemeManager::visualStylesActive() const {
    if (m_forced) return *m_forced;
    // Qt always carries "Windows" and "Fusion"; any further style comes from the desktop.
    for (const QString& key : QStyleFactory::keys())
        if (key.compare("Windows", Qt::CaseInsensitive) != 0 &&
            key.compare("Fusion", Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

void ThemeManager::themeWindow(Window& window, bool setWindowColor, int listLineHeight) const {
    if (setWindowColor && window.widget())
        window.widget()->setPalette(QApplication::style()->standardPalette());
    // nextControl is walked from 0 until it returns 0. Only lists and drop lists whose line height
    // is still 0 get the given default, so explicitly set heights are kept.
    for (int n = window.nextControl(0); n; n = window.nextControl(n)) {
        Control* c = window.control(n);
        if (c && (c->kind() == ControlKind::List || c->kind() == ControlKind::DropList) &&
            c->getProperty(PropId::LineHeight).toInt() == 0)
            c->setProperty(PropId::LineHeight, listLineHeight);
    }
}

} // namespace platform
