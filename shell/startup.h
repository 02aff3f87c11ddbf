// Process start-up and shut-down: the runtime, the theme and error managers, the settings store on
// "Scrivlet.INI", the main window, then the store's bookkeeping and exit code 0. SIGTERM and SIGINT
// close the open windows the normal way, so placements and bookkeeping are still written.
#pragma once

namespace shell {

// The whole program; returns the process exit code (always 0).
int RunProgram(int argc, char** argv);

// Routes SIGTERM and SIGINT into close-window events for the open windows, innermost first; the
// same signal again ends the process at once. Needs a running QCoreApplication; safe to call more
// than once.
void installTerminationHandler();

} // namespace shell
