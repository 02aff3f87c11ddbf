#include "platform/dialogs.h"

#include "platform/printer.h"
#include "platform/scripted_user.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <array>
#include <utility>

namespace platform {

namespace {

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

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), int(text.size()));
}

QWidget* activeParent() {
    return QApplication::activeWindow();
}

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

} // namespace

int message(std::string_view text, std::string_view caption, int icon, int buttons, int defaultButton) {
    if (buttons == 0) buttons = Button::Ok;
    ScriptedUser::Request request{
        ScriptedUser::Dialog::Message, std::string(text), std::string(caption), icon, buttons, defaultButton};
    if (auto answer = scripted(request, "message box")) return answer->button;

    QMessageBox box(activeParent());
    box.setWindowTitle(qtext(caption));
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
    default:
        break;
    }
    QMessageBox::StandardButtons standard;
    QMessageBox::StandardButton first = QMessageBox::NoButton, chosenDefault = QMessageBox::NoButton;
    for (const auto& [bit, qt] : kButtons)
        if (buttons & bit) {
            standard |= qt;
            if (first == QMessageBox::NoButton) first = qt;
            if (bit == defaultButton) chosenDefault = qt;
        }
    box.setStandardButtons(standard);
    box.setDefaultButton(chosenDefault != QMessageBox::NoButton ? chosenDefault : first);
    int result = box.exec();
    for (const auto& [bit, qt] : kButtons)
        if (result == qt) return bit;
    return (buttons & Button::Cancel) ? Button::Cancel : Button::No;
}

bool fileDialog(std::string_view title, std::string& fileName, std::string_view filter, int flags,
                int* filterIndex) {
    ScriptedUser::Request request{
        ScriptedUser::Dialog::File, std::string(title), std::string(filter), 0, flags, 0};
    if (auto answer = scripted(request, "file dialog")) {
        if (!answer->ok) return false;
        fileName = answer->file;
        if (filterIndex) *filterIndex = answer->filterIndex;
        return true;
    }
    QStringList filters = qtFilters(filter);
    QString selected;
    if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
        selected = filters[*filterIndex - 1];
    else if (!filters.isEmpty())
        selected = filters.first();
    QString start = QString::fromStdString(fileName);
    QString chosen =
        (flags & FileFlag::Save)
            ? QFileDialog::getSaveFileName(activeParent(), qtext(title), start, filters.join(";;"), &selected)
            : QFileDialog::getOpenFileName(activeParent(), qtext(title), start, filters.join(";;"),
                                           &selected);
    if (chosen.isEmpty()) return false;
    fileName = chosen.toStdString();
    if (filterIndex) *filterIndex = int(filters.indexOf(selected)) + 1;
    return true;
}

bool printerDialog(std::string_view title) {
    ScriptedUser::Request request{ScriptedUser::Dialog::Printer, std::string(title), {}, 0, 0, 0};
    if (auto answer = scripted(request, "printer dialog")) return answer->ok;
    QPrintDialog dialog(&currentPrinter(), activeParent());
    dialog.setWindowTitle(qtext(title));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
