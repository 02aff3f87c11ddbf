#include "shell/startup.h"

#include "platform/current_window.h"
#include "platform/error_manager.h"
#include "platform/ini_manager.h"
#include "platform/scripted_user.h"
#include "platform/theme_manager.h"
#include "platform/window.h"
#include "richtext/rich_text_control.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shell {

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    // Only async-signal-safe work here: one byte through the pipe wakes the event loop.
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

void closeAllWindows() {
    std::vector<platform::Window*> windows = platform::Window::openWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->post(platform::Event::CloseWindow);
}

} // namespace

void installTerminationHandler() {
    if (g_signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        closeAllWindows();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The first signal asks the windows to close, which waits for the event loop; a second one,
    // when the program is too busy to get there, ends it at once by the default action.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int RunProgram(int argc, char** argv) {
    // 1. The runtime. With no display to show on (and no platform chosen), or a runtime already
    // running in this process, start-up fails: end at once with 0, showing nothing.
    if (QCoreApplication::instance()) return 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // No window is shown, but whoever started us from a terminal deserves to know why.
        std::fputs("scrivlet: no display to open windows on (DISPLAY and WAYLAND_DISPLAY are unset)\n",
                   stderr);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Scrivlet");
    // A person answers this program's dialogs, however long it waits.
    platform::ScriptedUser::instance().setFailWhenIdle(false);
    installTerminationHandler();
    platform::installCurrentWindowProvider();
    // Rich-text controls of every window are the host's.
    richtext::registerRichTextControlKind();

    // 2. Process-wide objects in their order: theme manager, error manager, settings store.
    platform::themeManager();
    platform::errorManager();
    platform::iniManager();
    // 4.1 - 4.4
    platform::errorManager().init();
    platform::iniManager().init("Scrivlet.INI", platform::IniManager::StorageKind::IniFile);
    MainWindow();
    platform::iniManager().shutdown();
    // 5. The runtime closes what is still open as `app` goes.
    return 0;
}

} // namespace shell
