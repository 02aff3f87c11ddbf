/*
 * Reports the last error to the debug channel and in a message box, and opens a target through the
 * base Execute.
 */
#include "util/kx_shell.h"

#include "platform/dialogs.h"
#include "platform/fixed_text.h"

void KXShellClass::ReportError(std::string_view context) {
    int code = 0;
    std::string description = LastErrorText(&code);
    DebugOut("Error in ShellClass, " + std::string(platform::trimTrailingBlanks(context)));
    DebugOut("(" + std::to_string(code) + ") " + description);
    platform::message("Error in ShellClass.||(" + std::to_string(code) + ") " +
                          std::string(platform::trimTrailingBlanks(description)),
                      context, platform::MessageIcon::Question, platform::Button::Ok);
}

void KXShellClass::Open(std::string_view target) {
    // Parameters stay empty and the current directory is used; the result of Execute is dropped.
    Execute("open", target, {}, {}, 0, true, true, KXShowNormal);
}
