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
#include <QCommandLineParser>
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

void print(const CommandLine& line) {
    // What was asked for goes to standard output; what went wrong to standard error.
    std::fputs(line.output.c_str(), line.exitCode == 0 ? stdout : stderr);
    std::fflush(line.exitCode == 0 ? stdout : stderr);
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, bool qtOptionsRemoved) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Write formatted text and take it away as RTF source, or as RTF source for program code."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("An RTF or text file to open as the main window's text."),
                                 QStringLiteral("[file]"));
    const bool understood = parser.parse(arguments);

    CommandLine line;
    // Asking for help or the version is answered even beside something the program does not know.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Print;
        // Before the runtime exists the parser cannot know the program's name.
        line.output = parser.helpText()
                          .replace(QStringLiteral("<executable_name>"), QStringLiteral("scrivlet"))
                          .toStdString();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Print;
        line.output = "scrivlet " SCRIVLET_VERSION "\n";
        return line;
    }
    // Before the runtime has taken its own options (-platform xcb), they look unknown here.
    if (!qtOptionsRemoved) return line;
    const QStringList files = parser.positionalArguments();
    if (!understood || files.size() > 1) {
        line.action = CommandLine::Action::Print;
        line.exitCode = 1;
        line.output = "scrivlet: " +
                      (understood ? std::string("give one file at most") : parser.errorText().toStdString()) +
                      "\nTry 'scrivlet --help' for more information.\n";
        return line;
    }
    if (!files.isEmpty()) line.file = files.front().toStdString();
    return line;
}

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
    QCoreApplication::setApplicationName("Scrivlet");
    QCoreApplication::setApplicationVersion(SCRIVLET_VERSION);
    // The window system matches the windows to the installed desktop entry (and its icon) by this.
    QGuiApplication::setDesktopFileName(SCRIVLET_APP_ID);
    // --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (CommandLine early = parseCommandLine(arguments, false); early.action == CommandLine::Action::Print) {
        print(early);
        return early.exitCode;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // No window is shown, but whoever started us from a terminal deserves to know why.
        std::fputs("scrivlet: no display to open windows on (DISPLAY and WAYLAND_DISPLAY are unset)\n",
                   stderr);
        return 0;
    }
    QApplication app(argc, argv);
    const CommandLine line = parseCommandLine(QCoreApplication::arguments(), true);
    if (line.action == CommandLine::Action::Print) {
        print(line);
        return line.exitCode;
    }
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
    MainWindow(line.file);
    platform::iniManager().shutdown();
    // 5. The runtime closes what is still open as `app` goes.
    return 0;
}

} // namespace shell
