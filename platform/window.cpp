/*
 * Turns a window description into a Qt top-level window of numbered controls and runs the loop
 * that hands its procedure one queued event at a time. Events enter the queue through enqueue,
 * from the surface's close box and keys, from controls, from the timer, from the scripted user and
 * from post on other threads. They leave through nextEvent, which sleeps in a nested QEventLoop
 * that each enqueue, close or surface destruction quits. A process-wide stack of open windows,
 * innermost last, decides modality and which window is current. The alert-key filter and the focus
 * ring hang off the surface and go with it.
 */
#include "platform/window.h"

#include "platform/control_factory.h"
#include "platform/controls.h"
#include "platform/font_map.h"
#include "platform/icon_map.h"
#include "platform/scripted_user.h"
#include "platform/threads.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform {

class WindowSurface : public QWidget {
public:
    // With an owner the surface is the owner surface's child yet, through Qt::Window, a top-level
    // window of its own; with none it has no parent.
    WindowSurface(Window& window, QWidget* owner) : QWidget(owner, Qt::Window), m_window(window) {}
    // An owner's surface takes its owned windows with it; their loops must not wait on.
    ~WindowSurface() override { m_window.surfaceDestroyed(); }
    // Only Window::close sets this, just before the surface is deleted; until then every close
    // request is refused and becomes a close-window event.
    bool allowClose = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (allowClose) {
            event->accept();
            return;
        }
        // The close box asks; the procedure decides on its close-window event.
        event->ignore();
        m_window.surfaceCloseRequested();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The base handler runs first, so the resize handler and the focus ring see the new size.
        m_window.surfaceResized();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Key and modifiers are packed into one int, the same form that alert lists and button
        // keys use; a key the window does not take goes on to normal handling.
        if (!m_window.surfaceKeyPressed(event->key() | int(event->modifiers())))
            QWidget::keyPressEvent(event);
    }

private:
    // The Window outlives its surface, because its destructor closes the window and close deletes
    // the surface.
    Window& m_window;
};

namespace {

// What a screen reader says for a control whose description gives it no text of its own: a control
// on a tab (each of the main window's views) is called what its tab is called; a picture button, a
// list or a text by its tip, else by its status-line message; a text with neither by its window.
QString spokenName(const Window& window, const Control& control) {
    // Strips the '&' that marks an underlined letter, so "&Save" is spoken as "Save".
    auto plain = [](std::string_view text) { return QString::fromStdString(std::string(text)).remove('&'); };
    // control(0) is null, so a control placed straight on the window skips this step.
    if (const Control* tab = window.control(control.parent()); tab && tab->kind() == ControlKind::Tab)
        return plain(tab->getProperty(PropId::Text).toText());
    if (!control.description().tip.empty()) return plain(control.description().tip);
    if (!control.description().msg.empty()) return plain(control.description().msg);
    switch (control.kind()) {
    case ControlKind::Text:
    case ControlKind::Entry:
    case ControlKind::RichText:
    case ControlKind::List:
    case ControlKind::DropList:
        return plain(window.title());
    default:
        return {};
    }
}

// Visits every control from 1 to the count, because nextControl(0) gives 1 and the last control
// gives 0; createControl does not call this, so controls made after open get no name here.
void nameForScreenReaders(const Window& window) {
    for (int n = window.nextControl(0); n; n = window.nextControl(n)) {
        const Control* control = window.control(n);
        QWidget* widget = control ? control->widget() : nullptr;
        // A name already set by the control's own creation is kept.
        if (!widget || !widget->accessibleName().isEmpty()) continue;
        // A button's own text is its name already.
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
            continue;
        const QString name = spokenName(window, *control);
        if (name.isEmpty()) continue;
        widget->setAccessibleName(name);
        // The parts a reader reaches inside: the text of a control that holds its editor in a frame,
        // a drop list's list, and scroll bars, which say whose they are.
        for (auto* part : widget->findChildren<QAbstractScrollArea*>())
            if (part->accessibleName().isEmpty()) part->setAccessibleName(name);
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view())
            combo->view()->setAccessibleName(name);
        for (auto* bar : widget->findChildren<QScrollBar*>())
            if (bar->accessibleName().isEmpty())
                bar->setAccessibleName(name + (bar->orientation() == Qt::Vertical
                                                   ? QStringLiteral(", vertical")
                                                   : QStringLiteral(", horizontal")));
    }
}

} // namespace

// Alert keys fire whichever control of the window has the focus: the filter sees every key press
// of the application and takes those meant for a widget of its own window.
class AlertKeyFilter : public QObject {
public:
    // Parented to the surface, so the filter is deleted with it, and Qt then drops it from the
    // application's filters.
    AlertKeyFilter(Window& window, QWidget* surface)
        : QObject(surface), m_window(window), m_surface(surface) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        // Only key presses on a widget whose top-level window is this surface; other windows' keys
        // pass untouched.
        if (static_cast<QWidget*>(watched)->window() != m_surface) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // True swallows the key, so the focused control never sees an alert key or a key that
        // pressed a button.
        return m_window.surfaceKeyPressed(key->key() | int(key->modifiers()));
    }

private:
    Window& m_window;
    QWidget* m_surface;
};

// The keyboard focus made visible: a ring in the highlight colour around whichever control of the
// window has the focus. Flat tool buttons and drop lists of some styles draw no focus of their own,
// and a person leaving the text with the keyboard must see where the keys go.
class FocusFrame : public QWidget {
public:
    // Ring width in pixels; the frame reaches this far outside the control on every side.
    static constexpr int kWidth = 2;
    // surfaceResized finds the frame among the surface's direct children by this object name.
    static constexpr const char* kName = "scrivletFocusFrame";

    explicit FocusFrame(QWidget* surface) : QWidget(surface) {
        setObjectName(QString::fromLatin1(kName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // Clicks pass through to the control underneath, nothing but the ring is painted, and the
        // frame never takes the focus itself.
        setFocusPolicy(Qt::NoFocus);
        hide();
        // The signal covers the whole application; follow drops focus changes in other windows.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    }

    // Puts the ring where the focused control is now (after the window was laid out anew).
    void place() {
        QWidget* surface = parentWidget();
        // Hidden when nothing has the focus, or when the focused widget is not visible within the
        // surface, for instance on a hidden tab page.
        if (!m_target || !surface || !m_target->isVisibleTo(surface)) {
            hide();
            return;
        }
        const QRect area(m_target->mapTo(surface, QPoint(0, 0)), m_target->size());
        // A control at (10, 20) of 80 by 24 gives a frame at (8, 18) of 84 by 28.
        setGeometry(area.adjusted(-kWidth, -kWidth, kWidth, kWidth));
        // Lifts the frame above the surface's other direct children so the ring is drawn over its
        // neighbours.
        raise();
        show();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
        // Events are only watched, never consumed.
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal half = kWidth / 2.0;
        // The pen is centred on the path, so an inset of half its width keeps the whole line
        // inside the frame: 84 by 28 is drawn from 1 to 83 and from 1 to 27.
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }

private:
    // The control and the containers it moves with: any of them moving moves the ring.
    void watch(bool on) {
        // Climbs from the control up to, but not including, the surface; the surface's own resizes
        // reach place through surfaceResized.
        for (QWidget* w = m_target; w && w != parentWidget(); w = w->parentWidget()) {
            if (on)
                w->installEventFilter(this);
            else
                w->removeEventFilter(this);
        }
    }

    void follow(QWidget* now) {
        // A null widget, with the focus gone from the application, still passes and clears the
        // target, which hides the ring.
        if (now && now->window() != parentWidget()) return; // another window's focus is its own
        // The old chain is unwatched before the target changes, so its containers no longer move
        // the ring.
        watch(false);
        m_target = now != this ? now : nullptr;
        watch(true);
        place();
    }

    // Becomes null when the focused widget is deleted.
    QPointer<QWidget> m_target;
};

namespace {

// Windows in the order they were opened, innermost last, shared by every Window in the process.
std::vector<Window*>& openStack() {
    static std::vector<Window*> windows;
    return windows;
}

// Control numbers are 1-based: 0, negatives and numbers past the count are out of range.
bool inRange(int number, int count) {
    return number >= 1 && number <= count;
}

} // namespace

Window::Window() = default;

Window::~Window() {
    close();
    while (!m_controls.empty())
        m_controls.pop_back(); // reverse order: children before the sheets and groups holding them
}

Window* Window::current() {
    // Null when no window is open.
    return openStack().empty() ? nullptr : openStack().back();
}

const std::vector<Window*>& Window::openWindows() {
    return openStack();
}

QWidget* Window::widget() const {
    return m_surface;
}

bool Window::isOpen() const {
    return m_surface != nullptr;
}

bool Window::open(const QString& descriptionName) {
    std::optional<WindowDesc> desc = loadWindowDescription(descriptionName);
    // False when the description cannot be loaded, and also when the window is already open.
    return desc && open(*desc);
}

bool Window::open(const WindowDesc& description) {
    // A window already open is left as it is.
    if (isOpen()) return false;
    // Controls and events from the previous opening are dropped only here; after close they stayed
    // readable.
    m_controls.clear();
    m_queue.clear();
    m_closing = false;
    m_ended = false;
    m_event = Event::None;
    m_field = 0;
    m_desc = description;

    m_thread = currentThread();
    // Windows of one thread are modal to each other; a started thread's first window is not, and
    // sits over the window it was started from.
    bool sameThreadOpen = std::any_of(openStack().begin(), openStack().end(),
                                      [this](const Window* w) { return w->m_thread == m_thread; });
    Window* owner = m_owner;
    // An owner set with setOwner counts only while it is still open.
    if (owner && std::find(openStack().begin(), openStack().end(), owner) == openStack().end())
        owner = nullptr;
    // The first thread never gets an owner this way.
    if (!owner && !sameThreadOpen && m_thread != kFirstThread) owner = launcherWindow(m_thread);
    auto* surface = new WindowSurface(*this, owner ? owner->widget() : nullptr);
    m_surface = surface;
    QFont font = applyFontDesc(QApplication::font(), m_desc.font);
    surface->setFont(font);
    // Dialog units come from the window's font, so they are set before any control is built or any
    // size is converted.
    m_units = dialogBaseUnits(font);
    surface->setWindowTitle(QString::fromStdString(m_desc.title));
    if (!m_desc.icon.empty()) surface->setWindowIcon(iconFor(m_desc.icon));
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // The system menu also brings the minimize button.
    if (m_desc.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    if (m_desc.maximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    surface->setWindowFlags(flags);
    QColor background = colorFromRuntime(m_desc.color);
    // An invalid colour leaves the style's background.
    if (background.isValid()) {
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, background);
        surface->setPalette(palette);
    }
    // A window opened over another takes all input until it closes.
    if (sameThreadOpen) surface->setWindowModality(Qt::ApplicationModal);
    // Without an application object there are no alert keys.
    if (QCoreApplication::instance()) new AlertKeyFilter(*this, surface);

    // control(n) reads m_controls[n - 1], so the description must list its controls in number
    // order, 1 first.
    for (const ControlDesc& desc : m_desc.controls)
        buildControl(desc, surface);
    // A prompt's underlined letter takes the keyboard to the control that follows it.
    for (const auto& c : m_controls) {
        auto* label = c->kind() == ControlKind::Prompt ? qobject_cast<QLabel*>(c->widget()) : nullptr;
        // The prompt's buddy is the control numbered one higher; a prompt that is the last control
        // gets none.
        Control* next = control(c->number() + 1);
        if (label && next && next->widget()) {
            label->setBuddy(next->widget());
            // Without a width given, the label is sized to its text.
            if (c->description().width == kNotGiven) label->adjustSize();
        }
    }

    QSize size = designSizePixels();
    if (m_desc.resizable)
        surface->resize(size);
    else
        surface->setFixedSize(size);
    if (m_desc.x != kNotGiven && m_desc.y != kNotGiven) {
        surface->move(toPixelsX(m_desc.x), toPixelsY(m_desc.y));
    } else if (QScreen* screen = QApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // Centred in the primary screen's free area: a window of 600 by 400 in an area of 1920 by
        // 1040 at (0, 0) goes to (660, 320); one larger than the area goes to its corner.
        surface->move(area.x() + std::max(0, (area.width() - size.width()) / 2),
                      area.y() + std::max(0, (area.height() - size.height()) / 2));
    }
    // Visibility and values are settled before the names and the ring; only then does the window
    // go on the stack and show, and OpenWindow is queued as its first event.
    refreshVisibility();
    display();
    nameForScreenReaders(*this);
    new FocusFrame(surface);
    openStack().push_back(this);
    surface->show();
    enqueue(Event::OpenWindow, 0);
    return true;
}

void Window::buildControl(const ControlDesc& desc, QWidget* surface) {
    std::unique_ptr<Control> control = makeControl(*this, desc);
    Control* raw = control.get();
    // Stored before create runs, so the new control is already reachable by its number while it
    // builds.
    m_controls.push_back(std::move(control));
    raw->create(WindowKey(), surface);
}

void Window::close() {
    auto& stack = openStack();
    // Off the stack first, so current() no longer returns this window.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (m_timer) {
        delete m_timer;
        m_timer = nullptr;
    }
    if (m_surface) {
        WindowSurface* surface = m_surface;
        surface->allowClose = true;
        surface->hide();
        // Cleared before the delete, because the surface's destructor calls surfaceDestroyed, and
        // the window must already read as closed then.
        m_surface = nullptr;
        delete surface;
    }
    // Wakes a waiting nextEvent, which then finds the window closed and ends its loop.
    if (m_loop) m_loop->quit();
}

Control* Window::control(int number) const {
    return inRange(number, controlCount()) ? m_controls[number - 1].get() : nullptr;
}

int Window::controlNumber(std::string_view use) const {
    for (const auto& control : m_controls)
        if (!control->use().empty() && control->use() == use) return control->number();
    return 0;
}

int Window::nextControl(int number) const {
    if (number < 0) return 0;
    // With 3 controls: 0 gives 1, 2 gives 3, 3 gives 0; a negative number gives 0.
    return number + 1 <= controlCount() ? number + 1 : 0;
}

int Window::createControl(ControlKind kind, int parent) {
    // Gives 0 when the window is closed, the kind is None or the parent does not exist.
    if (!m_surface || kind == ControlKind::None || (parent && !control(parent))) return 0;
    ControlDesc desc;
    desc.kind = kind;
    desc.number = controlCount() + 1;
    desc.parent = parent;
    desc.x = desc.y = 0;
    desc.width = desc.height = 0;
    // Controls made at run time stay hidden until the program shows them.
    desc.hidden = true;
    m_desc.controls.push_back(desc);
    // The description list is kept in step with the controls, so entry parent - 1 is the parent's
    // description.
    if (parent) m_desc.controls[parent - 1].children.push_back(desc.number);
    buildControl(desc, m_surface);
    // The parent adopts the child only after the child's widget exists.
    if (parent) m_controls[parent - 1]->adoptChild(WindowKey(), desc.number);
    refreshVisibility();
    return desc.number;
}

void Window::placeBelow(int number, int other) {
    Control* a = control(number);
    Control* b = control(other);
    // Qt restacks only widgets that share a parent.
    if (a && b && a->widget() && b->widget()) a->widget()->stackUnder(b->widget());
}

PropValue Window::property(int number, PropId id) const {
    // Number 0 reads the window's own thread; any other property of a missing control is an empty
    // value.
    if (number == 0 && id == PropId::Thread) return m_thread;
    if (Control* c = control(number)) return c->getProperty(id);
    return PropValue();
}

void Window::setProperty(int number, PropId id, const PropValue& value) {
    if (Control* c = control(number)) c->setProperty(id, value);
}

namespace {

template <typename F> void forRange(const Window& window, int first, int last, F f) {
    // A last below first, such as the default 0, means only first: hide(3) hides 3, hide(2, 5)
    // hides 2 to 5, and numbers without a control are skipped.
    if (last < first) last = first;
    for (int n = first; n <= last; ++n)
        if (Control* c = window.control(n)) f(*c);
}

} // namespace

void Window::hide(int first, int last) {
    forRange(*this, first, last, [](Control& c) { c.setHidden(true); });
}

void Window::unhide(int first, int last) {
    forRange(*this, first, last, [](Control& c) { c.setHidden(false); });
}

void Window::disable(int first, int last) {
    forRange(*this, first, last, [](Control& c) { c.setDisabled(true); });
}

void Window::enable(int first, int last) {
    forRange(*this, first, last, [](Control& c) { c.setDisabled(false); });
}

void Window::select(int number) {
    if (Control* c = control(number); c && c->widget()) c->widget()->setFocus(Qt::OtherFocusReason);
}

void Window::bind(int number, const BoundVariable& variable) {
    if (Control* c = control(number)) c->bindVariable(WindowKey(), variable);
}

void Window::bind(std::string_view use, const BoundVariable& variable) {
    bind(controlNumber(use), variable);
}

void Window::display(int number) {
    if (number) {
        if (Control* c = control(number)) c->display();
        return;
    }
    // 0 means every control, in number order.
    for (const auto& c : m_controls)
        c->display();
}

void Window::update(int number) {
    if (number) {
        if (Control* c = control(number)) c->update();
        return;
    }
    for (const auto& c : m_controls)
        c->update();
}

void Window::change(int number, std::string_view value) {
    if (Control* c = control(number)) {
        // The text goes into the bound variable first, and display then copies it into the widget.
        c->variable().setText(value);
        c->display();
    }
}

bool Window::nextEvent() {
    // Once the loop has ended, every call returns false until the window is opened again.
    if (!isOpen() || m_ended) return false;
    if (m_closing) {
        // The loop is over; the window stays until its procedure closes it, so that the kill step
        // can still read its placement.
        m_ended = true;
        m_event = Event::None;
        m_field = 0;
        return false;
    }
    m_event = Event::None;
    m_field = 0;
    // Cleared here so that a false return leaves no event current.
    m_keyCode = 0;
    ScriptedUser& user = ScriptedUser::instance();
    // Sleeps until something is queued; enqueue, close and surfaceDestroyed each quit the nested
    // loop.
    while (m_queue.empty() && isOpen()) {
        if (m_waitingOn && threadRunning(m_waitingOn)) {
            // The started thread's window is the one at work: wait for its post, or its end.
            QEventLoop loop;
            m_loop = &loop;
            QTimer ended;
            QObject::connect(&ended, &QTimer::timeout, &loop, [this, &loop] {
                if (!threadRunning(m_waitingOn)) loop.quit();
            });
            // A started thread that ends without posting is noticed within 50 milliseconds.
            ended.start(50);
            loop.exec();
            m_loop = nullptr;
            continue;
        }
        // A scripted action may queue events; the loop then checks the queue again.
        if (auto action = user.takeIdleAction()) {
            action(*this);
            continue;
        }
        if (user.failWhenIdle()) {
            // Let signals already on their way land before calling the window idle.
            QCoreApplication::processEvents();
            // A window closed meanwhile (with its owner, say) is not idle: its loop is over.
            if (!m_queue.empty() || !isOpen()) break;
            user.recordFailure("window \"" + m_desc.title + "\" waited with nothing scripted");
            // A window that refuses to close (it asks, and the unscripted question is cancelled)
            // would be idle again at once: the third time its loop ends instead.
            if (++m_idleFailures >= 3) {
                m_ended = true;
                return false;
            }
            // The idle window is asked to close, and the queue is no longer empty when the loop
            // breaks.
            enqueue(Event::CloseWindow, 0);
            break;
        }
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    // Reached when the window was closed meanwhile, or when failWhenIdle breaks with nothing
    // queued.
    if (!isOpen() || m_queue.empty()) {
        m_ended = true;
        return false;
    }
    Pending next = m_queue.front();
    m_queue.pop_front();
    m_event = next.event;
    m_field = next.control;
    m_keyCode = next.keyCode;
    // If the procedure does not call cancelClose while handling a close-window event, the next
    // call ends the loop.
    m_closing = m_event == Event::CloseWindow;
    return true;
}

int Window::waitFor(std::initializer_list<int> events, int thread) {
    const int event = m_event, field = m_field, keyCode = m_keyCode;
    const bool closing = m_closing;
    const int waitingOn = m_waitingOn;
    m_waitingOn = thread;
    // A close being handled when the wait starts must not end the inner loop at once; it is
    // restored afterwards.
    m_closing = false;
    bool closeAsked = false;
    int ended = 0;
    while (nextEvent()) {
        if (m_event == Event::CloseWindow) {
            // Kept for after the wait: ending the loop now would close the window unasked.
            closeAsked = true;
            m_closing = false;
            continue;
        }
        // The first event listed ends the wait; every other event is dropped.
        if (std::find(events.begin(), events.end(), m_event) != events.end()) {
            ended = m_event;
            break;
        }
    }
    m_waitingOn = waitingOn;
    m_event = event;
    m_field = field;
    m_keyCode = keyCode;
    m_closing = closing;
    // Put at the front, so the close request is the procedure's very next event; nothing is put
    // back when the inner loop ended, and the caller's next nextEvent then returns false.
    if (closeAsked && isOpen() && !m_ended) m_queue.push_front({Event::CloseWindow, 0, 0});
    return ended;
}

void Window::enqueue(int event, int control, int keyCode) {
    m_queue.push_back({event, control, keyCode});
    // Wakes nextEvent if it sleeps; otherwise the event simply waits in the queue.
    if (m_loop) m_loop->quit();
    // Every close-window event queued reaches closeStartedWindows, even one the procedure later
    // cancels.
    if (event == Event::CloseWindow) closeStartedWindows(*this);
}

// Reached when an owner's surface deletes this one: m_surface turns null, isOpen turns false, and
// the woken loop ends.
void Window::surfaceDestroyed() {
    auto& stack = openStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (m_loop) m_loop->quit();
}

void Window::post(int event, int number) {
    if (QThread::currentThread() == qApp->thread()) {
        enqueue(event, number);
        return;
    }
    if (m_surface)
        QMetaObject::invokeMethod(
            m_surface.data(), [this, event, number] { enqueue(event, number); }, Qt::QueuedConnection);
}

void Window::alert(int keyCode) {
    // A key already listed is not added twice.
    if (std::find(m_alertKeys.begin(), m_alertKeys.end(), keyCode) == m_alertKeys.end())
        m_alertKeys.push_back(keyCode);
}

namespace {

// Keys as descriptions and alert lists name them: the keypad's Enter is Enter.
int plainKey(int keyCode) {
    keyCode &= ~int(Qt::KeypadModifier);
    if ((keyCode & ~int(Qt::KeyboardModifierMask)) == Qt::Key_Enter)
        keyCode = (keyCode & int(Qt::KeyboardModifierMask)) | Qt::Key_Return;
    return keyCode;
}

} // namespace

bool Window::surfaceKeyPressed(int keyCode) {
    const int key = plainKey(keyCode);
    // The exact code is tried before the plain one, so an alert on plain Return also catches the
    // keypad's Enter; the queued key is the form that matched.
    for (int alert : {keyCode, key})
        if (std::find(m_alertKeys.begin(), m_alertKeys.end(), alert) != m_alertKeys.end()) {
            enqueue(Event::AlertKey, 0, alert);
            return true;
        }
    return pressButtonFor(key);
}

bool Window::pressButtonFor(int keyCode) {
    auto usable = [](const Control& c) {
        return c.kind() == ControlKind::Button && c.isVisible() && !c.isDisabled();
    };
    for (const auto& c : m_controls)
        if (c->description().key && plainKey(c->description().key) == keyCode && usable(*c)) {
            enqueue(Event::Accepted, c->number());
            return true;
        }
    // Only Return goes on to the default button.
    if (keyCode != Qt::Key_Return) return false;
    // Enter is the text's own in a control of several lines.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus->inherits("QTextEdit") || focus->inherits("QPlainTextEdit"))) return false;
    for (const auto& c : m_controls)
        if (c->description().isDefault && usable(*c)) {
            enqueue(Event::Accepted, c->number());
            return true;
        }
    return false;
}

void Window::setTimer(int hundredths) {
    // Zero, a negative value or a closed window stops and deletes the timer.
    if (hundredths <= 0 || !m_surface) {
        delete m_timer;
        m_timer = nullptr;
        return;
    }
    if (!m_timer) {
        // Unparented; the window deletes it here or in close.
        m_timer = new QTimer();
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
            // Timer events do not pile up while the procedure is busy.
            for (const Pending& p : m_queue)
                if (p.event == Event::Timer) return;
            enqueue(Event::Timer, 0);
        });
    }
    // 50 hundredths run every 500 ms; a second call restarts the timer with the new interval.
    m_timer->start(hundredths * 10);
}

void Window::setTitle(std::string_view title) {
    // Stored in the description, which title() and the screen-reader names read.
    m_desc.title = std::string(title);
    if (m_surface) m_surface->setWindowTitle(QString::fromStdString(m_desc.title));
}

std::string Window::title() const {
    return m_desc.title;
}

void Window::setMinimumSize(int width, int height) {
    m_minimum = QSize(width, height);
    // Applied only to an open, resizable window; the size is kept in dialog units either way.
    if (m_surface && m_desc.resizable) m_surface->setMinimumSize(toPixelsX(width), toPixelsY(height));
}

QSize Window::designSizePixels() const {
    // The description's size in dialog units, converted with the current font's units.
    return QSize(toPixelsX(m_desc.width), toPixelsY(m_desc.height));
}

QSize Window::clientSizePixels() const {
    return m_surface ? m_surface->size() : QSize();
}

void Window::resizePixels(const QSize& size) {
    if (!m_surface) return;
    m_surface->resize(size);
    // The resize event, and so the resize handler, runs before this returns.
    QCoreApplication::processEvents();
}

void Window::surfaceResized() {
    if (m_resizeHandler) m_resizeHandler();
    if (m_surface)
        if (auto* frame = m_surface->findChild<QWidget*>(QString::fromLatin1(FocusFrame::kName),
                                                         Qt::FindDirectChildrenOnly))
            static_cast<FocusFrame*>(frame)->place();
}

void Window::surfaceCloseRequested() {
    enqueue(Event::CloseWindow, 0);
}

void Window::refreshVisibility() {
    for (const auto& c : m_controls) {
        // A tab is hidden or shown as a page of its sheet's tab widget, and never as a widget of
        // its own.
        if (c->kind() == ControlKind::Tab) {
            auto* tab = static_cast<TabControl*>(c.get());
            Control* sheet = control(c->parent());
            if (auto* tabs = sheet ? qobject_cast<QTabWidget*>(sheet->widget()) : nullptr;
                tabs && tab->indexInSheet() >= 0)
                tabs->setTabVisible(tab->indexInSheet(), !c->isHidden());
            continue;
        }
        if (c->widget()) c->widget()->setVisible(c->isVisible());
    }
}

bool Window::isMaximized() const {
    return m_surface && m_surface->isMaximized();
}

bool Window::isMinimized() const {
    return m_surface && m_surface->isMinimized();
}

int Window::x() const {
    // Measures the client area without the frame; a closed window gives 0.
    return m_surface ? toDluX(m_surface->geometry().x()) : 0;
}

int Window::y() const {
    return m_surface ? toDluY(m_surface->geometry().y()) : 0;
}

int Window::width() const {
    return m_surface ? toDluX(m_surface->geometry().width()) : 0;
}

int Window::height() const {
    return m_surface ? toDluY(m_surface->geometry().height()) : 0;
}

void Window::setPosition(int x, int y) {
    if (!m_surface) return;
    // Starts from the current geometry, so only the coordinates given change; kNotStored keeps the
    // old one.
    WantedPlacement wanted = currentPlacement();
    if (x != kNotStored) wanted.x = toPixelsX(x);
    if (y != kNotStored) wanted.y = toPixelsY(y);
    placeOnScreen(wanted);
}

void Window::setWidth(int width) {
    if (!m_surface || width == kNotStored) return;
    WantedPlacement wanted = currentPlacement();
    wanted.width = toPixelsX(width);
    placeOnScreen(wanted);
}

void Window::setHeight(int height) {
    if (!m_surface || height == kNotStored) return;
    WantedPlacement wanted = currentPlacement();
    wanted.height = toPixelsY(height);
    placeOnScreen(wanted);
}

WantedPlacement Window::currentPlacement() const {
    // Needs an open window; every caller checks m_surface first.
    QRect geometry = m_surface->geometry();
    return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

void Window::placeOnScreen(const WantedPlacement& wanted) {
    QRect frame = m_surface->frameGeometry();
    QRect client = m_surface->geometry();
    // The frame's extent beyond the client area: a client top of 130 under a frame top of 100
    // gives a top margin of 30.
    QMargins decoration(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    std::vector<QRect> areas;
    for (QScreen* screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    // The wanted client rectangle, its decoration and the free area of every screen are handed to
    // fitOnScreens.
    m_surface->setGeometry(fitOnScreens(wanted, decoration, areas, m_desc.resizable));
}

void Window::setMaximized(bool on) {
    // Asking for the state the window is already in does nothing; leaving it restores the normal
    // size.
    if (!m_surface || on == isMaximized()) return;
    if (on)
        m_surface->showMaximized();
    else
        m_surface->showNormal();
}

void Window::setMinimized(bool on) {
    if (!m_surface || on == isMinimized()) return;
    if (on)
        m_surface->showMinimized();
    else
        m_surface->showNormal();
}

void setApplicationIcon(std::string_view iconName) {
    // Sets the icon for the whole application.
    QApplication::setWindowIcon(iconFor(iconName));
}

} // namespace platform
