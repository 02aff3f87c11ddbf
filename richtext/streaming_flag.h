// Whether the host is streaming its own text in or out (a load, a New, a rebinding): while it is,
// the engine's change and selection notifications are the host's doing, not the user's, so they
// neither count as changes nor reach the sink.
#pragma once

#include "base/scoped_flag.h"

namespace richtext {

class StreamingFlag {
public:
    bool isSet() const { return m_streaming; }
    // Marks the host as streaming until the returned scope ends.
    [[nodiscard]] base::ScopedFlag hold() { return base::ScopedFlag(m_streaming); }

private:
    bool m_streaming = false;
};

} // namespace richtext
