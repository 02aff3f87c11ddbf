/*
 * Implements the state and behaviour shared by every control kind. The constructor copies the
 * description's starting texts, flags and colours into fields that the program may change later.
 * create then builds the kind's widget and pushes font, geometry, tip, cursor, text, icon, enabled
 * state and look onto it before calling afterCreate. Property setters store the value first and
 * then call the matching apply hook, so a value set before the widget exists is shown once the
 * widget is built. Positions live in pixels on the widget and are converted to or from dialog
 * units unless the window works in pixels.
 */
#include "platform/control.h"

#include "platform/font_map.h"
#include "platform/icon_map.h"
#include "platform/window.h"

#include <QFrame>

#include <utility>

namespace platform {

Control::Control(Window& window, const ControlDesc& desc)
    : m_window(window), m_desc(desc), m_font(desc.font), m_text(desc.text), m_icon(desc.icon),
      m_tip(desc.tip), m_hidden(desc.hidden), m_disabled(desc.disabled), m_flat(desc.flat),
      m_boxed(desc.boxed), m_wizard(desc.wizard), m_background(desc.color) {}

Control::~Control() {
    // m_widget is a QPointer: if the surface has already destroyed the widget as its child, it
    // reads null and is not deleted a second time.
    if (m_widget) delete m_widget.data();
}

void Control::create(WindowKey, QWidget* surface) {
    m_widget = makeWidget(surface);
    // A kind without a widget keeps its fields but skips every apply step.
    if (!m_widget) return;
    // The font goes on first so that the size hint used below for a missing width or height
    // matches the control's font.
    applyFont();
    if (hasPlace()) {
        QRect dlu = designRect();
        QSize hint = m_widget->sizeHint();
        int x = m_window.toPixelsX(dlu.x());
        int y = m_window.toPixelsY(dlu.y());
        // A given width of 40 dialog units becomes toPixelsX(40); a missing width takes the
        // widget's preferred width instead.
        int w = m_desc.width != kNotGiven ? m_window.toPixelsX(m_desc.width) : hint.width();
        int h = m_desc.height != kNotGiven ? m_window.toPixelsY(m_desc.height) : hint.height();
        applyGeometry(QRect(x, y, w, h));
    }
    if (!m_tip.empty()) m_widget->setToolTip(QString::fromStdString(m_tip));
    // Only this cursor name is recognised; any other leaves the widget's default cursor.
    if (m_desc.cursor == "HAND.CUR") m_widget->setCursor(Qt::PointingHandCursor);
    applyText();
    applyIcon();
    applyEnabled();
    applyLook();
    afterCreate();
}

QRect Control::designRect() const {
    if (!hasPlace()) return QRect();
    // A missing coordinate or size counts as 0 in design units.
    int x = m_desc.x == kNotGiven ? 0 : m_desc.x;
    int y = m_desc.y == kNotGiven ? 0 : m_desc.y;
    int w = m_desc.width == kNotGiven ? 0 : m_desc.width;
    int h = m_desc.height == kNotGiven ? 0 : m_desc.height;
    return QRect(x, y, w, h);
}

QRect Control::pixelRect() const {
    return m_widget && hasPlace() ? m_widget->geometry() : QRect();
}

void Control::setPixelRect(const QRect& rect) {
    if (m_widget && hasPlace()) applyGeometry(rect);
}

void Control::applyGeometry(const QRect& rect) {
    if (m_widget) m_widget->setGeometry(rect);
}

bool Control::isVisible() const {
    // Visibility is checked upward through the parent chain, so any hidden or missing ancestor
    // hides the control.
    if (m_hidden) return false;
    if (!m_desc.parent) return true;
    const Control* parent = m_window.control(m_desc.parent);
    if (!parent || !parent->isVisible()) return false;
    // A tab's children show only while that tab is the sheet's current choice: with the sheet's
    // ChoiceFeq at 12, children of tab 12 show and children of tab 13 do not.
    if (parent->kind() == ControlKind::Tab) {
        const Control* sheet = m_window.control(parent->parent());
        return sheet && sheet->getProperty(PropId::ChoiceFeq).toInt() == parent->number();
    }
    return true;
}

void Control::setHidden(bool hidden) {
    // An unchanged flag returns early, which spares the window a visibility pass.
    if (m_hidden == hidden) return;
    m_hidden = hidden;
    // The window updates the widgets first, so hiddenChanged sees the new shown state.
    m_window.refreshVisibility();
    hiddenChanged();
}

void Control::setDisabled(bool disabled) {
    m_disabled = disabled;
    applyEnabled();
}

void Control::applyEnabled() {
    if (m_widget) m_widget->setEnabled(!m_disabled);
}

void Control::setText(std::string text) {
    m_text = std::move(text);
    applyText();
}

void Control::setBackground(int bgr) {
    m_background = bgr;
    applyLook();
}

QFont Control::font() const {
    // Starts from the window widget's font, or from the parent control's resolved font, so font
    // descriptions stack from the window down to the child.
    QFont base = m_window.widget() ? m_window.widget()->font() : QFont();
    if (m_desc.parent) {
        if (const Control* parent = m_window.control(m_desc.parent)) base = parent->font();
    }
    return applyFontDesc(base, m_font);
}

void Control::applyFont() {
    if (!m_widget) return;
    m_widget->setFont(font());
    QColor color = colorFromRuntime(m_font.color);
    QPalette palette = m_widget->palette();
    // An invalid runtime colour restores the default palette's colour for each role rather than
    // keeping an earlier custom colour.
    palette.setColor(QPalette::WindowText, color.isValid() ? color : QPalette().color(QPalette::WindowText));
    palette.setColor(QPalette::Text, color.isValid() ? color : QPalette().color(QPalette::Text));
    palette.setColor(QPalette::ButtonText, color.isValid() ? color : QPalette().color(QPalette::ButtonText));
    m_widget->setPalette(palette);
}

void Control::setUse(const BoundVariable& variable) {
    m_variable = variable;
    // Unlike bindVariable, this shows the new value at once.
    display();
}

bool Control::editActionAvailable(int) const {
    return false;
}

bool Control::RenderToReport(QPainter*, QPaintDevice*, bool& fitted) {
    // The base draws nothing, so it reports itself fitted and returns false.
    fitted = true;
    return false;
}

PropValue Control::getIndexedProperty(PropId id, int) const {
    // Kinds without indexed properties ignore the index and answer the plain property.
    return getProperty(id);
}

void Control::setIndexedProperty(PropId id, int, const PropValue& value) {
    setProperty(id, value);
}

void Control::accepted() {
    // The event carries this control's number so the procedure can tell which control it came
    // from.
    m_window.enqueue(Event::Accepted, number());
}

void Control::newSelection() {
    m_window.enqueue(Event::NewSelection, number());
}

PropValue Control::getProperty(PropId id) const {
    auto inUnits = [this](int pixels, bool horizontal) {
        // In pixel mode values pass through unchanged; otherwise they are converted to horizontal
        // or vertical dialog units according to the axis.
        if (m_window.pixels()) return pixels;
        return horizontal ? m_window.toDluX(pixels) : m_window.toDluY(pixels);
    };
    // Read once for the four position cases; it is QRect() for a tab or for a control without a
    // widget.
    QRect rect = pixelRect();
    switch (id) {
    case PropId::Text:
        return m_text;
    case PropId::Hide:
        return m_hidden;
    case PropId::Visible:
        return isVisible();
    case PropId::Disable:
        return m_disabled;
    case PropId::Icon:
        return m_icon;
    case PropId::Tip:
        return m_tip;
    case PropId::Msg:
        return m_desc.msg;
    case PropId::FontName:
        return font().family().toStdString();
    case PropId::FontSize:
        return font().pointSize();
    case PropId::FontStyle:
        return fontStyleOf(font());
    case PropId::FontColor:
        return m_font.color;
    case PropId::FontCharSet:
        // A negative charset reads as 0.
        return m_font.charset < 0 ? 0 : m_font.charset;
    case PropId::Flat:
        return m_flat;
    case PropId::Boxed:
        return m_boxed;
    case PropId::Wizard:
        return m_wizard;
    case PropId::LineHeight:
        return m_lineHeight;
    case PropId::LineColor:
        return m_lineColor;
    case PropId::Background:
        return m_background;
    case PropId::XPos:
        return inUnits(rect.x(), true);
    case PropId::YPos:
        return inUnits(rect.y(), false);
    case PropId::Width:
        return inUnits(rect.width(), true);
    case PropId::Height:
        return inUnits(rect.height(), false);
    case PropId::Type:
        return int(kind());
    case PropId::Parent:
        return parent();
    case PropId::Use:
        return m_variable.text();
    case PropId::Interface:
        return 0;
    case PropId::Thread:
        return m_window.thread();
    case PropId::VScroll:
        return m_desc.vscroll;
    case PropId::HScroll:
        return m_desc.hscroll;
    case PropId::ReadOnly:
        return m_desc.readOnly;
    case PropId::Trn:
        return m_desc.transparent;
    case PropId::Default:
        return m_desc.isDefault;
    default:
        // Ids the base does not serve answer an empty PropValue.
        return PropValue();
    }
}

void Control::setProperty(PropId id, const PropValue& value) {
    auto toPixels = [this](int v, bool horizontal) {
        if (m_window.pixels()) return v;
        return horizontal ? m_window.toPixelsX(v) : m_window.toPixelsY(v);
    };
    QRect rect = pixelRect();
    switch (id) {
    case PropId::Text:
        setText(value.toText());
        break;
    case PropId::Hide:
        setHidden(value.toBool());
        break;
    case PropId::Disable:
        setDisabled(value.toBool());
        break;
    case PropId::Icon:
        m_icon = value.toText();
        applyIcon();
        break;
    case PropId::Tip:
        m_tip = value.toText();
        if (m_widget) m_widget->setToolTip(QString::fromStdString(m_tip));
        break;
    case PropId::Msg:
        m_desc.msg = value.toText();
        break;
    case PropId::FontName:
        m_font.name = value.toText();
        applyFont();
        break;
    case PropId::FontSize:
        m_font.size = value.toInt32();
        applyFont();
        break;
    case PropId::FontStyle:
        // A style of 0 is stored as kFontWeightNormal; any other value is stored as given.
        m_font.style = value.toInt32() == 0 ? kFontWeightNormal : value.toInt32();
        applyFont();
        break;
    case PropId::FontColor:
        m_font.color = value.toInt32();
        applyFont();
        break;
    case PropId::FontCharSet:
        // The charset is only stored; the shown font is not reapplied.
        m_font.charset = value.toInt32();
        break;
    case PropId::Flat:
        m_flat = value.toBool();
        applyLook();
        break;
    case PropId::Boxed:
        m_boxed = value.toBool();
        applyLook();
        break;
    case PropId::Wizard:
        m_wizard = value.toBool();
        applyLook();
        break;
    case PropId::LineHeight:
        m_lineHeight = value.toInt32();
        applyLook();
        break;
    case PropId::LineColor:
        m_lineColor = value.toInt32();
        applyLook();
        break;
    case PropId::Background:
        setBackground(value.toInt32());
        break;
    case PropId::XPos:
        // Each position write changes one edge or size of the current pixel rectangle: moveLeft
        // keeps the width and setWidth keeps the left edge. Outside pixel mode, XPos 10 becomes
        // toPixelsX(10). For a tab or a missing widget, setPixelRect does nothing.
        rect.moveLeft(toPixels(value.toInt32(), true));
        setPixelRect(rect);
        break;
    case PropId::YPos:
        rect.moveTop(toPixels(value.toInt32(), false));
        setPixelRect(rect);
        break;
    case PropId::Width:
        rect.setWidth(toPixels(value.toInt32(), true));
        setPixelRect(rect);
        break;
    case PropId::Height:
        rect.setHeight(toPixels(value.toInt32(), false));
        setPixelRect(rect);
        break;
    case PropId::VScroll:
        // Scroll, read-only and transparency writes only change the description; no widget is
        // updated here.
        m_desc.vscroll = value.toBool();
        break;
    case PropId::HScroll:
        m_desc.hscroll = value.toBool();
        break;
    case PropId::ReadOnly:
        m_desc.readOnly = value.toBool();
        break;
    case PropId::Trn:
        m_desc.transparent = value.toBool();
        break;
    case PropId::Use:
        // A text written to `Use` goes into the bound variable and shows.
        m_variable.setText(value.toText());
        display();
        break;
    default:
        break;
    }
}

} // namespace platform
