/*
 * Builds a popup menu from MenuItem values with rising ids and shows it through the scripted user
 * before any real menu. track first offers the request to ScriptedUser. A scripted answer is
 * checked with isChoosable, and a script-only run without an answer records a failure and returns
 * 0. Only outside script-only mode is a QMenu built from the items and run, with the chosen
 * action's data giving the id.
 */
#include "platform/popup_menu.h"

#include "platform/scripted_user.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace platform {

namespace {

QString qtext(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Recursive: each submenu gets its own QMenu owned by its parent menu, and a greyed submenu
// disables all its entries at once; the submenu item's own id is not stored.
void fill(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
        } else if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(qtext(item.text));
            sub->setEnabled(!item.greyed);
            fill(*sub, item.submenu);
        } else {
            QAction* action = menu.addAction(qtext(item.text));
            action->setData(item.id);
            action->setEnabled(!item.greyed);
        }
    }
}

// The texts of a menu's items, for the failure a test sees.
std::string describe(const std::vector<MenuItem>& items) {
    // Separators are left out: items Cut, separator, Paste give "Cut, Paste".
    std::string out;
    for (const MenuItem& item : items) {
        if (item.separator) continue;
        if (!out.empty()) out += ", ";
        out += item.text;
    }
    return out;
}

} // namespace

int PopupMenu::add(std::string text, bool greyed) {
    MenuItem item;
    item.text = std::move(text);
    // Items, submenu entries and menu-text entries all draw from this one counter, so ids added
    // through these methods do not repeat within a menu.
    item.id = m_nextId++;
    item.greyed = greyed;
    m_items.push_back(std::move(item));
    return m_items.back().id;
}

void PopupMenu::addSeparator() {
    MenuItem item;
    item.separator = true;
    m_items.push_back(std::move(item));
}

int PopupMenu::addSubmenu(std::string text, const std::vector<std::string>& entries) {
    MenuItem item;
    item.text = std::move(text);
    // Entries get consecutive ids starting at first, while the submenu item keeps id 0; with no
    // entries, first is still returned but no id is used.
    const int first = m_nextId;
    for (const std::string& entry : entries) {
        MenuItem sub;
        sub.text = entry;
        sub.id = m_nextId++;
        item.submenu.push_back(std::move(sub));
    }
    m_items.push_back(std::move(item));
    return first;
}

int PopupMenu::addMenuText(std::string_view menuText) {
    if (menuText.empty()) return 0;
    int added = 0;
    std::size_t from = 0;
    // The <= lets a trailing bar yield one more, empty entry: "Open|-|~Save" adds Open, a
    // separator and a greyed Save and returns 3, while "A|" adds A and an empty item and returns
    // 2.
    while (from <= menuText.size()) {
        std::size_t bar = menuText.find('|', from);
        if (bar == std::string_view::npos) bar = menuText.size();
        std::string_view entry = menuText.substr(from, bar - from);
        if (entry == "-") {
            addSeparator();
        } else {
            const bool greyed = entry.starts_with('~');
            if (greyed) entry.remove_prefix(1);
            add(std::string(entry), greyed);
        }
        ++added;
        from = bar + 1;
    }
    return added;
}

void PopupMenu::insertSeparator(int position) {
    MenuItem item;
    item.separator = true;
    // An out-of-range position appends at the end.
    if (position < 0 || position > count()) position = count();
    m_items.insert(m_items.begin() + position, std::move(item));
}

bool PopupMenu::removeById(int id) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        // Separators all carry id 0 and are skipped; only the first top-level match is removed,
        // and submenu entries are not searched.
        if (!it->separator && it->id == id) {
            m_items.erase(it);
            return true;
        }
    }
    return false;
}

bool isChoosable(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (item.separator || item.greyed) continue;
        // A greyed submenu hides all its entries, and a submenu is searched by its entries' ids,
        // never its own.
        if (item.submenu.empty() ? item.id == id : isChoosable(item.submenu, id)) return true;
    }
    return false;
}

QMenu* PopupMenu::makeQMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    fill(*menu, m_items);
    return menu;
}

int PopupMenu::track(QWidget* parent, QPoint globalPos) const {
    ScriptedUser& user = ScriptedUser::instance();
    ScriptedUser::Request request;
    request.dialog = ScriptedUser::Dialog::Menu;
    request.text = describe(m_items);
    request.menu = m_items;
    // Up while a script that watches it answers, as a person would see it, and gone once it has
    // answered.
    std::unique_ptr<QMenu> shown;
    if (user.scriptOnly() && user.nextAnswerWatches(ScriptedUser::Dialog::Menu)) {
        shown.reset(makeQMenu(parent));
        shown->popup(globalPos);
    }
    // take is asked in every mode; a real menu follows only when it gives no answer and the run is
    // not script-only.
    const std::optional<ScriptedUser::Answer> answer = user.take(request);
    if (shown) shown->close();
    if (answer) {
        // A dismissing answer gives 0 without checking its id.
        if (!answer->ok) return 0;
        if (!isChoosable(m_items, answer->button)) {
            user.recordFailure("a popup menu has no item to choose with id " +
                               std::to_string(answer->button) + ": " + request.text);
            return 0;
        }
        return answer->button;
    }
    if (user.scriptOnly()) {
        user.recordFailure("popup menu with no scripted answer: " + request.text);
        return 0;
    }
    // The QPointer becomes null if the menu is destroyed while exec runs its event loop, and
    // deleting a null pointer does nothing.
    QPointer<QMenu> menu = makeQMenu(parent);
    QAction* chosen = menu->exec(globalPos);
    const int id = chosen ? chosen->data().toInt() : 0;
    delete menu.data();
    return id;
}

} // namespace platform
