/*
 * Holds the queued dialog answers and idle actions behind one process-wide instance. Tests push
 * answers through the answer, choose, confirm, cancel and dismiss methods. Dialog code calls take
 * with its request, which is logged and then matched strictly against the head of the queue.
 * Window loops pull idle actions one at a time. reset empties all four collections between tests
 * but leaves the script-only and fail-when-idle overrides as they were set.
 */
#include "platform/scripted_user.h"

#include <QGuiApplication>

namespace platform {

namespace {

// Used only in the mismatch failure text; both object dialogs share one name, and the final return
// covers values outside the enum.
const char* dialogName(ScriptedUser::Dialog dialog) {
    switch (dialog) {
    case ScriptedUser::Dialog::Message:
        return "message box";
    case ScriptedUser::Dialog::File:
        return "file dialog";
    case ScriptedUser::Dialog::Printer:
        return "printer dialog";
    case ScriptedUser::Dialog::InsertObject:
    case ScriptedUser::Dialog::PasteSpecial:
        return "object dialog";
    case ScriptedUser::Dialog::Menu:
        return "popup menu";
    }
    return "dialog";
}

} // namespace

ScriptedUser& ScriptedUser::instance() {
    static ScriptedUser user;
    return user;
}

// An explicit setting wins; otherwise a non-empty SCRIVLET_SCRIPTED_USER or the offscreen Qt
// platform turns scripting on.
bool ScriptedUser::scriptOnly() const {
    if (m_scriptOnly) return *m_scriptOnly;
    if (!qEnvironmentVariableIsEmpty("SCRIVLET_SCRIPTED_USER")) return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void ScriptedUser::answerMessage(int button) {
    // Brace order follows Answer's fields: dialog, button, ok, file, filterIndex, whileShown;
    // choice, item, link and asIcon keep their defaults.
    m_answers.push_back({Dialog::Message, button, true, {}, 1, {}});
}

void ScriptedUser::chooseFile(std::string file, int filterIndex, std::function<void()> whileShown) {
    m_answers.push_back({Dialog::File, 0, true, std::move(file), filterIndex, std::move(whileShown)});
}

void ScriptedUser::cancelFileDialog() {
    m_answers.push_back({Dialog::File, 0, false, {}, 1, {}});
}

void ScriptedUser::confirmPrinterDialog() {
    m_answers.push_back({Dialog::Printer, 0, true, {}, 1, {}});
}

void ScriptedUser::cancelPrinterDialog() {
    m_answers.push_back({Dialog::Printer, 0, false, {}, 1, {}});
}

void ScriptedUser::answerInsertObject(int source, int item, std::string file, bool asIcon) {
    Answer answer{Dialog::InsertObject, 0, true, std::move(file), 1, {}};
    answer.choice = source;
    answer.item = item;
    // Only source 2 means a link to the file; sources 0 and 1 insert without linking.
    answer.link = source == 2;
    answer.asIcon = asIcon;
    m_answers.push_back(std::move(answer));
}

void ScriptedUser::answerPasteSpecial(int entry, bool link, bool asIcon) {
    Answer answer{Dialog::PasteSpecial, 0, true, {}, 1, {}};
    answer.choice = entry;
    answer.link = link;
    answer.asIcon = asIcon;
    m_answers.push_back(std::move(answer));
}

void ScriptedUser::cancelObjectDialog(Dialog dialog) {
    m_answers.push_back({dialog, 0, false, {}, 1, {}});
}

void ScriptedUser::chooseMenuItem(int id, std::function<void()> whileShown) {
    m_answers.push_back({Dialog::Menu, id, true, {}, 1, std::move(whileShown)});
}

void ScriptedUser::dismissMenu(std::function<void()> whileShown) {
    m_answers.push_back({Dialog::Menu, 0, false, {}, 1, std::move(whileShown)});
}

void ScriptedUser::whenIdle(std::function<void(Window&)> action) {
    m_idle.push_back(std::move(action));
}

// Every request is logged, answered or not. An answer queued for another kind of dialog stays at
// the head and is reported, so one stray dialog does not consume answers meant for later ones.
std::optional<ScriptedUser::Answer> ScriptedUser::take(const Request& request) {
    m_requests.push_back(request);
    if (m_answers.empty()) return std::nullopt;
    if (m_answers.front().dialog != request.dialog) {
        recordFailure("a " + std::string(dialogName(request.dialog)) +
                      " came while another answer was queued: " + request.text);
        return std::nullopt;
    }
    Answer answer = m_answers.front();
    m_answers.pop_front();
    // whileShown runs before take returns, so its effects happen while the caller still has its
    // dialog up.
    if (answer.whileShown) answer.whileShown();
    return answer;
}

// Returns an empty function when nothing is queued, so callers must test the result before calling
// it.
std::function<void(Window&)> ScriptedUser::takeIdleAction() {
    if (m_idle.empty()) return {};
    auto action = std::move(m_idle.front());
    m_idle.pop_front();
    return action;
}

void ScriptedUser::reset() {
    m_answers.clear();
    m_idle.clear();
    m_requests.clear();
    m_failures.clear();
}

} // namespace platform
