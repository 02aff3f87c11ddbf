#include "platform/progress.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

namespace platform {
namespace {

// Only the GUI thread does work that shows progress.
ProgressScope* g_innermost = nullptr;

} // namespace

ProgressScope::ProgressScope(ProgressCallback listener)
    : m_listener(std::move(listener)), m_outer(g_innermost) {
    g_innermost = this;
}

ProgressScope::~ProgressScope() {
    g_innermost = m_outer;
}

ProgressAnswer reportProgress(std::int64_t done, std::int64_t total) {
    ProgressScope* scope = g_innermost;
    // A listener of its own cannot reach itself: it may run events, and work started from one
    // (nothing should, but a test may) reports to the scope outside it.
    if (!scope || !scope->m_listener) return ProgressAnswer::Continue;
    g_innermost = scope->m_outer;
    const ProgressAnswer answer = scope->m_listener(done, total);
    g_innermost = scope;
    return answer;
}

InputHold::InputHold() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

InputHold::~InputHold() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) m_cancel = true;
        return true;
    case QEvent::Close:
        event->ignore();
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace platform
