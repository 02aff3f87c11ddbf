// Drop-down lists and list boxes: rows from a "|"-separated text or from a row source, icons per
// row through the control's icon list, the chosen row's value in the bound variable.
#include "platform/controls.h"

#include "platform/font_map.h"
#include "platform/icon_map.h"
#include "platform/window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {

namespace {

// Rows of the list's own height, with a line under each row when the list has a line colour. It
// wraps the delegate the view had, so that rows otherwise look as the style draws them.
class RowDelegate : public QStyledItemDelegate {
public:
    // The view's previous delegate becomes the base. The QPointer turns null if that delegate is
    // destroyed, and rows then fall back to QStyledItemDelegate's own sizing and painting.
    RowDelegate(QAbstractItemDelegate* base, QObject* parent) : QStyledItemDelegate(parent), m_base(base) {}
    int height = 0; // pixels; 0: as the style measures
    QColor line;    // invalid: no line

    // Only the height is overridden; the width stays what the base measured.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = m_base ? m_base->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
        if (height > 0) size.setHeight(height);
        return size;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (m_base)
            m_base->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
        // The line is drawn on the row's own bottom edge after the base has painted, so it sits
        // inside the row and needs no extra height.
        if (!line.isValid()) return;
        painter->save();
        painter->setPen(line);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

private:
    QPointer<QAbstractItemDelegate> m_base;
};

// Installs (or updates) the row delegate of a list view; leaves the view alone while neither a
// line height nor a line colour was ever given.
void applyRowLook(QAbstractItemView* view, int heightPixels, const QColor& line) {
    // Once installed, the delegate stays and later calls only change its two fields. With a height
    // of 0 and no colour it then draws exactly as its base.
    auto* delegate = dynamic_cast<RowDelegate*>(view->itemDelegate());
    if (!delegate && heightPixels <= 0 && !line.isValid()) return;
    if (!delegate) {
        // The view does not delete the delegate it replaces, so the base stays alive and still
        // does the normal drawing.
        delegate = new RowDelegate(view->itemDelegate(), view);
        view->setItemDelegate(delegate);
    }
    delegate->height = heightPixels;
    delegate->line = line;
    // Relayout makes the view ask for row sizes again, so a new height shows at once.
    view->doItemsLayout();
    view->viewport()->update();
}

// A combo box that can show a picture as its whole face: a flat tool-button look with a small
// arrow in its corner, for lists too narrow to show a row.
class FaceComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    QIcon face;

protected:
    void paintEvent(QPaintEvent* event) override {
        // With no face it is an ordinary combo box.
        if (face.isNull()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionToolButton button;
        button.initFrom(this);
        button.rect = rect();
        button.features = QStyleOptionToolButton::None;
        button.toolButtonStyle = Qt::ToolButtonIconOnly;
        button.icon = face;
        // The icon side is the smaller widget side less 4, held to 8..16: a box 20 pixels high
        // gives 16, 14 gives 10, and 10 gives 8.
        const int side = std::max(8, std::min(16, std::min(width(), height()) - 4));
        button.iconSize = QSize(side, side);
        const bool hot = underMouse() && isEnabled();
        // As on a raised tool button, the panel appears only under the mouse or while the list is
        // open, and it is drawn sunken while open.
        if (hot || view()->isVisible()) {
            button.state |= QStyle::State_Raised;
            if (view()->isVisible()) button.state |= QStyle::State_Sunken;
            painter.drawPrimitive(QStyle::PE_PanelButtonTool, button);
        }
        QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        // The icon is centred in the area left of a 3-pixel strip kept for the arrow.
        QRect iconArea = rect().adjusted(0, 0, -3, 0);
        face.paint(&painter, iconArea, Qt::AlignCenter, mode);
        QStyleOption arrow;
        arrow.initFrom(this);
        // A 6 by 5 arrow sits one pixel in from the bottom-right corner.
        arrow.rect = QRect(width() - 7, height() - 6, 6, 5);
        painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    }
    // The hover panel depends on underMouse, so entering and leaving both repaint.
    void enterEvent(QEnterEvent* event) override {
        QComboBox::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        QComboBox::leaveEvent(event);
        update();
    }
};

void keepDeclaredRows(QComboBox& combo) {
    // combobox-popup: 0 makes Qt open the list as a scrolling view that honours the visible-row
    // count. The sheet is set only when it differs, since setting a style sheet restyles the
    // widget.
    static const QString kListPopup = QStringLiteral("QComboBox { combobox-popup: 0; }");
    if (combo.styleSheet() != kListPopup) combo.setStyleSheet(kListPopup);
    // The popup took the menu style's policy (no scroll bar) when it was made.
    combo.view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace

ListControlBase::ListControlBase(Window& window, const ControlDesc& desc)
    : Control(window, desc), m_from(desc.from), m_format(desc.format), m_drop(desc.drop) {}

bool ListControlBase::hasIconColumn() const {
    std::string columns = m_format.substr(0, m_format.find('@'));
    return columns.find('I') != std::string::npos || columns.find('J') != std::string::npos;
}

void ListControlBase::loadRows() {
    m_rows.clear();
    // A row source, when given, replaces the From text entirely.
    if (m_source) {
        for (int i = 0; i < m_source->rowCount(); ++i)
            m_rows.push_back({m_source->rowText(i), m_source->rowValue(i), m_source->rowIcon(i)});
        return;
    }
    if (m_from.empty()) return;
    bool icons = hasIconColumn();
    bool expectIcon = false;
    std::size_t start = 0;
    // Splitting on '|' with start <= size keeps a final empty token: "a|" gives rows "a" and "",
    // and "a||b" gives three rows.
    while (start <= m_from.size()) {
        std::size_t bar = m_from.find('|', start);
        std::string token = m_from.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // A token starting with '#' after a row sets that row's value, and it is checked before
        // the icon slot. With an icon column, "Open|#o|3|Save|5" gives Open with value o and icon
        // 3, then Save with value Save and icon 5. A '#' token before any row becomes a row
        // itself.
        if (!token.empty() && token[0] == '#' && !m_rows.empty()) {
            m_rows.back().value = token.substr(1);
        } else if (expectIcon && !m_rows.empty()) {
            m_rows.back().icon = PropValue(token).toInt32();
            expectIcon = false;
        } else {
            // A plain token is both the row's text and its value until a '#' token says otherwise.
            m_rows.push_back({token, token, 0});
            expectIcon = icons;
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

void ListControlBase::afterCreate() {
    // Rows are loaded only once the widget exists, since showRows fills that widget.
    loadRows();
    showRows();
}

std::string ListControlBase::rowText(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[row].text : std::string();
}

int ListControlBase::rowIcon(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[row].icon : 0;
}

int ListControlBase::selectedRow() const {
    // Rows are 1-based for the program, and 0 means no row is chosen, because currentIndex gives
    // -1.
    return currentIndex() + 1;
}

void ListControlBase::selectRow(int row) {
    // With three rows, 1 to 3 choose a row, while 0 or 4 clear the choice.
    const bool none = row < 1 || row > rowCount();
    setCurrentIndex(none ? -1 : row - 1);
    // No row chosen shows nothing, rather than a value shown before that is no longer true.
    if (auto* combo = qobject_cast<QComboBox*>(widget()); combo && none) combo->setPlaceholderText({});
}

QIcon ListControlBase::iconOf(int iconNumber) const {
    // Icon numbers are 1-based into the icon list. 0, a number past its end or an empty name gives
    // no icon.
    if (iconNumber < 1 || iconNumber > int(m_iconList.size()) || m_iconList[iconNumber - 1].empty())
        return QIcon();
    return iconFor(m_iconList[iconNumber - 1]);
}

void ListControlBase::setFrom(std::shared_ptr<ListSource> source) {
    m_source = std::move(source);
    loadRows();
    showRows();
    // display then re-chooses, among the new rows, the row that matches the bound variable.
    display();
}

void ListControlBase::display() {
    if (m_source) {
        // A row source may have changed since it was given: show it afresh, keeping the choice.
        int keep = currentIndex();
        loadRows();
        showRows();
        // A kept index past the new last row becomes no choice; -1 stays -1.
        setCurrentIndex(keep < rowCount() ? keep : -1);
    }
    if (!variable().isBound()) return;
    std::string value = variable().text();
    // Among duplicates the first row whose value equals the variable wins. With no match, the
    // earlier choice is left as it was.
    for (int i = 0; i < rowCount(); ++i)
        if (m_rows[i].value == value) {
            setCurrentIndex(i);
            return;
        }
}

void ListControlBase::update() {
    int index = currentIndex();
    // With no row chosen the variable is left untouched rather than emptied.
    if (index >= 0 && index < rowCount()) variable().setText(m_rows[index].value);
}

PropValue ListControlBase::getProperty(PropId id) const {
    switch (id) {
    case PropId::Selected:
        return selectedRow();
    case PropId::Items:
        return rowCount();
    case PropId::From:
        return m_from;
    case PropId::Format:
        return m_format;
    case PropId::Drop:
        return m_drop;
    case PropId::Value:
        return currentIndex() >= 0 ? m_rows[currentIndex()].value : std::string();
    default:
        return Control::getProperty(id);
    }
}

void ListControlBase::setProperty(PropId id, const PropValue& value) {
    switch (id) {
    case PropId::Selected:
        selectRow(value.toInt32());
        break;
    case PropId::From:
        // Setting From as text drops any row source, so the text rows take over.
        m_source.reset();
        m_from = value.toText();
        loadRows();
        showRows();
        display();
        break;
    case PropId::Format:
        m_format = value.toText();
        // A new format can add or remove the icon column, which changes how From is split into
        // rows.
        loadRows();
        showRows();
        break;
    case PropId::Drop:
        m_drop = value.toInt32();
        applyLook();
        break;
    default:
        Control::setProperty(id, value);
    }
}

PropValue ListControlBase::getIndexedProperty(PropId id, int index) const {
    if (id == PropId::IconList)
        return index >= 1 && index <= int(m_iconList.size()) ? m_iconList[index - 1] : std::string();
    return Control::getIndexedProperty(id, index);
}

void ListControlBase::setIndexedProperty(PropId id, int index, const PropValue& value) {
    if (id != PropId::IconList) {
        Control::setIndexedProperty(id, index, value);
        return;
    }
    // Icon slots run from 1 to 255. Writing slot 3 into an empty list adds empty slots 1 and 2,
    // which show no icon.
    if (index < 1 || index > 255) return;
    if (int(m_iconList.size()) < index) m_iconList.resize(index);
    m_iconList[index - 1] = value.toText();
    // Rows are rebuilt so that rows already naming this slot show its icon.
    showRows();
}

QWidget* DropListControl::makeWidget(QWidget* surface) {
    auto* combo = new FaceComboBox(surface);
    combo->setEditable(false);
    // activated comes only from the user's choice, not from setCurrentIndex, so changes made by
    // the program are not reported.
    QObject::connect(combo, &QComboBox::activated, combo, [this](int) {
        update();
        accepted();
    });
    return combo;
}

void DropListControl::applyIcon() {
    auto* combo = dynamic_cast<FaceComboBox*>(widget());
    if (!combo) return;
    // An empty icon name returns the box to its ordinary drawing.
    combo->face = iconName().empty() ? QIcon() : iconFor(iconName());
    combo->update();
}

void DropListControl::display() {
    ListControlBase::display();
    auto* combo = qobject_cast<QComboBox*>(widget());
    if (!combo || !variable().isBound()) return;
    const std::string value = variable().text();
    bool textValues = m_source ? m_source->valuesAreTexts() : true;
    for (const Row& row : m_rows) {
        if (row.value == value) {
            // The base display has already chosen this row; any placeholder shown before is
            // cleared.
            combo->setPlaceholderText({});
            return;
        }
        textValues = textValues && row.value == row.text;
    }
    // Without a matching row the loop has checked every row. The value is therefore shown only
    // when each row's value is its own text, or when the source says its values are texts.
    if (!textValues) return;
    // A value the rows do not hold (a face the system lacks, say) is still what the list shows.
    setCurrentIndex(-1);
    // With rows Arial and Times and the variable holding Foo, no row is chosen and Foo shows as
    // the box's placeholder.
    combo->setPlaceholderText(QString::fromStdString(value));
}

void DropListControl::showRows() {
    auto* combo = qobject_cast<QComboBox*>(widget());
    if (!combo) return;
    // Signals are blocked while the rows are rebuilt, so clearing and refilling report no change.
    // The index is kept when it still fits.
    QSignalBlocker block(combo);
    int keep = combo->currentIndex();
    combo->clear();
    for (const Row& row : m_rows)
        combo->addItem(iconOf(row.icon), QString::fromStdString(row.text));
    combo->setCurrentIndex(keep < combo->count() ? keep : -1);
    applyLook();
}

int DropListControl::currentIndex() const {
    auto* combo = qobject_cast<QComboBox*>(widget());
    return combo ? combo->currentIndex() : -1;
}

void DropListControl::setCurrentIndex(int index) {
    if (auto* combo = qobject_cast<QComboBox*>(widget())) {
        QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
}

void DropListControl::applyLook() {
    auto* combo = qobject_cast<QComboBox*>(widget());
    if (!combo) return;
    // A drop of 0 or less leaves Qt's own visible-row count.
    if (m_drop > 0) {
        combo->setMaxVisibleItems(m_drop);
        // Styles that open a list as a menu over the whole screen ignore the row count the window
        // declares; a long list (every installed face) must open as rows with a scroll bar.
        keepDeclaredRows(*combo);
    }
    if (description().dropWidth > 0)
        combo->view()->setMinimumWidth(window().toPixelsX(description().dropWidth));
    // A line height of 0 or less keeps the style's row height.
    applyRowLook(combo->view(), lineHeight() > 0 ? window().toPixelsY(lineHeight()) : 0,
                 colorFromRuntime(lineColor()));
}

QWidget* ListControl::makeWidget(QWidget* surface) {
    auto* list = new QListWidget(surface);
    // Moving the current row writes the variable and reports a new selection; activating an item
    // reports acceptance.
    QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int) {
        update();
        newSelection();
    });
    QObject::connect(list, &QListWidget::itemActivated, list, [this](QListWidgetItem*) { accepted(); });
    return list;
}

void ListControl::showRows() {
    auto* list = qobject_cast<QListWidget*>(widget());
    if (!list) return;
    QSignalBlocker block(list);
    int keep = list->currentRow();
    list->clear();
    // A column declared right-aligned ("40R(2)") lines its numbers up on the right.
    const std::size_t align = m_format.find_first_not_of("0123456789");
    const bool right = align != std::string::npos && m_format[align] == 'R';
    for (const Row& row : m_rows) {
        auto* item = new QListWidgetItem(iconOf(row.icon), QString::fromStdString(row.text));
        if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list->addItem(item);
    }
    // The kept row is restored when it still exists, with signals blocked so that no selection is
    // reported.
    list->setCurrentRow(keep < list->count() ? keep : -1);
}

void ListControl::applyLook() {
    if (auto* list = qobject_cast<QListWidget*>(widget()))
        applyRowLook(list, lineHeight() > 0 ? window().toPixelsY(lineHeight()) : 0,
                     colorFromRuntime(lineColor()));
}

PropValue ListControl::getProperty(PropId id) const {
    // Edit without an index means column 1.
    if (id == PropId::Edit) return getIndexedProperty(id, 1);
    return ListControlBase::getProperty(id);
}

void ListControl::setProperty(PropId id, const PropValue& value) {
    if (id == PropId::Edit)
        setIndexedProperty(id, 1, value);
    else
        ListControlBase::setProperty(id, value);
}

PropValue ListControl::getIndexedProperty(PropId id, int index) const {
    if (id != PropId::Edit) return ListControlBase::getIndexedProperty(id, index);
    auto it = m_editColumns.find(index);
    // Gives the number of the editor control, or 0 when the column has none.
    return it == m_editColumns.end() ? 0 : it->second;
}

void ListControl::setIndexedProperty(PropId id, int index, const PropValue& value) {
    if (id != PropId::Edit) {
        ListControlBase::setIndexedProperty(id, index, value);
        return;
    }
    if (index < 1) return;
    const int entry = value.toInt32();
    // The value names a control by number. An unknown control, the list itself or a control
    // without a widget removes the column's editor instead.
    Control* editor = window().control(entry);
    if (!editor || entry == number() || !editor->widget()) {
        m_editColumns.erase(index);
        return;
    }
    m_editColumns[index] = entry;
    // The editor is placed over the current row at once.
    placeEditor(entry);
}

void ListControl::placeEditor(int entry) {
    auto* list = qobject_cast<QListWidget*>(widget());
    Control* editor = window().control(entry);
    if (!list || !editor || !editor->widget() || !editor->widget()->parentWidget()) return;
    // The list shows one column, so every column's cell spans the row.
    QRect cell;
    // Without a current row, the editor covers a strip at the top of the viewport one text line
    // plus 2 pixels high.
    if (QListWidgetItem* item = list->item(list->currentRow())) cell = list->visualItemRect(item);
    if (!cell.isValid()) cell = QRect(0, 0, list->viewport()->width(), list->fontMetrics().height() + 2);
    cell.setLeft(0);
    cell.setWidth(list->viewport()->width());
    QWidget* parent = editor->widget()->parentWidget();
    // The cell is in viewport coordinates. Going through global coordinates puts it in the
    // coordinates of the editor's parent, whatever widgets lie between.
    QPoint topLeft = parent->mapFromGlobal(list->viewport()->mapToGlobal(cell.topLeft()));
    editor->setPixelRect(QRect(topLeft, cell.size()));
    editor->setHidden(false);
    // Raised above its siblings so that it draws over the list.
    editor->widget()->raise();
}

int ListControl::currentIndex() const {
    auto* list = qobject_cast<QListWidget*>(widget());
    return list ? list->currentRow() : -1;
}

void ListControl::setCurrentIndex(int index) {
    if (auto* list = qobject_cast<QListWidget*>(widget())) {
        QSignalBlocker block(list);
        list->setCurrentRow(index);
    }
}

} // namespace platform
