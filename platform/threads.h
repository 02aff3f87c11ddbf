// The runtime's threads: starting a procedure on a thread of its own, and posting events to a
// window of a thread. Qt keeps every widget on the GUI thread, so a started procedure runs there
// as well, as soon as its launcher next waits for events; its windows are non-modal and owned by
// the launcher's window, and it has its own error status while it runs.
#pragma once

#include <functional>

namespace platform {

class Window;

// The number of the first thread, the one that runs the program's main window.
inline constexpr int kFirstThread = 1;

// Starts `procedure` as a new runtime thread; it runs when the GUI thread next processes events
// (the launcher waits in its window's event loop meanwhile). Returns the thread's number (2, 3, ...
// never reused), or 0 when there is nothing to start or no application.
int startProcedure(std::function<void()> procedure);

// The runtime thread whose code runs now: kFirstThread outside started procedures, 0 on an
// operating-system thread other than the GUI thread.
int currentThread();

// Whether a started thread has not finished yet (queued or running).
bool threadRunning(int thread);

// The window that was current when `thread` was started, while it is still open; null otherwise.
Window* launcherWindow(int thread);

// Posts `event` for `control` to the innermost open window of `thread`. False when that thread has
// no open window. Safe from any operating-system thread (the post is then delivered later, and
// the answer is true).
bool post(int event, int control, int thread);

// Asks every open window of the threads started from `launcher` to close (a close-window event),
// so that closing a launcher's window does not leave its started windows behind.
void closeStartedWindows(const Window& launcher);

} // namespace platform
