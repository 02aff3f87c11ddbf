/*
 * Runs started procedures as queued calls on the GUI thread, keyed by number in one registry.
 * startProcedure stores a record and queues runThread. runThread installs the thread's number and
 * its own error status around the procedure, then restores both and erases the record. post and
 * closeStartedWindows send events to the windows whose thread number matches. The registry is read
 * only on the GUI thread; calls from other threads get empty answers or are re-queued there.
 */
#include "platform/threads.h"

#include "platform/error_manager.h"
#include "platform/runtime_ids.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <map>
#include <memory>

namespace platform {

namespace {

struct ThreadRecord {
    std::function<void()> procedure;
    Window* launcher = nullptr;
    ErrorStatus status; // the thread's own error status while its procedure runs
    bool running = false;
};

// Touched on the GUI thread only.
struct Threads {
    std::map<int, std::unique_ptr<ThreadRecord>> records;
    int last = kFirstThread;
    int current = kFirstThread;
};

Threads& threads() {
    static Threads t;
    return t;
}

bool onGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool isOpenWindow(const Window* window) {
    const auto& open = Window::openWindows();
    return window && std::find(open.begin(), open.end(), window) != open.end();
}

void runThread(int number) {
    Threads& t = threads();
    auto it = t.records.find(number);
    // A record that is gone (already finished) or already running is not run a second time.
    if (it == t.records.end() || it->second->running) return;
    ThreadRecord& record = *it->second;
    record.running = true;
    // The outer number and error status are saved and restored, so a procedure that starts while
    // another is running hands both back to it when it ends.
    const int outer = t.current;
    t.current = number;
    ErrorStatus* outerStatus = useErrorStatus(&record.status);
    // The record stays in the map while the procedure runs, so threadRunning, launcherWindow and
    // closeStartedWindows still see this thread during it.
    std::function<void()> procedure = std::move(record.procedure);
    procedure();
    useErrorStatus(outerStatus);
    t.current = outer;
    t.records.erase(number);
}

// openWindows is searched from its end, and the first open window of the thread takes the event.
bool postNow(int event, int control, int thread) {
    const auto& open = Window::openWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->thread() == thread && (*it)->isOpen()) {
            (*it)->post(event, control);
            return true;
        }
    return false;
}

} // namespace

int startProcedure(std::function<void()> procedure) {
    if (!procedure || !onGuiThread()) return 0;
    Threads& t = threads();
    // Numbers start at kFirstThread + 1 = 2 and only grow, so a finished thread's number is never
    // handed out again.
    const int number = ++t.last;
    auto record = std::make_unique<ThreadRecord>();
    record->procedure = std::move(procedure);
    record->launcher = Window::current();
    t.records.emplace(number, std::move(record));
    // A queued call runs only when the application next processes events, not inside
    // startProcedure.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [number] { runThread(number); }, Qt::QueuedConnection);
    return number;
}

int currentThread() {
    return onGuiThread() ? threads().current : 0;
}

bool threadRunning(int thread) {
    return onGuiThread() && threads().records.count(thread) != 0;
}

Window* launcherWindow(int thread) {
    if (!onGuiThread()) return nullptr;
    auto it = threads().records.find(thread);
    if (it == threads().records.end()) return nullptr;
    // The launcher pointer is returned only while that window is still in the open-window list.
    return isOpenWindow(it->second->launcher) ? it->second->launcher : nullptr;
}

bool post(int event, int control, int thread) {
    if (onGuiThread()) return postNow(event, control, thread);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // From another operating-system thread the post is queued to the application's thread, and
    // true is returned even if no window of that thread is open when it arrives.
    QMetaObject::invokeMethod(
        app, [event, control, thread] { postNow(event, control, thread); }, Qt::QueuedConnection);
    return true;
}

void closeStartedWindows(const Window& launcher) {
    if (!onGuiThread()) return;
    std::vector<int> started;
    for (const auto& [number, record] : threads().records)
        if (record->launcher == &launcher && record->running) started.push_back(number);
    if (started.empty()) return;
    // Copy: a close-window event may reach further launchers and their windows in turn.
    const std::vector<Window*> open = Window::openWindows();
    for (Window* window : open)
        if (std::find(started.begin(), started.end(), window->thread()) != started.end() &&
            isOpenWindow(window))
            window->post(Event::CloseWindow);
}

} // namespace platform
