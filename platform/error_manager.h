// The error manager: the stack of running procedure names that messages are labelled with, and the
// per-thread error status (code and message) that file operations leave for their callers.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The error code file and stream failures report; the system's text follows a ":" in the message.
inline constexpr int kFileSystemError = 97;

class ErrorManager {
public:
    // Empties the procedure stack.
    void init();
    void pushProcedure(std::string_view name);
    // Popping an empty stack does nothing.
    void popProcedure();
    // The innermost running procedure, empty when none.
    std::string currentProcedure() const;
    std::size_t depth() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_procedures;
};

// The process-wide error manager.
ErrorManager& errorManager();

// Per-thread error status: each thread sees only what it set itself.
struct ErrorStatus {
    int code = 0;
    std::string message;
    // The file the failure concerns, when it concerns one.
    std::string file;
};
// Procedures started on a runtime thread of their own run on the GUI thread (widgets live there),
// so the record the calling thread uses can be switched: null goes back to the thread's own.
// Returns the record in use before.
ErrorStatus* useErrorStatus(ErrorStatus* record);

void setError(int code, std::string_view message, std::string_view file = {});
// Sets `code` with `message`, ":" and the system's text for `errnoValue`.
void setSystemError(int code, std::string_view message, int errnoValue, std::string_view file = {});
void clearError();
int errorCode();
std::string errorMessage();
// The file named with the last error; empty when it named none.
std::string errorFile();

} // namespace platform
