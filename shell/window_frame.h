// The frame every window procedure follows: the window manager's initialisation in twelve steps
// (procedure name, standard init, closing button, open, own data, standard fonts, theming, minimum
// size, resizer, saved placement, component, alert keys) and the kill step that saves the placement.
// Also the two routines both windows call while opening: SetStandardFonts and ThemePanel.
#pragma once

#include "platform/resizer.h"
#include "platform/window_manager.h"

#include <QString>
#include <string>

namespace shell {

class WindowFrame : public platform::WindowManager {
public:
    struct Design {
        std::string procedureName; // error-manager label and settings section
        QString description;       // stored window description
        std::string closeControl;  // use-name of the closing button
        platform::Response closeRequest = platform::Response::Cancelled;
        int minimumWidth = 0; // dialog units
        int minimumHeight = 0;
    };

    WindowFrame(platform::Window& window, platform::Resizer& resizer, Design design);

    platform::Level init() override;
    platform::Level kill() override;
    // Escape works the closing button, as a click would (the editor window's Cancel asks its
    // question; the main window's Close ends the program).
    void setAlerts() override;
    platform::Level takeWindowEvent() override;

    const Design& design() const { return m_design; }
    platform::Resizer& resizer() const { return m_resizer; }
    int number(std::string_view use) const { return window().controlNumber(use); }

protected:
    // Step 5: the procedure's own data and controls, right after the window opened.
    virtual void fillWindow() {}
    // Step 9: the anchors of the procedure's listed controls.
    virtual void setAnchors() {}
    // Step 11: the window's component (the editor window's editor object).
    virtual void initComponent() {}
    // Kill: the component's shut-down, before the placement is saved.
    virtual void killComponent() {}

private:
    platform::Resizer& m_resizer;
    Design m_design;
    bool m_pushed = false;
};

// Normalises the fonts of the current window's controls: buttons get the system's dialog face at
// 8 points in normal weight; text controls get a flat border when visual styles are off. Flag 0
// leaves controls with negative numbers alone.
void SetStandardFonts(int flag);

// Replaces a plain panel of the current window with a tab-less sheet when visual styles are on;
// returns the sheet's number, 0 when nothing was replaced.
int ThemePanel(int panel);

} // namespace shell
