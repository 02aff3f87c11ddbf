// Controls that take typing: entries, spin boxes, multi-line texts, and the rich-text slot that a
// later layer fills with its own control kind.
#include "platform/controls.h"

#include "platform/clipboard.h"
#include "platform/window.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>

namespace platform {

namespace {

// Calls back when the watched widget loses the keyboard focus.
class FocusLossWatcher : public QObject {
public:
    // Parented to the watched object, the watcher is deleted along with it, so the callback never
    // outlives the widget it watches.
    FocusLossWatcher(QObject* watched, std::function<void()> onLoss)
        : QObject(watched), m_onLoss(std::move(onLoss)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Every focus-out calls back, whatever takes the focus next; returning false lets the
        // widget still receive the event itself.
        if (event->type() == QEvent::FocusOut) m_onLoss();
        return false;
    }

private:
    std::function<void()> m_onLoss;
};

} // namespace

// editingFinished can come on Return and again when the focus leaves. The modified flag makes one
// user edit write the variable and report acceptance only once, and text set by display leaves the
// flag clear.
QWidget* EntryControl::makeWidget(QWidget* surface) {
    auto* edit = new QLineEdit(surface);
    edit->setReadOnly(description().readOnly);
    if (description().length > 0) edit->setMaxLength(description().length);
    // A numeric picture takes only what it can show: no letters, no seventh digit.
    if (auto number = parseNumberPicture(description().picture)) {
        // For a signed picture of six digits the pattern is -?\d{0,6}. The validator matches the
        // whole text, so "-12" passes while "1234567" or "1a" is refused as it is typed.
        const QString pattern = QStringLiteral("%1\\d{0,%2}")
                                    .arg(number->isSigned ? QStringLiteral("-?") : QString())
                                    .arg(number->digits);
        // The validator is a child of the edit and is deleted with it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    }
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, edit] {
        if (!edit->isModified()) return;
        edit->setModified(false);
        update();
        accepted();
    });
    return edit;
}

void EntryControl::display() {
    if (auto* edit = qobject_cast<QLineEdit*>(widget()); edit && variable().isBound()) {
        edit->setText(QString::fromStdString(variable().text()));
        // Cleared so that a later editingFinished after text set by the program does not count as
        // the user's change.
        edit->setModified(false);
    }
}

void EntryControl::update() {
    if (auto* edit = qobject_cast<QLineEdit*>(widget())) variable().setText(edit->text().toStdString());
}

// Clear is offered on the same terms as Cut. Paste looks only at whether the clipboard holds text,
// not at whether the validator would take it.
bool EntryControl::editActionAvailable(int action) const {
    auto* edit = qobject_cast<QLineEdit*>(widget());
    if (!edit) return false;
    switch (action) {
    case EditAction::Cut:
    case EditAction::Clear:
        return !edit->isReadOnly() && edit->hasSelectedText();
    case EditAction::Copy:
        return edit->hasSelectedText();
    case EditAction::Paste:
        return !edit->isReadOnly() && !clipboardText().empty();
    case EditAction::Undo:
        return edit->isUndoAvailable();
    default:
        return false;
    }
}

QWidget* SpinControl::makeWidget(QWidget* surface) {
    auto* spin = new QSpinBox(surface);
    spin->setRange(description().rangeLow, description().rangeHigh);
    // A step of zero or below falls back to 1, so the arrows still move the value.
    spin->setSingleStep(description().step > 0 ? description().step : 1);
    // Each arrow step or typed change writes the variable and reports a new selection; only
    // editingFinished reports acceptance.
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [this](int) {
        update();
        newSelection();
    });
    QObject::connect(spin, &QSpinBox::editingFinished, spin, [this] {
        update();
        accepted();
    });
    return spin;
}

void SpinControl::display() {
    if (auto* spin = qobject_cast<QSpinBox*>(widget()); spin && variable().isBound()) {
        // Blocked so that showing the variable's value does not come back through valueChanged as
        // a user's change. The spin box clamps the value to its range.
        QSignalBlocker block(spin);
        spin->setValue(int(variable().integer()));
    }
}

void SpinControl::update() {
    if (auto* spin = qobject_cast<QSpinBox*>(widget())) variable().setInteger(spin->value());
}

QWidget* TextControl::makeWidget(QWidget* surface) {
    auto* edit = new QPlainTextEdit(surface);
    edit->setReadOnly(description().readOnly);
    edit->setLineWrapMode(description().hscroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy(description().vscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(description().hscroll ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    // Only user typing reaches here, because display, writing Text and writing a Line all block
    // this signal.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] { m_changed = true; });
    // The text is taken and accepted when the focus leaves: once per batch of changes, not on each
    // keystroke.
    new FocusLossWatcher(edit, [this] {
        if (!m_changed) return;
        m_changed = false;
        update();
        accepted();
    });
    return edit;
}

std::string TextControl::plainText() const {
    auto* edit = qobject_cast<QPlainTextEdit*>(widget());
    return edit ? edit->toPlainText().toStdString() : std::string();
}

void TextControl::display() {
    auto* edit = qobject_cast<QPlainTextEdit*>(widget());
    if (!edit || !variable().isBound()) return;
    QString value = QString::fromStdString(variable().text());
    // The text is replaced only when it differs, so a redisplay of the same text keeps the user's
    // cursor. The touched flag is cleared either way.
    if (edit->toPlainText() != value) {
        QSignalBlocker block(edit);
        edit->setPlainText(value);
    }
    m_changed = false;
}

void TextControl::update() {
    if (widget()) variable().setText(plainText());
}

bool TextControl::editActionAvailable(int action) const {
    auto* edit = qobject_cast<QPlainTextEdit*>(widget());
    if (!edit) return false;
    bool selection = edit->textCursor().hasSelection();
    switch (action) {
    case EditAction::Cut:
    case EditAction::Clear:
        return !edit->isReadOnly() && selection;
    case EditAction::Copy:
        return selection;
    case EditAction::Paste:
        // Paste asks the editor itself whether the clipboard holds something it can insert.
        return !edit->isReadOnly() && edit->canPaste();
    case EditAction::Undo:
        return edit->document()->isUndoAvailable();
    default:
        return false;
    }
}

PropValue TextControl::getProperty(PropId id) const {
    auto* edit = qobject_cast<QPlainTextEdit*>(widget());
    switch (id) {
    case PropId::LineCount:
        // This counts paragraphs, not wrapped screen lines; an empty text still has one.
        return edit ? edit->document()->blockCount() : 0;
    case PropId::Touched:
        return m_changed;
    case PropId::SelStart:
        // Positions are 1-based. With "abcdef" and "cde" selected, SelStart is 3 and SelEnd is 5,
        // the first and last chosen characters. With no selection SelEnd is 0 while SelStart gives
        // the cursor's place.
        return edit ? edit->textCursor().selectionStart() + 1 : 0;
    case PropId::SelEnd:
        return edit && edit->textCursor().hasSelection() ? edit->textCursor().selectionEnd() : 0;
    default:
        return Control::getProperty(id);
    }
}

void TextControl::setProperty(PropId id, const PropValue& value) {
    auto* edit = qobject_cast<QPlainTextEdit*>(widget());
    switch (id) {
    case PropId::ReadOnly:
        Control::setProperty(id, value);
        if (edit) edit->setReadOnly(value.toBool());
        break;
    case PropId::Touched:
        m_changed = value.toBool();
        break;
    case PropId::Text:
        // The text of a text control is its contents.
        if (edit) {
            // With signals blocked, no textChanged marks the change, so the touched flag keeps its
            // value.
            QSignalBlocker block(edit);
            edit->setPlainText(QString::fromStdString(value.toText()));
        }
        Control::setProperty(id, value);
        break;
    default:
        Control::setProperty(id, value);
    }
}

PropValue TextControl::getIndexedProperty(PropId id, int index) const {
    if (id != PropId::Line) return Control::getIndexedProperty(id, index);
    auto* edit = qobject_cast<QPlainTextEdit*>(widget());
    // Lines are 1-based; 0, a negative index or one past the last line reads as empty.
    if (!edit || index < 1) return std::string();
    QTextBlock block = edit->document()->findBlockByNumber(index - 1);
    return block.isValid() ? block.text().toStdString() : std::string();
}

void TextControl::setIndexedProperty(PropId id, int index, const PropValue& value) {
    if (id != PropId::Line) {
        Control::setIndexedProperty(id, index, value);
        return;
    }
    auto* edit = qobject_cast<QPlainTextEdit*>(widget());
    if (!edit || index < 1) return;
    // An index of 0, a negative index or one past the last line changes nothing.
    QTextBlock block = edit->document()->findBlockByNumber(index - 1);
    if (!block.isValid()) return;
    // The program's own change, like writing `Text`: not a change by the user.
    QSignalBlocker blockSignals(edit);
    // The cursor spans from the line's start to its end, so inserting replaces just that line's
    // text and keeps its line break.
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(QString::fromStdString(value.toText()));
}

void TextControl::applyLook() {
    // QPlainTextEdit is a QFrame, so its border follows the flat look.
    if (auto* frame = qobject_cast<QFrame*>(widget())) {
        // Flat: a single plain line instead of the sunken bevel.
        frame->setFrameShape(isFlat() ? QFrame::Box : QFrame::StyledPanel);
        frame->setFrameShadow(isFlat() ? QFrame::Plain : QFrame::Sunken);
    }
}

QWidget* RichTextSlot::makeWidget(QWidget* surface) {
    // An empty sunken frame holds the place. Its look matches the text control's, so both switch
    // to flat the same way.
    auto* frame = new QFrame(surface);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

void RichTextSlot::applyLook() {
    if (auto* frame = qobject_cast<QFrame*>(widget())) {
        frame->setFrameShape(isFlat() ? QFrame::Box : QFrame::StyledPanel);
        frame->setFrameShadow(isFlat() ? QFrame::Plain : QFrame::Sunken);
    }
}

} // namespace platform
