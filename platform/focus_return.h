// Gives the keyboard back, when a dialog closes, to the widget that had it when the dialog opened.
// A window manager usually does this; without one (a bare X server, some kiosk sessions) the
// keyboard goes nowhere and the user's next keys are lost.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace platform {

class FocusReturn {
public:
    FocusReturn() : m_focus(QApplication::focusWidget()) {}
    ~FocusReturn() {
        if (!m_focus || !m_focus->isVisible()) return;
        m_focus->activateWindow();
        m_focus->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_focus;
};

} // namespace platform
