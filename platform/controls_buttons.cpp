// Controls that take a click: buttons, check boxes, option groups and their radios. A control with
// an icon and no text is drawn as a tool button, as toolbars declare them.
#include "platform/controls.h"

#include "platform/icon_map.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace platform {

namespace {

bool iconOnly(const ControlDesc& desc) {
    return desc.text.empty() && !desc.icon.empty();
}

// Opacity of a disabled button's picture over the style's own disabled picture.
constexpr double kDisabledOpacity = 0.4;

// The picture with its disabled form made plain. The style's disabled picture is a grey of the
// normal one, and the theme's pictures are grey already: it comes out barely lighter, so that a
// disabled button looks almost like an enabled one. Drawn faint as well, it reads as disabled.
QIcon withFaintDisabled(const QIcon& icon, QAbstractButton* button) {
    QIcon shown;
    QStyleOption option;
    option.initFrom(button);
    for (int side : {16, 24, 32}) {
        const QPixmap normal = icon.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off);
        if (normal.isNull()) continue;
        shown.addPixmap(normal, QIcon::Normal, QIcon::Off);
        const QPixmap grey = button->style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
        QPixmap faint(grey.size());
        faint.setDevicePixelRatio(grey.devicePixelRatio());
        faint.fill(Qt::transparent);
        QPainter painter(&faint);
        painter.setOpacity(kDisabledOpacity);
        painter.drawPixmap(QPointF(0, 0), grey);
        painter.end();
        shown.addPixmap(faint, QIcon::Disabled, QIcon::Off);
    }
    return shown.isNull() ? icon : shown;
}

void setButtonIcon(QAbstractButton* button, const std::string& name) {
    if (!button) return;
    button->setIcon(name.empty() ? QIcon() : withFaintDisabled(iconFor(name), button));
    if (!name.empty()) button->setIconSize(QSize(16, 16));
}

// Marks the picture buttons that stay pressed (Bold, an alignment) for the accessibility factory.
constexpr const char* kToggleProperty = "scrivletToggle";

// A picture button that stays pressed is a toggle button to a screen reader: a button that can be
// checked, not the check box or radio button Qt would present (there is no label to tick). Qt 6.4's
// accessibility bridge has no toggle-button role of its own, so it is a push button whose checked
// and pressed states follow the button.
class ToggleButtonAccessible : public QAccessibleWidget {
public:
    explicit ToggleButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isChecked() || button()->isDown();
        return state;
    }
    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) text = button()->toolTip();
        return text;
    }
    QStringList actionNames() const override {
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* toggleButtonFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QToolButton") || !object || !object->property(kToggleProperty).toBool())
        return nullptr;
    return new ToggleButtonAccessible(static_cast<QAbstractButton*>(object));
}

// A checkable button: a flat tool button for an icon-only control, otherwise a Plain
// (check box or radio button).
template <class Plain> QAbstractButton* makeCheckable(const ControlDesc& desc, QWidget* surface) {
    QAbstractButton* button;
    if (iconOnly(desc)) {
        static const bool factoryInstalled = [] {
            QAccessible::installFactory(toggleButtonFactory);
            return true;
        }();
        (void)factoryInstalled;
        auto* tool = new QToolButton(surface);
        tool->setProperty(kToggleProperty, true);
        tool->setAutoRaise(true);
        button = tool;
    } else {
        button = new Plain(surface);
    }
    button->setCheckable(true);
    return button;
}

} // namespace

QWidget* ButtonControl::makeWidget(QWidget* surface) {
    QAbstractButton* button;
    if (iconOnly(description())) {
        auto* tool = new QToolButton(surface);
        tool->setAutoRaise(true);
        button = tool;
    } else {
        auto* push = new QPushButton(surface);
        push->setDefault(description().isDefault);
        push->setAutoDefault(false);
        button = push;
    }
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { accepted(); });
    return button;
}

void AbstractButtonControl::applyText() {
    if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
        button->setText(QString::fromStdString(text()));
        // Placed without a width, a check box or radio is as wide as its text, not just its box.
        if (description().width == kNotGiven) button->resize(button->sizeHint());
    }
}

void AbstractButtonControl::applyIcon() {
    setButtonIcon(qobject_cast<QAbstractButton*>(widget()), iconName());
}

void ButtonControl::applyLook() {
    if (auto* push = qobject_cast<QPushButton*>(widget())) push->setFlat(isFlat());
}

QWidget* CheckControl::makeWidget(QWidget* surface) {
    QAbstractButton* button = makeCheckable<QCheckBox>(description(), surface);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] {
        update();
        accepted();
    });
    return button;
}

bool CheckControl::checked() const {
    auto* button = qobject_cast<QAbstractButton*>(widget());
    return button && button->isChecked();
}

void CheckControl::display() {
    if (auto* button = qobject_cast<QAbstractButton*>(widget()); button && variable().isBound())
        button->setChecked(variable().integer() != 0);
}

void CheckControl::update() {
    variable().setInteger(checked() ? 1 : 0);
}

PropValue CheckControl::getProperty(PropId id) const {
    if (id == PropId::Value) return checked();
    return Control::getProperty(id);
}

OptionControl::OptionControl(Window& window, const ControlDesc& desc) : Control(window, desc) {}

OptionControl::~OptionControl() {
    delete m_group;
}

QWidget* OptionControl::makeWidget(QWidget* surface) {
    m_group = new QButtonGroup();
    m_group->setExclusive(true);
    // A boxed group with a text shows it as its caption ("Direction"); the radios sit over it.
    if (description().boxed && !description().text.empty()) {
        auto* box = new QGroupBox(surface);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    auto* frame = new QFrame(surface);
    frame->setFrameShape(description().boxed ? QFrame::Box : QFrame::NoFrame);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

void OptionControl::applyText() {
    if (auto* box = qobject_cast<QGroupBox*>(widget())) box->setTitle(QString::fromStdString(text()));
}

void OptionControl::radioClicked() {
    update();
    accepted();
}

void OptionControl::display() {
    if (!variable().isBound()) return;
    std::string value = variable().text();
    bool found = false;
    for (int child : description().children)
        if (auto* radio = dynamic_cast<RadioControl*>(window().control(child))) {
            bool on = !found && radio->value() == value;
            radio->setChecked(on);
            found = found || on;
        }
    if (!found && m_group) {
        // No radio carries the value: none is chosen.
        m_group->setExclusive(false);
        for (QAbstractButton* button : m_group->buttons())
            button->setChecked(false);
        m_group->setExclusive(true);
    }
}

void OptionControl::update() {
    for (int child : description().children)
        if (auto* radio = dynamic_cast<RadioControl*>(window().control(child)); radio && radio->isChecked()) {
            variable().setText(radio->value());
            return;
        }
}

std::string RadioControl::value() const {
    if (!description().value.empty()) return description().value;
    return text(); // a radio without a value stands for its text
}

QWidget* RadioControl::makeWidget(QWidget* surface) {
    QAbstractButton* button = makeCheckable<QRadioButton>(description(), surface);
    button->setAutoExclusive(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] {
        if (auto* option = dynamic_cast<OptionControl*>(window().control(parent())))
            option->radioClicked();
        else
            accepted();
    });
    return button;
}

void RadioControl::afterCreate() {
    if (auto* option = dynamic_cast<OptionControl*>(window().control(parent())); option && option->group())
        option->group()->addButton(qobject_cast<QAbstractButton*>(widget()));
}

bool RadioControl::isChecked() const {
    auto* button = qobject_cast<QAbstractButton*>(widget());
    return button && button->isChecked();
}

void RadioControl::setChecked(bool on) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget())) button->setChecked(on);
}

PropValue RadioControl::getProperty(PropId id) const {
    if (id == PropId::Value) return value();
    return Control::getProperty(id);
}

} // namespace platform
