// The scripted user: answers for message boxes, file dialogs, printer dialogs and popup menus queued
// by tests, and actions to run when a window's loop has nothing to do. When a dialog is asked for and no
// answer is queued while no person can answer (tests, the offscreen platform), the request is
// recorded as a failure and answered Cancel: nothing ever blocks.
#pragma once

#include "platform/popup_menu.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Window;

class ScriptedUser {
public:
    enum class Dialog { Message, File, Printer, InsertObject, PasteSpecial, Menu };

    struct Answer {
        Dialog dialog = Dialog::Message;
        int button = 0;      // message: the button chosen; menu: the id of the item chosen
        bool ok = false;     // file and printer: confirmed; menu: an item was chosen
        std::string file;    // file: the name chosen
        int filterIndex = 1; // file: the filter chosen, 1-based
        // Runs while the dialog is up, before it answers: what a real dialog brings about in the
        // meantime (it takes the focus from the window, say).
        std::function<void()> whileShown;
        // Insert Object: choice is the source (0 a new object of type `item`, 1 from `file`, 2 a link
        // to `file`). Paste Special: choice is the listed entry, 0-based, pasted as a link or not.
        int choice = 0;
        int item = 0;
        bool link = false;
        bool asIcon = false; // both: "Display As Icon" checked
    };

    // What a dialog was asked, as the program asked it.
    struct Request {
        Dialog dialog = Dialog::Message;
        std::string text;    // message text; dialog title for file and printer dialogs
        std::string caption; // message caption; file filter
        int icon = 0;
        int buttons = 0;
        int defaultButton = 0;
        std::vector<MenuItem> menu; // menu: its items as shown, with ids and greyed states
    };

    static ScriptedUser& instance();

    // Tests: whether dialogs must come from the script (default: when the platform is offscreen or
    // SCRIVLET_SCRIPTED_USER is set).
    bool scriptOnly() const;
    void setScriptOnly(std::optional<bool> on) { m_scriptOnly = on; }
    // Whether a window loop with nothing queued and nothing scripted is a failure (recorded, and
    // the window is asked to close) rather than a wait for a person. Default: as scriptOnly();
    // the program's entry turns it off.
    bool failWhenIdle() const { return m_failWhenIdle ? *m_failWhenIdle : scriptOnly(); }
    void setFailWhenIdle(std::optional<bool> on) { m_failWhenIdle = on; }

    void answerMessage(int button);
    void chooseFile(std::string file, int filterIndex = 1, std::function<void()> whileShown = {});
    void cancelFileDialog();
    void confirmPrinterDialog();
    void cancelPrinterDialog();
    // Popup menus: choose the item with this id (a greyed or missing one is a failure), or close
    // the menu without a choice.
    void chooseMenuItem(int id, std::function<void()> whileShown = {});
    void dismissMenu(std::function<void()> whileShown = {});
    // Whether the next answer is for this kind of dialog and has something to do while it is up.
    bool nextAnswerWatches(Dialog dialog) const {
        return !m_answers.empty() && m_answers.front().dialog == dialog && m_answers.front().whileShown;
    }
    void answerInsertObject(int source, int item, std::string file = {}, bool asIcon = false);
    void answerPasteSpecial(int entry, bool link = false, bool asIcon = false);
    void cancelObjectDialog(Dialog dialog);
    // Runs `action` with the innermost open window when its loop is next idle.
    void whenIdle(std::function<void(Window&)> action);

    // Dialog side: the next queued answer for this kind of dialog, if the next answer is one.
    std::optional<Answer> take(const Request& request);
    // Loop side: the next idle action, or an empty function.
    std::function<void(Window&)> takeIdleAction();
    bool hasIdleActions() const { return !m_idle.empty(); }

    const std::vector<Request>& requests() const { return m_requests; }
    const std::vector<std::string>& failures() const { return m_failures; }
    void recordFailure(std::string what) { m_failures.push_back(std::move(what)); }
    int pendingAnswers() const { return int(m_answers.size()); }
    // Forgets answers, actions, requests and failures.
    void reset();

private:
    std::deque<Answer> m_answers;
    std::deque<std::function<void(Window&)>> m_idle;
    std::vector<Request> m_requests;
    std::vector<std::string> m_failures;
    std::optional<bool> m_scriptOnly;
    std::optional<bool> m_failWhenIdle;
};

} // namespace platform
