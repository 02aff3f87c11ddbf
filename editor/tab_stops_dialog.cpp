// The Tabs dialog: the tab stops of the selected paragraphs as a sorted list in a unit of the
// user's choice, edited in place (Insert, Change, Delete, Clear All) and applied by OK only when
// something changed. A stop the user left alone goes back exactly where it was and keeps its kind,
// whatever units the list was shown in meanwhile.
#include "editor/rtf_editor.h"

#include "platform/controls.h"
#include "platform/window.h"

#include <Qt>

#include <algorithm>
#include <memory>
#include <vector>

namespace editor {

namespace {

namespace Event = platform::Event;
using platform::PropId;

// The window this dialog opens; run returns at once, leaving the stops unchanged, if it cannot be
// opened.
constexpr const char* kTabsWindow = "P22$W";

// One row of the list: the position as shown, and where the stop stood before the dialog.
struct TabRow {
    // The list shows this value and the entry edits it; apply uses it only for a row that is no
    // longer untouched.
    std::int32_t POS = 0;   // in the dialog's unit
    std::int32_t twips = 0; // the stop's position when read
    bool untouched = false; // read from the paragraph and not changed since
};
using TabQueue = std::vector<TabRow>;

// Holds a reference to the dialog's rows instead of a copy, so each display of the list shows the
// rows as they stand; rowText indexes rows from 0.
class TabRows : public platform::ListSource {
public:
    explicit TabRows(const TabQueue& rows) : m_rows(rows) {}
    int rowCount() const override { return int(m_rows.size()); }
    std::string rowText(int row) const override { return std::to_string(m_rows[std::size_t(row)].POS); }

private:
    const TabQueue& m_rows;
};

// Inserting edits a row that Insert has just appended, and Escape removes that row again; Changing
// edits an existing row, and Escape leaves it as it was.
enum class EditMode : std::uint8_t { None, Inserting, Changing };

class TabsDialog {
public:
    TabsDialog(RtfEditorClass& editor, std::uint8_t unit) : m_editor(editor), m_unit(unit) {}

    // Reads the stops, shows the window and handles its events until it closes; it returns early,
    // changing nothing, when there is no control, no tab stops or no window.
    void run() {
        richtext::IRichTextEdit* props = m_editor.PROPS;
        if (!props) return;
        richtext::ITabStops* stops = props->GetTabStops();
        if (!stops) return;
        // A unit outside 1 to 3 falls back to the control's own unit.
        if (m_unit < 1 || m_unit > 3) m_unit = std::uint8_t(props->GetUnit());
        platform::Window w;
        if (!w.open(QString::fromLatin1(kTabsWindow))) return;
        m_w = &w;
        m_list = w.controlNumber("?TABLIST");
        m_edit = w.controlNumber("?EDIT");
        m_ok = w.controlNumber("?OK");
        m_cancel = w.controlNumber("?CANCEL");
        m_insert = w.controlNumber("?INSERT");
        m_change = w.controlNumber("?CHANGE");
        m_delete = w.controlNumber("?DELETE");
        m_doAll = w.controlNumber("?DOALL");
        const int unitList = w.controlNumber("?UNIT");
        w.bind(unitList, platform::BoundVariable::byte(m_unit));
        w.bind(m_edit, platform::BoundVariable::longInt(m_pos));
        // The unit the rows' POS values are in, so convertTabUnits knows what to convert from.
        m_previousUnit = m_unit;

        // The selected paragraphs' stops, not whatever the list held since the last load.
        stops->Read();
        // Reads from the last stop down to the first, each in the dialog's unit and in twips;
        // sortRows then restores ascending order, and its stable sort keeps equal positions in
        // this reversed order.
        for (int i = stops->Count(); i >= 1; --i)
            m_rows.push_back({stops->Get(i, m_unit), stops->Get(i, kTwips), true});
        sortRows();
        if (auto* list = dynamic_cast<platform::ListControlBase*>(w.control(m_list)))
            list->setFrom(std::make_shared<TabRows>(m_rows));
        w.setProperty(m_list, PropId::LineHeight, 10);
        w.display();
        // Selects the first row, or 0 when there are none.
        chooseRow(m_rows.empty() ? 0 : 1);
        updateTabButtons();
        w.select(m_list);
        // Escape and Return arrive as AlertKey events instead of acting on the focused control.
        w.alert(Qt::Key_Escape);
        w.alert(Qt::Key_Return);

        while (w.nextEvent()) {
            if (w.event() == Event::AlertKey) {
                alertKey(w.keyCode());
                continue;
            }
            // update copies the unit list into m_unit before the rows are converted.
            if (w.field() == unitList && (w.event() == Event::Accepted || w.event() == Event::NewSelection)) {
                w.update(unitList);
                convertTabUnits();
                w.display(m_list);
                continue;
            }
            const int accepted = w.accepted();
            if (!accepted) continue;
            if (accepted == m_list) {
                // A double click on a row: Change.
                if (m_mode == EditMode::None) w.post(Event::Accepted, m_change);
            } else if (accepted == m_ok) {
                // When nothing changed, OK closes the window without rewriting the paragraphs'
                // stops.
                if (m_changed) apply(*stops);
                w.post(Event::CloseWindow);
            } else if (accepted == m_cancel) {
                w.post(Event::CloseWindow);
            } else if (accepted == m_delete) {
                // Deleting reselects the same row number, or the new last row: deleting row 3 of 3
                // selects row 2, and deleting the only row selects min(1, 0) = 0.
                if (const int row = chosenRow()) {
                    m_rows.erase(m_rows.begin() + (row - 1));
                    m_changed = true;
                    w.display(m_list);
                    chooseRow(std::min(row, int(m_rows.size())));
                }
                updateTabButtons();
            } else if (accepted == m_doAll) {
                m_rows.clear();
                m_changed = true;
                w.display(m_list);
                updateTabButtons();
            } else if (accepted == m_insert) {
                // Insert is refused at kMaxTabStops rows or while an edit is under way; the new
                // row starts at 0 and is edited at the end of the list.
                if (int(m_rows.size()) >= richtext::kMaxTabStops || m_mode != EditMode::None) continue;
                m_rows.push_back({0, 0, false});
                w.display(m_list);
                m_current = int(m_rows.size());
                chooseRow(m_current);
                startTabEdit();
                m_mode = EditMode::Inserting;
            } else if (accepted == m_change) {
                if (m_mode != EditMode::None) continue;
                if (const int row = chosenRow()) {
                    m_current = row;
                    startTabEdit();
                    m_mode = EditMode::Changing;
                }
            } else if (accepted == m_edit) {
                // The entry also reports when it loses the focus; only an edit under way counts.
                if (m_mode != EditMode::None) endEditAccepted();
            }
        }
        // m_w points at the local window, so it is cleared before that window closes.
        m_w = nullptr;
        w.close();
    }

private:
    static constexpr int kTwips = 3;

    // Escape ends an edit, removing a row that was being inserted, or else cancels the dialog;
    // Return commits an edit or presses OK.
    void alertKey(int key) {
        if (key == Qt::Key_Escape) {
            if (m_mode != EditMode::None) {
                if (m_mode == EditMode::Inserting && m_current >= 1 && m_current <= int(m_rows.size())) {
                    m_rows.erase(m_rows.begin() + (m_current - 1));
                    m_w->display(m_list);
                    chooseRow(m_rows.empty() ? 0 : std::min(m_current, int(m_rows.size())));
                }
                endTabEdit();
            } else {
                m_w->post(Event::Accepted, m_cancel);
            }
        } else if (key == Qt::Key_Return) {
            // Posting Accepted for the entry routes Return through the same endEditAccepted path
            // as the entry's own acceptance.
            m_w->post(Event::Accepted, m_mode != EditMode::None ? m_edit : m_ok);
        }
    }

    // Typing back the same value keeps the row untouched, so its twips survive; m_changed is still
    // set. Example: POS 10, 20, 30, with row 1 changed to 25: the sorted index order is 1, 0, 2,
    // and the typed row is found at i = 1, so m_current becomes 2.
    void endEditAccepted() {
        m_w->update(m_edit);
        if (m_current >= 1 && m_current <= int(m_rows.size())) {
            TabRow& row = m_rows[std::size_t(m_current - 1)];
            if (m_mode == EditMode::Inserting || row.POS != m_pos) {
                row.POS = m_pos;
                row.untouched = false;
            }
            // The address is taken before sorting; the sorted copy is built while m_rows is still
            // intact, so the comparison against this address holds until the swap.
            const TabRow* typed = &row;
            // Sorting moves the row: find it again by its address in the sorted order.
            std::vector<std::size_t> order(m_rows.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return m_rows[a].POS < m_rows[b].POS; });
            TabQueue sorted;
            int place = 0;
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (&m_rows[order[i]] == typed) place = int(i) + 1;
                sorted.push_back(m_rows[order[i]]);
            }
            m_rows.swap(sorted);
            m_current = place;
        }
        endTabEdit();
        m_changed = true;
        m_w->display(m_list);
        chooseRow(m_current);
    }

    // Needs m_current to be between 1 and the row count; it puts the row's value in the entry and
    // has the list edit column 1 with it.
    void startTabEdit() {
        m_pos = m_rows[std::size_t(m_current - 1)].POS;
        m_w->display(m_edit);
        if (platform::Control* list = m_w->control(m_list)) list->setIndexedProperty(PropId::Edit, 1, m_edit);
        m_w->select(m_edit);
        // While an edit is under way, OK and Clear All are disabled, so neither can act on a row
        // that is half-typed.
        m_w->disable(m_ok, m_doAll);
    }

    // The mode is reset first so that updateTabButtons decides whether Insert, just enabled, stays
    // enabled at the limit.
    void endTabEdit() {
        m_mode = EditMode::None;
        if (platform::Control* list = m_w->control(m_list)) list->setIndexedProperty(PropId::Edit, 1, 0);
        m_w->hide(m_edit);
        m_w->enable(m_ok, m_insert);
        updateTabButtons();
        m_w->select(m_list);
    }

    // Change and Clear All need at least one row; Insert is judged only outside an edit.
    void updateTabButtons() {
        if (m_rows.empty())
            m_w->disable(m_change, m_doAll);
        else
            m_w->enable(m_change, m_doAll);
        // The control holds kMaxTabStops stops: a row past them would be dropped unseen.
        if (m_mode == EditMode::None) {
            if (int(m_rows.size()) >= richtext::kMaxTabStops)
                m_w->disable(m_insert);
            else
                m_w->enable(m_insert);
        }
    }

    // Converts each POS through twips, from the previous unit to the new one; untouched rows still
    // keep their twips for apply, and m_changed is left as it was.
    void convertTabUnits() {
        if (m_unit == m_previousUnit) return;
        for (TabRow& row : m_rows)
            row.POS = m_editor.FromTwips(m_editor.ToTwips(row.POS, m_previousUnit), m_unit);
        m_previousUnit = m_unit;
    }

    // Rewrites every stop in list order: untouched rows go back by their stored twips, all others
    // by POS in the current unit.
    void apply(richtext::ITabStops& stops) {
        stops.Clear();
        for (const TabRow& row : m_rows) {
            if (row.untouched)
                stops.Add(row.twips, kTwips);
            else
                stops.Add(row.POS, m_unit);
        }
        stops.Apply();
    }

    void sortRows() {
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [](const TabRow& a, const TabRow& b) { return a.POS < b.POS; });
    }

    // The list's selection is numbered from 1; anything outside 1 to the row count gives 0.
    int chosenRow() const {
        const int row = m_w->property(m_list, PropId::Selected).toInt32();
        return row >= 1 && row <= int(m_rows.size()) ? row : 0;
    }

    void chooseRow(int row) {
        if (auto* list = dynamic_cast<platform::ListControlBase*>(m_w->control(m_list))) list->selectRow(row);
    }

    RtfEditorClass& m_editor;
    platform::Window* m_w = nullptr;
    TabQueue m_rows;
    std::uint8_t m_unit;
    std::uint8_t m_previousUnit = 0;
    // Set by Delete, Clear All and each accepted edit; only OK reads it.
    bool m_changed = false;
    EditMode m_mode = EditMode::None;
    std::int32_t m_pos = 0; // the value the entry edits
    int m_current = 0;      // the row being edited
    int m_list = 0, m_edit = 0, m_ok = 0, m_cancel = 0, m_insert = 0, m_change = 0, m_delete = 0, m_doAll = 0;
};

} // namespace

// Runs the dialog until its window closes; a unit from 1 to 3 chooses how the positions are shown.
void RtfEditorClass::TabStops(std::uint8_t unit) {
    TabsDialog(*this, unit).run();
}

} // namespace editor
