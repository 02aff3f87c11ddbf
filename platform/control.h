// The runtime's base control: one object per control of a window, known by its number. It holds
// the description, the bound variable and the Qt widget, serves the common properties by number,
// and lets each kind (and later layers' own kinds) override property access, display and update.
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

namespace platform {

class Window;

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
    const ControlDesc& description() const { return m_desc; }
    Window& window() const { return m_window; }
    QWidget* widget() const { return m_widget; }

    // Builds the widget on the window's surface; called once by the window, in control order.
    void create(QWidget* surface);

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
    // Flat, boxed, wizard, line height and colours changed.
    virtual void applyLook() {}
    // Queue events for the window's procedure.
    void accepted();
    void newSelection();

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

    friend class Window;
};

} // namespace platform
