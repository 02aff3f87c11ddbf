// A flag that is set for as long as a scope lives and then goes back to what it was, so that a
// nested use, or an early return, never leaves it set or clears it under an outer use.
#pragma once

namespace base {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = m_was; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace base
