// The runtime's base control: one object per control of a window, known by its number. It holds
// the description, the bound variable and the Qt widget, serves the common properties by number,
// and lets each kind (and later layers' own kinds) override property access, display and update.
//
// Writing a control kind, here or in a later layer:
// - Derive from Control and register a maker for the kind (registerControlKind, control_factory.h).
//   From then on every window built from a description declaring that kind makes the new class.
// - The base keeps the state every control shares (description, variable, widget, texts, font,
//   flags, colours) behind the accessors below; a kind keeps its own state in its own fields.
// - What a kind overrides, by role; everything it leaves alone the base does:
//   widget       makeWidget() builds it on the window's surface (required; null shows nothing);
//                afterCreate() runs once it has its place, font, text, icon, look and state.
//   properties   getProperty/setProperty by number, getIndexedProperty/setIndexedProperty
//                (1-based index), setUse for the object-valued `Use`. Answer the kind's own and
//                pass the rest to the base, which serves position, visibility, fonts, texts, ...
//   display      display(): variable -> control, when the program shows its variables.
//   update       update(): control -> variable, when the program takes them back or on acceptance.
//   edit actions editActionAvailable(EditAction::...) for the standard cut/copy/paste/clear/undo.
//   reports      RenderToReport(): draw the control into a report's output (report.h).
//   font         applyFont(): the runtime font changed (call the base to keep it on the widget).
//   enable       applyEnabled(): the disabled flag changed (call the base to enable the widget).
//   hide         hiddenChanged(): the hidden flag changed; the window has already shown or
//                hidden the widget, with its parents and tabs taken into account.
//   geometry     applyGeometry(): the control is placed (pixels, window-relative) when it is
//                created, moved by the program or laid out anew by the resizer.
//   text, icon   applyText(), applyIcon(), applyLook() show text(), iconName() and the look flags
//   and look     (flat, boxed, wizard, line height and colours) anew.
// - A kind tells its window's procedure about the user's doing through accepted() and
//   newSelection().
#pragma once

#include "platform/bound_variable.h"
#include "platform/prop_value.h"
#include "platform/runtime_ids.h"
#include "platform/window_description.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <string>

class QPainter;
class QPaintDevice;

namespace platform {

class Window;

// Opens the operations of a control that only the window holding it may call (building the
// widget, binding the variable, adopting a child made at run time). Only a Window can make one.
class WindowKey {
    friend class Window;
    WindowKey() = default;
};

class Control {
public:
    Control(Window& window, const ControlDesc& desc);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int number() const { return m_desc.number; }
    ControlKind kind() const { return m_desc.kind; }
    const std::string& use() const { return m_desc.use; }
    int parent() const { return m_desc.parent; }
    // The description as it stands now: property writes (`Msg`, `ReadOnly`, scroll bars, ...)
    // and children made at run time change it.
    const ControlDesc& description() const { return m_desc; }
    Window& window() const { return m_window; }
    QWidget* widget() const { return m_widget; }

    // Properties by number. The base serves position, visibility, fonts, texts, tips, icons and the
    // rest common to every kind; kinds override for their own and fall back to these.
    virtual PropValue getProperty(PropId id) const;
    virtual void setProperty(PropId id, const PropValue& value);
    // Object-valued `Use`: rebinds the control's variable and shows its value.
    virtual void setUse(const BoundVariable& variable);
    // Indexed properties (`IconList`, `Line`, ...), index 1-based.
    virtual PropValue getIndexedProperty(PropId id, int index) const;
    virtual void setIndexedProperty(PropId id, int index, const PropValue& value);

    const BoundVariable& variable() const { return m_variable; }
    // Variable -> control.
    virtual void display() {}
    // Control -> variable ("change" on acceptance).
    virtual void update() {}

    // Whether a standard edit action (EditAction::Cut ...) is available in the control.
    virtual bool editActionAvailable(int action) const;

    // On a report (report.h): renders the control at the report's output position through
    // `output`, laid out for `reference`; `fitted` false when the control grew and handed the
    // report an extension record. True when something was rendered; the base renders nothing.
    virtual bool RenderToReport(QPainter* output, QPaintDevice* reference, bool& fitted);

    // Geometry, window-relative: in dialog units as designed, and in pixels as laid out now.
    QRect designRect() const; // dialog units; QRect() for a control without a place (a tab)
    QRect pixelRect() const;
    void setPixelRect(const QRect& rect);
    bool hasPlace() const { return kind() != ControlKind::Tab; }

    bool isHidden() const { return m_hidden; }
    // Whether the control shows: not hidden, its parents show, and inside a sheet its tab is current.
    bool isVisible() const;
    void setHidden(bool hidden);
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);

    const FontDesc& fontDesc() const { return m_font; }
    QFont font() const;

    // Window only. Builds the widget on the window's surface; called once, in control order.
    void create(WindowKey, QWidget* surface);
    // Window only. Binds the procedure's variable without showing it (the window displays later).
    void bindVariable(WindowKey, const BoundVariable& variable) { m_variable = variable; }
    // Window only. A control made at run time inside this one.
    void adoptChild(WindowKey, int childNumber) { m_desc.children.push_back(childNumber); }

protected:
    // The kind's widget, child of `surface`. Null for a control that shows nothing of its own.
    virtual QWidget* makeWidget(QWidget* surface) = 0;
    // Called after the widget exists and has its place, font and text.
    virtual void afterCreate() {}
    // The kind shows its text (and icon) anew.
    virtual void applyText() {}
    virtual void applyIcon() {}
    virtual void applyFont();
    virtual void applyEnabled();
    // After the hidden flag changed and the window showed or hid the widget.
    virtual void hiddenChanged() {}
    // Places the widget; `rect` in pixels, relative to the window's surface.
    virtual void applyGeometry(const QRect& rect);
    // Flat, boxed, wizard, line height and colours changed.
    virtual void applyLook() {}
    // Queue events for the window's procedure.
    void accepted();
    void newSelection();

    // The control's own text (a label, a caption, a tab's title) and icon name, as last set.
    const std::string& text() const { return m_text; }
    // Stores the text and shows it (applyText).
    void setText(std::string text);
    const std::string& iconName() const { return m_icon; }
    // The look, as the description gave it or the program last set it.
    bool isFlat() const { return m_flat; }
    bool isBoxed() const { return m_boxed; }
    bool isWizard() const { return m_wizard; }
    int lineHeight() const { return m_lineHeight; } // dialog units; 0: the style's own
    int lineColor() const { return m_lineColor; }   // 0x00BBGGRR or kColorNone
    int background() const { return m_background; } // 0x00BBGGRR or kColorNone
    // Stores the background colour and shows it (applyLook).
    void setBackground(int bgr);

private:
    Window& m_window;
    ControlDesc m_desc;
    QPointer<QWidget> m_widget;
    BoundVariable m_variable;
    FontDesc m_font;
    std::string m_text;
    std::string m_icon;
    std::string m_tip;
    bool m_hidden = false;
    bool m_disabled = false;
    bool m_flat = false;
    bool m_boxed = false;
    bool m_wizard = false;
    int m_lineHeight = 0;
    int m_lineColor = kColorNone;
    int m_background = kColorNone;
};

} // namespace platform
