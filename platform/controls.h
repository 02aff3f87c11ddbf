// The control kinds the runtime builds from window descriptions. Each kind maps to a Qt widget and
// overrides the properties, display and update that differ from the base control.
#pragma once

#include "platform/control.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;

namespace platform {

// Rows of a list given as an object (`From` with a queue): text and icon number per row.
class ListSource {
public:
    virtual ~ListSource() = default;
    virtual int rowCount() const = 0;
    virtual std::string rowText(int row) const = 0; // row 0-based
    virtual int rowIcon(int) const { return 0; }    // 0: none; else an index into `IconList`
    // What the bound variable receives when the row is chosen; the row's text unless told otherwise.
    virtual std::string rowValue(int row) const { return rowText(row); }
    // Whether every row's value is its text (false when rowValue says otherwise).
    virtual bool valuesAreTexts() const { return true; }
};

class PanelControl : public Control {
public:
    using Control::Control;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyLook() override;
};

class BoxControl : public Control {
public:
    using Control::Control;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyLook() override;
};

// A fixed text, or the value of its variable when declared as showing one.
class StringControl : public Control {
public:
    using Control::Control;
    void display() override;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyText() override;
};

class PromptControl : public StringControl {
public:
    using StringControl::StringControl;
};

class GroupControl : public Control {
public:
    using Control::Control;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyText() override;
};

class ImageControl : public Control {
public:
    using Control::Control;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyIcon() override;
};

// A clickable area: a click is an accepted event.
class RegionControl : public Control {
public:
    using Control::Control;

protected:
    QWidget* makeWidget(QWidget* surface) override;
};

// Controls shown by a QAbstractButton: text and icon go to the button the same way.
class AbstractButtonControl : public Control {
public:
    using Control::Control;

protected:
    void applyText() override;
    void applyIcon() override;
};

class ButtonControl : public AbstractButtonControl {
public:
    using AbstractButtonControl::AbstractButtonControl;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyLook() override;
};

class CheckControl : public AbstractButtonControl {
public:
    using AbstractButtonControl::AbstractButtonControl;
    void display() override;
    void update() override;
    PropValue getProperty(PropId id) const override;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    bool checked() const;
};

// An option group: its variable holds the value of the chosen radio.
class OptionControl : public Control {
public:
    OptionControl(Window& window, const ControlDesc& desc);
    ~OptionControl() override;
    void display() override;
    void update() override;
    QButtonGroup* group() const { return m_group; }
    void radioClicked();

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyText() override;

private:
    QButtonGroup* m_group = nullptr;
};

class RadioControl : public AbstractButtonControl {
public:
    using AbstractButtonControl::AbstractButtonControl;
    std::string value() const;
    bool isChecked() const;
    void setChecked(bool on);
    PropValue getProperty(PropId id) const override;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void afterCreate() override;
};

// Drop-down and plain lists share their rows: from a text ("a|b|#2|c") or an object, with an
// icon per row when the format has an icon column.
class ListControlBase : public Control {
public:
    ListControlBase(Window& window, const ControlDesc& desc);
    void display() override;
    void update() override;
    PropValue getProperty(PropId id) const override;
    void setProperty(PropId id, const PropValue& value) override;
    PropValue getIndexedProperty(PropId id, int index) const override;
    void setIndexedProperty(PropId id, int index, const PropValue& value) override;
    void setFrom(std::shared_ptr<ListSource> source);
    // Rows as shown now.
    int rowCount() const { return int(m_rows.size()); }
    std::string rowText(int row) const; // 0-based
    int rowIcon(int row) const;
    int selectedRow() const; // 1-based, 0 none
    void selectRow(int row); // 1-based
    bool hasIconColumn() const;

protected:
    struct Row {
        std::string text;
        std::string value; // "#n" value, or the text
        int icon = 0;
    };
    void loadRows();
    void afterCreate() override;
    virtual void showRows() = 0;
    virtual int currentIndex() const = 0;        // 0-based, -1 none
    virtual void setCurrentIndex(int index) = 0; // 0-based, -1 none
    QIcon iconOf(int iconNumber) const;

    std::vector<Row> m_rows;
    std::vector<std::string> m_iconList; // IconList[1..]
    std::string m_from;
    std::shared_ptr<ListSource> m_source;
    std::string m_format;
    int m_drop = 0;
};

// A drop-down list. With an `Icon` it shows that picture as its face, as a toolbar's drop-down
// button does, rather than the chosen row. Without one, in a list whose values are its rows' texts,
// a value none of the rows holds shows as the list's text with no row chosen.
class DropListControl : public ListControlBase {
public:
    using ListControlBase::ListControlBase;
    void display() override;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyIcon() override;
    void showRows() override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;
    void applyLook() override;
};

class ListControl : public ListControlBase {
public:
    using ListControlBase::ListControlBase;
    PropValue getProperty(PropId id) const override;
    void setProperty(PropId id, const PropValue& value) override;
    // `Edit` for a column: the control (an entry) that edits that column of the chosen row in
    // place; setting it places the entry over the row's cell and shows it, 0 ends the editing.
    PropValue getIndexedProperty(PropId id, int index) const override;
    void setIndexedProperty(PropId id, int index, const PropValue& value) override;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void showRows() override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;
    void applyLook() override;

private:
    void placeEditor(int entry);

    std::map<int, int> m_editColumns; // column -> control number
};

class EntryControl : public Control {
public:
    using Control::Control;
    void display() override;
    void update() override;
    bool editActionAvailable(int action) const override;

protected:
    QWidget* makeWidget(QWidget* surface) override;
};

class SpinControl : public Control {
public:
    using Control::Control;
    void display() override;
    void update() override;

protected:
    QWidget* makeWidget(QWidget* surface) override;
};

// A multi-line plain text; accepted when it loses the focus after a change.
class TextControl : public Control {
public:
    using Control::Control;
    void display() override;
    void update() override;
    bool editActionAvailable(int action) const override;
    PropValue getProperty(PropId id) const override;
    void setProperty(PropId id, const PropValue& value) override;
    std::string plainText() const;
    // `Line` i: the text of line i (1-based, a paragraph of the text); "" past the end.
    PropValue getIndexedProperty(PropId id, int index) const override;
    void setIndexedProperty(PropId id, int index, const PropValue& value) override;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyLook() override;

private:
    bool m_changed = false;
};

// The rich-text slot: a placeholder until a later layer registers the real kind.
class RichTextSlot : public Control {
public:
    using Control::Control;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyLook() override;
};

class SheetControl : public Control {
public:
    using Control::Control;
    PropValue getProperty(PropId id) const override;
    void setProperty(PropId id, const PropValue& value) override;
    int currentTab() const; // control number of the current tab, 0 none
    void selectTab(int tabNumber);

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void afterCreate() override;
    void applyLook() override;
};

// A tab of a sheet: a page of the sheet's tab strip; its children show while it is current.
class TabControl : public Control {
public:
    using Control::Control;
    int indexInSheet() const;

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void applyText() override;
};

} // namespace platform
