// Helpers for end-to-end tests: the real windows with the real rich-text control, driven as a user
// drives them (clicks, keys, list choices) through the runtime and the scripted user.
#pragma once

#include "platform/control_factory.h"
#include "platform/dialogs.h"
#include "platform/ini_manager.h"
#include "platform/scripted_user.h"
#include "platform/theme_manager.h"
#include "platform/window.h"
#include "richtext/host_control.h"
#include "tests/support/runtime_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace e2e {

class EndToEndTest : public testsupport::RuntimeTest {
protected:
    platform::ScopedControlKind richText{platform::ControlKind::RichText, richtext::makeRichTextControl};
};

// Pictures for reviewers go under build/screenshots/: the path of one, and a window as drawn.
QString screenshotPath(const QString& name);
void saveShot(platform::Window& w, const char* name);

inline int control(platform::Window& w, const char* use) {
    return w.controlNumber(use);
}

inline QWidget* widgetOf(platform::Window& w, const char* use) {
    platform::Control* c = w.control(w.controlNumber(use));
    return c ? c->widget() : nullptr;
}

inline void click(platform::Window& w, const char* use) {
    auto* button = qobject_cast<QAbstractButton*>(widgetOf(w, use));
    ASSERT_NE(button, nullptr) << use;
    ASSERT_TRUE(button->isEnabled()) << use;
    button->click();
}

// The engine window inside a rich-text control.
inline QTextEdit* engineOf(platform::Window& w, const char* use = "?LOC:RTF") {
    QWidget* host = widgetOf(w, use);
    return host ? host->findChild<QTextEdit*>() : nullptr;
}

inline void key(QWidget* target, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Types text into the focused engine window, one key at a time ("\n" is Return).
inline void type(QTextEdit* engine, const std::string& text) {
    engine->setFocus();
    for (char c : text) {
        if (c == '\n')
            key(engine, Qt::Key_Return);
        else
            key(engine, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
    }
}

// Keys go where a person's keys go: to the widget that has the focus once the window is active (an
// activated window gives it to its focus widget, or else to the first in tab order).
inline void typeIntoFocus(platform::Window& w, const std::string& text) {
    w.widget()->activateWindow();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    for (char c : text)
        key(focus, c == ' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
}

// Chooses a row of a drop-down list as a user does: the list's own activation.
void chooseRow(platform::Window& w, const char* use, int row);

} // namespace e2e

namespace e2e {

// The host control behind a window's rich-text control.
inline richtext::IRichTextControl* hostOf(platform::Window& w, const char* use = "?LOC:RTF") {
    const std::int64_t address = w.property(w.controlNumber(use), platform::PropId::Interface).toInt();
    return reinterpret_cast<richtext::IRichTextControl*>(static_cast<std::intptr_t>(address));
}

// Moves the caret to the start of the `word`-th word (0-based) of the first line, then selects
// `length` characters, with the keys a user would press.
inline void selectWord(QTextEdit* engine, int word, int length) {
    key(engine, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < word; ++i)
        key(engine, Qt::Key_Right, Qt::ControlModifier);
    for (int i = 0; i < length; ++i)
        key(engine, Qt::Key_Right, Qt::ShiftModifier);
}

} // namespace e2e
