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
    if (m_background == kColorNone) m_background = m_desc.fill;
    return frame;
}

void PanelControl::applyLook() {
    if (auto* frame = qobject_cast<QFrame*>(m_widget.data())) {
        fill(frame, m_background);
        // A white band is a header: it has no bevel of its own.
        frame->setFrameShape(m_background != kColorNone ? QFrame::NoFrame : QFrame::StyledPanel);
    }
}

QWidget* BoxControl::makeWidget(QWidget* surface) {
    auto* frame = new QFrame(surface);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    QColor border = colorFromRuntime(m_desc.color);
    if (border.isValid()) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, border);
        frame->setPalette(palette);
    }
    m_background = m_desc.fill;
    fill(frame, m_background);
    return frame;
}

void BoxControl::applyLook() {
    if (m_widget) fill(m_widget, m_background);
}

QWidget* StringControl::makeWidget(QWidget* surface) {
    auto* label = new QLabel(surface);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void StringControl::applyText() {
    if (auto* label = qobject_cast<QLabel*>(m_widget.data())) {
        label->setText(QString::fromStdString(m_text));
        if (m_desc.width == kNotGiven) label->adjustSize();
    }
}

void StringControl::display() {
    if (!m_desc.variable || !m_variable.isBound()) return;
    QString value = QString::fromStdString(m_variable.text());
    // "@sN": the picture shows at most N characters.
    if (m_desc.picture.size() > 2 && (m_desc.picture[1] == 's' || m_desc.picture[1] == 'S')) {
        bool ok = false;
        int chars = QString::fromStdString(m_desc.picture.substr(2)).toInt(&ok);
        if (ok && chars >= 0 && value.size() > chars) value.truncate(chars);
    }
    m_text = value.toStdString();
    applyText();
}

QWidget* GroupControl::makeWidget(QWidget* surface) {
    return new QGroupBox(surface);
}

void GroupControl::applyText() {
    if (auto* box = qobject_cast<QGroupBox*>(m_widget.data())) box->setTitle(QString::fromStdString(m_text));
}

QWidget* ImageControl::makeWidget(QWidget* surface) {
    auto* label = new QLabel(surface);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void ImageControl::applyIcon() {
    auto* label = qobject_cast<QLabel*>(m_widget.data());
    if (!label) return;
    QSize size = label->size().isEmpty() ? QSize(32, 32) : label->size();
    label->setPixmap(m_icon.empty() ? QPixmap() : iconFor(m_icon).pixmap(size));
}

QWidget* RegionControl::makeWidget(QWidget* surface) {
    return new ClickArea(surface, [this] {
        if (!m_disabled) accepted();
    });
}

} // namespace platform
