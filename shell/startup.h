// Process start-up and shut-down: the command line, the runtime, the theme and error managers, the
// settings store on "Scrivlet.INI", the main window, then the store's bookkeeping and exit code 0.
// SIGTERM and SIGINT close the open windows the normal way, so placements and bookkeeping are still
// written.
#pragma once

#include <QStringList>

#include <string>

namespace shell {

// What the command line asks for: run (with the document to open, if any), or print `output` and
// end with `exitCode` (--help, --version, or a command line the program does not understand).
struct CommandLine {
    enum class Action { Run, Print };
    Action action = Action::Run;
    std::string file;
    std::string output;
    int exitCode = 0;
};

// Reads the program's arguments (the first is the program itself). Qt's own options, such as
// -platform, are left to the runtime when `qtOptionsRemoved` is false.
CommandLine parseCommandLine(const QStringList& arguments, bool qtOptionsRemoved);

// The whole program; returns the process exit code: 0, or 1 for a command line it does not
// understand.
int RunProgram(int argc, char** argv);

// Routes SIGTERM and SIGINT into close-window events for the open windows, innermost first; the
// same signal again ends the process at once. Needs a running QCoreApplication; safe to call more
// than once.
void installTerminationHandler();

} // namespace shell
