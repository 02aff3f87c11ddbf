/*
 * Drives a window procedure's life. init pushes the procedure name on the error manager, opens the
 * window and calls the subclass hooks between the standard steps, returning at the first step that
 * does not give Benign. kill runs the base shut-down, then the component's, saves the placement of
 * a window that is still open, and pops the name only if init pushed it. takeWindowEvent turns
 * Escape into an Accepted post on the closing button. The two free routines work on whatever
 * Window::current returns, not on the frame's own window.
 */
#include "shell/window_frame.h"

#include "platform/error_manager.h"
#include "platform/ini_manager.h"
#include "platform/theme_manager.h"
#include "util/kx_utility_class.h"

#include <Qt>

namespace shell {

using platform::Level;
using platform::PropId;

namespace {

// Passed to themeWindow in step 7.
constexpr int kListLineHeight = 11;
// The platform id that selects the Microsoft Sans Serif face for buttons; any other id gets Arial.
constexpr int kPlatformNt = 2;

} // namespace

WindowFrame::WindowFrame(platform::Window& window, platform::Resizer& resizer, Design design)
    : platform::WindowManager(window), m_resizer(resizer), m_design(std::move(design)) {}

Level WindowFrame::init() {
    // 1. Messages of the class library name the running procedure.
    platform::errorManager().pushProcedure(m_design.procedureName);
    // The flag is set before any step can fail, so a kill after an early return from init still
    // pops the name exactly once.
    m_pushed = true;
    // 2. Standard initialisation.
    if (Level result = platform::WindowManager::init(); result != Level::Benign) return result;
    // 3 and 4. The closing button is known by number once the window is open.
    if (!open(m_design.description)) return Level::Notify;
    setCloseControl(number(m_design.closeControl), m_design.closeRequest);
    // 5. The procedure's own data and controls.
    fillWindow();
    // 6.
    SetStandardFonts(0);
    // 7.
    if (platform::themeManager().visualStylesActive())
        platform::themeManager().themeWindow(window(), true, kListLineHeight);
    // 8.
    window().setMinimumSize(m_design.minimumWidth, m_design.minimumHeight);
    // 9. The resizer imposes no sizes of its own; the window's minimum is set once more after the
    // anchors.
    m_resizer.init(window(), platform::ResizeStrategy::SpreadByKind);
    setAnchors();
    m_resizer.setMinimumSize(m_design.minimumWidth, m_design.minimumHeight);
    addResizer(m_resizer);
    // 10.
    platform::iniManager().restorePlacement(m_design.procedureName, window());
    // The resize comes after the placement is restored, so the anchored controls are laid out for
    // the restored size rather than the opening one.
    m_resizer.resize();
    // 11.
    initComponent();
    // 12.
    setAlerts();
    // Every early return above carries a level other than Benign, so Benign here means all twelve
    // steps ran.
    return Level::Benign;
}

Level WindowFrame::kill() {
    // If the base shut-down fails, nothing below runs: the component stays up, no placement is
    // saved and the procedure name stays pushed.
    if (Level result = platform::WindowManager::kill(); result != Level::Benign) return result;
    killComponent();
    // A window that never opened, or has already closed, has no placement worth keeping.
    if (opened() && window().isOpen()) platform::iniManager().savePlacement(m_design.procedureName, window());
    if (m_pushed) {
        platform::errorManager().popProcedure();
        // Reset so that a second kill does not pop a procedure that belongs to another window.
        m_pushed = false;
    }
    return Level::Benign;
}

void WindowFrame::setAlerts() {
    // The base alerts come first; Escape is added on top of them.
    platform::WindowManager::setAlerts();
    window().alert(Qt::Key_Escape);
}

Level WindowFrame::takeWindowEvent() {
    platform::Window& w = window();
    if (w.event() == platform::Event::AlertKey && w.keyCode() == Qt::Key_Escape) {
        const int button = closeControl();
        // Number 0 means no closing button. A hidden or disabled button cannot be clicked, so
        // Escape does nothing then; either way the key is consumed and not passed to the base.
        if (button && w.property(button, PropId::Visible).toBool() &&
            !w.property(button, PropId::Disable).toBool())
            w.post(platform::Event::Accepted, button);
        return Level::Benign;
    }
    // Every other event, and every other alert key, goes to the standard handling.
    return platform::WindowManager::takeWindowEvent();
}

void SetStandardFonts(int flag) {
    platform::Window* window = platform::Window::current();
    if (!window) return;
    KXUtilityClass utility;
    utility.Init();
    // GetOSVersion fills VERSIONPLATFORMID; it must follow Init, and Kill closes the utility at
    // the end.
    utility.GetOSVersion();
    const bool nt = utility.VERSIONPLATFORMID == kPlatformNt;
    const bool styles = platform::themeManager().visualStylesActive();
    // nextControl(0) yields the first control and 0 ends the walk.
    for (int n = window->nextControl(0); n; n = window->nextControl(n)) {
        // Any flag other than 0 also treats controls with negative numbers.
        if (flag == 0 && n < 0) continue;
        platform::Control* control = window->control(n);
        if (!control) continue;
        switch (control->kind()) {
        case platform::ControlKind::Button:
            // Replaces whatever the window gave the button, bold included.
            window->setProperty(n, PropId::FontName, nt ? "Microsoft Sans Serif" : "Arial");
            window->setProperty(n, PropId::FontSize, 8);
            window->setProperty(n, PropId::FontStyle, platform::kFontWeightNormal);
            break;
        case platform::ControlKind::Text:
        case platform::ControlKind::RichText:
            if (!styles) window->setProperty(n, PropId::Flat, 1);
            break;
        default:
            break;
        }
    }
    utility.Kill();
}

int ThemePanel(int panel) {
    platform::Window* window = platform::Window::current();
    // In these cases the panel stays as it is and shows.
    if (!window || !window->control(panel) || !platform::themeManager().visualStylesActive()) return 0;
    int parent = window->property(panel, PropId::Parent).toInt32();
    int x = window->property(panel, PropId::XPos).toInt32();
    int y = window->property(panel, PropId::YPos).toInt32();
    int width = window->property(panel, PropId::Width).toInt32();
    int height = window->property(panel, PropId::Height).toInt32();
    // The sheet gets the panel's parent and, below, its exact geometry. If creation fails, 0 is
    // returned before the panel is hidden.
    int sheet = window->createControl(platform::ControlKind::Sheet, parent);
    if (!sheet) return 0;
    window->setProperty(sheet, PropId::XPos, x);
    window->setProperty(sheet, PropId::YPos, y);
    window->setProperty(sheet, PropId::Width, width);
    window->setProperty(sheet, PropId::Height, height);
    window->setProperty(sheet, PropId::Wizard, 1);
    window->setProperty(sheet, PropId::Hide, 0);
    // The surface takes the panel's place in the stacking order, behind the panel's neighbours.
    window->placeBelow(sheet, panel);
    // The panel is hidden, not destroyed, so its number stays valid for the caller.
    window->setProperty(panel, PropId::Hide, 1);
    return sheet;
}

} // namespace shell
