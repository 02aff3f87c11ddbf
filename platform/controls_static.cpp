// Controls that show without taking input: panels, boxes, strings, prompts, groups, images, and the
// clickable region.
#include "platform/controls.h"

#include "platform/font_map.h"
#include "platform/icon_map.h"
#include "platform/window.h"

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
    auto* label = new QLabel(surface);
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
