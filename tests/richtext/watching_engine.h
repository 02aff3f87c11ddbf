// An engine in front of another that passes every request on and records, for each stream, the
// format asked for and the cursor shown meanwhile (documents stream files under the wait cursor).
#pragma once

#include "richtext/engine_relay.h"

#include <QCursor>
#include <QGuiApplication>

#include <vector>

namespace richtexttest {

using namespace richedit;

class WatchingEngine final : public richtext::EngineRelay {
public:
    explicit WatchingEngine(IRichEditEngine& inner) : m_inner(inner) {}

    std::vector<std::uint32_t> streamedIn;
    std::vector<std::uint32_t> streamedOut;
    std::vector<int> cursors; // Qt::CursorShape, -1 for none

    int streamIn(std::uint32_t format, EditStream& stream) override {
        noteCursor();
        streamedIn.push_back(format);
        return m_inner.streamIn(format, stream);
    }
    int streamOut(std::uint32_t format, EditStream& stream) override {
        noteCursor();
        streamedOut.push_back(format);
        return m_inner.streamOut(format, stream);
    }

private:
    IRichEditEngine* behind() const override { return &m_inner; }
    void noteCursor() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursors.push_back(cursor ? int(cursor->shape()) : -1);
    }

    IRichEditEngine& m_inner;
};

} // namespace richtexttest
