// Controls that show without taking input: panels, boxes, strings, prompts, groups, images, and the
// clickable region.
#include "platform/controls.h"

#include "platform/font_map.h"
#include "platform/icon_map.h"
#include "platform/window.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace platform {

namespace {

class ClickArea : public QWidget {
public:
    ClickArea(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent), m_onClick(std::move(onClick)) {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// A string stays readable whatever the desktop's colours. On a band whose fill the window
// description fixes (the white header) it is dark on a light fill and light on a dark one, where the
// desktop's text colour could be anything (light in a dark theme). A link, which window descriptions
// draw in pure blue and underlined, takes the desktop's link colour, which is chosen to read on its
// window background. A colour of the string's own is kept otherwise.
class ReadableLabel : public QLabel {
public:
    ReadableLabel(QWidget* parent, QColor backdrop, bool link)
        : QLabel(parent), m_backdrop(backdrop), m_link(link) {}

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && !m_adjusting) keepReadable();
    }

private:
    void keepReadable() {
        QColor wanted;
        if (m_link)
            wanted = QApplication::palette().color(QPalette::Link);
        else if (m_backdrop.isValid())
            wanted = m_backdrop.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
        if (!wanted.isValid() || palette().color(QPalette::WindowText) == wanted) return;
        QPalette adjusted = palette();
        adjusted.setColor(QPalette::WindowText, wanted);
        m_adjusting = true;
        setPalette(adjusted);
        m_adjusting = false;
    }

    QColor m_backdrop;
    bool m_link;
    bool m_adjusting = false;
};

// The fixed fill of the panel or box a string is declared on (declared before it, holding its
// top-left corner), invalid when there is none or the string has a colour of its own.
QColor backdropOf(const Window& window, const Control& string) {
    if (string.description().font.color != kColorNone) return {};
    QColor fill;
    const QPoint corner = string.designRect().topLeft();
    for (int n = window.nextControl(0); n && n != string.number(); n = window.nextControl(n)) {
        const Control* c = window.control(n);
        if (!c || (c->kind() != ControlKind::Panel && c->kind() != ControlKind::Box)) continue;
        if (c->description().fill != kColorNone && c->designRect().contains(corner))
            fill = colorFromRuntime(c->description().fill);
    }
    return fill;
}

bool isLink(const ControlDesc& desc) {
    constexpr int kPureBlue = 0xFF0000; // 0x00BBGGRR
    return desc.font.color == kPureBlue && (desc.font.style & kFontUnderline) != 0;
}

void fill(QWidget* widget, int bgr) {
    QColor color = colorFromRuntime(bgr);
    widget->setAutoFillBackground(color.isValid());
    if (color.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color);
        widget->setPalette(palette);
    }
}

} // namespace

QWidget* PanelControl::makeWidget(QWidget* surface) {
    auto* frame = new QFrame(surface);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    if (background() == kColorNone) setBackground(description().fill);
    return frame;
}

void PanelControl::applyLook() {
    if (auto* frame = qobject_cast<QFrame*>(widget())) {
        fill(frame, background());
        // A white band is a header: it has no bevel of its own.
        frame->setFrameShape(background() != kColorNone ? QFrame::NoFrame : QFrame::StyledPanel);
    }
}

QWidget* BoxControl::makeWidget(QWidget* surface) {
    auto* frame = new QFrame(surface);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    QColor border = colorFromRuntime(description().color);
    if (border.isValid()) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, border);
        frame->setPalette(palette);
    }
    setBackground(description().fill);
    fill(frame, background());
    return frame;
}

void BoxControl::applyLook() {
    if (widget()) fill(widget(), background());
}

QWidget* StringControl::makeWidget(QWidget* surface) {
    auto* label = new ReadableLabel(surface, backdropOf(window(), *this), isLink(description()));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void StringControl::applyText() {
    if (auto* label = qobject_cast<QLabel*>(widget())) {
        label->setText(QString::fromStdString(text()));
        if (description().width == kNotGiven) label->adjustSize();
    }
}

void StringControl::display() {
    if (!description().variable || !variable().isBound()) return;
    QString value = QString::fromStdString(variable().text());
    // "@sN": the picture shows at most N characters.
    if (description().picture.size() > 2 &&
        (description().picture[1] == 's' || description().picture[1] == 'S')) {
        bool ok = false;
        int chars = QString::fromStdString(description().picture.substr(2)).toInt(&ok);
        if (ok && chars >= 0 && value.size() > chars) value.truncate(chars);
    }
    setText(value.toStdString());
}

QWidget* GroupControl::makeWidget(QWidget* surface) {
    return new QGroupBox(surface);
}

void GroupControl::applyText() {
    if (auto* box = qobject_cast<QGroupBox*>(widget())) box->setTitle(QString::fromStdString(text()));
}

QWidget* ImageControl::makeWidget(QWidget* surface) {
    auto* label = new QLabel(surface);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void ImageControl::applyIcon() {
    auto* label = qobject_cast<QLabel*>(widget());
    if (!label) return;
    QSize size = label->size().isEmpty() ? QSize(32, 32) : label->size();
    label->setPixmap(iconName().empty() ? QPixmap() : iconFor(iconName()).pixmap(size));
}

QWidget* RegionControl::makeWidget(QWidget* surface) {
    return new ClickArea(surface, [this] {
        if (!isDisabled()) accepted();
    });
}

} // namespace platform
