/*
 * Keeps a mutex-guarded, process-wide stack of procedure names and a per-thread error status.
 * Every status setter and getter goes through status(), which picks the record switched in by
 * useErrorStatus or else the thread's own.
 */
#include "platform/error_manager.h"

#include "platform/os_facts.h"

namespace platform {

namespace {

// Being thread_local, a switch affects only the calling thread. The switched-in record is not
// owned here and must outlive its use.
thread_local ErrorStatus* t_switched = nullptr;

ErrorStatus& status() {
    static thread_local ErrorStatus record;
    return t_switched ? *t_switched : record;
}

} // namespace

void ErrorManager::init() {
    std::lock_guard lock(m_mutex);
    m_procedures.clear();
}

void ErrorManager::pushProcedure(std::string_view name) {
    std::lock_guard lock(m_mutex);
    m_procedures.emplace_back(name);
}

void ErrorManager::popProcedure() {
    std::lock_guard lock(m_mutex);
    if (!m_procedures.empty()) m_procedures.pop_back();
}

std::string ErrorManager::currentProcedure() const {
    std::lock_guard lock(m_mutex);
    return m_procedures.empty() ? std::string() : m_procedures.back();
}

std::size_t ErrorManager::depth() const {
    std::lock_guard lock(m_mutex);
    return m_procedures.size();
}

ErrorManager& errorManager() {
    static ErrorManager manager;
    return manager;
}

ErrorStatus* useErrorStatus(ErrorStatus* record) {
    ErrorStatus* before = t_switched;
    t_switched = record;
    return before;
}

void setError(int code, std::string_view message, std::string_view file) {
    status().code = code;
    status().message = std::string(message);
    status().file = std::string(file);
}

void setSystemError(int code, std::string_view message, int errnoValue, std::string_view file) {
    // A message "open failed" thus becomes "open failed:" followed by the system's text.
    setError(code, std::string(message) + ":" + lastErrorText(errnoValue), file);
}

void clearError() {
    // The file defaults to empty, so the message and the file are cleared along with the code.
    setError(0, {});
}

int errorCode() {
    return status().code;
}

std::string errorMessage() {
    return status().message;
}

std::string errorFile() {
    return status().file;
}

} // namespace platform
