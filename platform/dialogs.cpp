/*
 * Each dialog function builds a ScriptedUser request and passes it to scripted() first. That
 * returns a queued answer or, in script-only mode with none queued, records a failure and answers
 * Cancel. Only a null result falls through to a real Qt dialog. message maps Button bits to Qt
 * standard buttons through kButtons in both directions, and its MessageBox subclass swallows
 * Escape and the close button when escapeAnswer gives 0. Every real dialog holds a FocusReturn
 * while it runs, so the keyboard goes back to the widget that had it.
 */
#include "platform/dialogs.h"

#include "platform/focus_return.h"
#include "platform/printer.h"
#include "platform/scripted_user.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <array>
#include <utility>

namespace platform {

namespace {

// The order in which buttons are checked: the first offered bit becomes the default when
// defaultButton names none, and exec's result is mapped back to a bit through the same pairs.
constexpr std::array<std::pair<int, QMessageBox::StandardButton>, 8> kButtons = {{
    {Button::Ok, QMessageBox::Ok},
    {Button::Yes, QMessageBox::Yes},
    {Button::No, QMessageBox::No},
    {Button::Abort, QMessageBox::Abort},
    {Button::Retry, QMessageBox::Retry},
    {Button::Ignore, QMessageBox::Ignore},
    {Button::Cancel, QMessageBox::Cancel},
    {Button::Help, QMessageBox::Help},
}};

// The explicit length lets a string_view that is not zero-terminated be decoded as UTF-8.
QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), int(text.size()));
}

// The dialog is parented to whichever window is active at the moment of the call, or to none when
// no window is active.
QWidget* activeParent() {
    return QApplication::activeWindow();
}

// Returns the queued answer when there is one. In script-only mode with none, it records `what`
// and the request text as a failure and returns a Cancel answer with ok false, so no real dialog
// opens. A null result means a live user must be asked.
std::optional<ScriptedUser::Answer> scripted(const ScriptedUser::Request& request, const char* what) {
    ScriptedUser& user = ScriptedUser::instance();
    std::optional<ScriptedUser::Answer> answer = user.take(request);
    if (!answer && user.scriptOnly()) {
        user.recordFailure(std::string(what) + " with no scripted answer: " + request.text);
        ScriptedUser::Answer cancel;
        cancel.dialog = request.dialog;
        cancel.button = Button::Cancel;
        cancel.ok = false;
        return cancel;
    }
    return answer;
}

// "desc|pattern|desc|pattern" -> Qt filters "desc (pattern pattern)".
QStringList qtFilters(std::string_view filter) {
    // Parts are taken in pairs, so a trailing description without a pattern is dropped. "Text
    // (*.txt)|*.txt;*.log" gives "Text (*.txt *.log)": the description's own parenthesised part is
    // cut before the patterns are appended.
    QStringList parts = qtext(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        QString description = parts[i];
        filters << (description.contains('(') ? description.section('(', 0, 0).trimmed() : description) +
                       " (" + patterns + ")";
    }
    return filters;
}

// A message box whose Escape key and close button answer what the caller says they mean, and do
// nothing when they mean nothing. Qt's own box would take No for them when there is no Cancel.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // m_escape tells the overrides that Escape has a meaning, and setEscapeButton makes Qt press
    // that button on Escape and on close.
    void setEscapeAnswer(QAbstractButton* button) {
        m_escape = button;
        setEscapeButton(button);
    }

protected:
    // Only an unmodified Escape is swallowed, and only when no escape answer was set; accepting it
    // keeps the base class from picking a button itself.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !m_escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // Ignoring the event keeps the box open.
    void closeEvent(QCloseEvent* event) override {
        if (!m_escape) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    QAbstractButton* m_escape = nullptr;
};

// value & (value - 1) clears the lowest set bit, so 64 & 63 is 0 (one bit) while 6 & 5 is 4 (two
// bits).
bool isSingleBit(int value) {
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

// The order is the caller's escapeButton when offered, then Cancel, then the only button. Yes|No
// (6) gives 0. Yes|No with escapeButton Cancel also gives 0, since Cancel is not offered. Ok alone
// gives Ok.
int escapeAnswer(int buttons, int escapeButton) {
    if (buttons == 0) buttons = Button::Ok;
    if (escapeButton != 0 && (buttons & escapeButton)) return escapeButton;
    if (buttons & Button::Cancel) return Button::Cancel;
    if (isSingleBit(buttons)) return buttons;
    return 0;
}

int message(std::string_view text, std::string_view caption, int icon, int buttons, int defaultButton,
            int escapeButton) {
    if (buttons == 0) buttons = Button::Ok;
    const int onEscape = escapeAnswer(buttons, escapeButton);
    ScriptedUser::Request request{ScriptedUser::Dialog::Message,
                                  std::string(text),
                                  std::string(caption),
                                  icon,
                                  buttons,
                                  defaultButton,
                                  {}};
    // A scripted Escape that means nothing leaves the box up for the next scripted answer.
    while (auto answer = scripted(request, "message box")) {
        // Any answer other than Escape is returned unchanged; this includes the Cancel that
        // scripted() makes up in script-only mode.
        if (answer->button != Button::Escape) return answer->button;
        // An Escape with no meaning loops back for the next scripted answer. When the queue is
        // empty, scripted() returns null and the real box is shown.
        if (onEscape != 0) return onEscape;
    }

    MessageBox box(activeParent());
    box.setWindowTitle(qtext(caption));
    // Each "|" in the text becomes a line break.
    box.setText(qtext(text).replace('|', '\n'));
    switch (icon) {
    case MessageIcon::Hand:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Asterisk:
        box.setIcon(QMessageBox::Information);
        break;
    // Icon numbers not listed here, MessageIcon::None among them, leave the box without an icon.
    default:
        break;
    }
    QMessageBox::StandardButtons standard;
    QMessageBox::StandardButton first = QMessageBox::NoButton, chosenDefault = QMessageBox::NoButton;
    for (const auto& [bit, qt] : kButtons)
        if (buttons & bit) {
            standard |= qt;
            if (first == QMessageBox::NoButton) first = qt;
            // The default is matched by exact bit, so 0 or a button not offered falls back to the
            // first offered one.
            if (bit == defaultButton) chosenDefault = qt;
        }
    box.setStandardButtons(standard);
    box.setDefaultButton(chosenDefault != QMessageBox::NoButton ? chosenDefault : first);
    for (const auto& [bit, qt] : kButtons)
        if (bit == onEscape) box.setEscapeAnswer(box.button(qt));
    // Its destructor runs as the function returns, after exec.
    const FocusReturn focusBack;
    int result = box.exec();
    for (const auto& [bit, qt] : kButtons)
        if (result == qt) return bit;
    // Used for a result that matches no standard button in the table.
    return onEscape != 0 ? onEscape : Button::Cancel;
}

bool fileDialog(std::string_view title, std::string& fileName, std::string_view filter, int flags,
                int* filterIndex) {
    ScriptedUser::Request request{
        ScriptedUser::Dialog::File, std::string(title), std::string(filter), 0, flags, 0, {}};
    if (auto answer = scripted(request, "file dialog")) {
        // A refused scripted answer leaves fileName and *filterIndex untouched.
        if (!answer->ok) return false;
        fileName = answer->file;
        if (filterIndex) *filterIndex = answer->filterIndex;
        return true;
    }
    QStringList filters = qtFilters(filter);
    QString selected;
    // The dialog starts on filter *filterIndex when it lies in 1..count, otherwise on the first
    // filter.
    if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
        selected = filters[*filterIndex - 1];
    else if (!filters.isEmpty())
        selected = filters.first();
    // fileName on entry is the starting path shown in the dialog.
    QString start = QString::fromStdString(fileName);
    const FocusReturn focusBack;
    QString chosen =
        (flags & FileFlag::Save)
            ? QFileDialog::getSaveFileName(activeParent(), qtext(title), start, filters.join(";;"), &selected)
            : QFileDialog::getOpenFileName(activeParent(), qtext(title), start, filters.join(";;"),
                                           &selected);
    // An empty result means the user cancelled; fileName keeps its starting value.
    if (chosen.isEmpty()) return false;
    fileName = chosen.toStdString();
    // indexOf gives -1 when the selected text is not one of the filters, which stores 0.
    if (filterIndex) *filterIndex = int(filters.indexOf(selected)) + 1;
    return true;
}

bool printerDialog(std::string_view title) {
    ScriptedUser::Request request{ScriptedUser::Dialog::Printer, std::string(title), {}, 0, 0, 0, {}};
    // A scripted answer only reports ok; the current printer's settings stay as they were.
    if (auto answer = scripted(request, "printer dialog")) return answer->ok;
    // The dialog edits the shared current printer in place, so accepted settings stay on it for
    // later printing.
    QPrintDialog dialog(&currentPrinter(), activeParent());
    dialog.setWindowTitle(qtext(title));
    const FocusReturn focusBack;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
