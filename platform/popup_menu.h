// The runtime's popup menu: a list of items with command ids given in order from a first id, built
// item by item or from the runtime's menu-text form, and shown at a screen point. Showing it asks
// the scripted user first, so a test picks an item or dismisses the menu without anything waiting
// on a person; otherwise a person chooses from a real menu.
#pragma once

#include <QPoint>

#include <string>
#include <string_view>
#include <vector>

class QMenu;
class QWidget;

namespace platform {

struct MenuItem {
    std::string text; // "&" marks the access key
    int id = 0;       // 0 for separators and for an entry that opens a submenu
    bool greyed = false;
    bool separator = false;
    std::vector<MenuItem> submenu;
};

class PopupMenu {
public:
    explicit PopupMenu(int firstId) : m_nextId(firstId) {}

    // The id the next item added will get.
    int nextId() const { return m_nextId; }
    // Adds an item with the next id and returns that id.
    int add(std::string text, bool greyed = false);
    void addSeparator();
    // Adds a submenu whose entries take the next ids, one each; returns the first of them.
    int addSubmenu(std::string text, const std::vector<std::string>& entries);
    // Adds the entries of a menu text: entries separated by "|", "-" a separator, a leading "~"
    // greys an entry. Returns how many entries (separators included) were added.
    int addMenuText(std::string_view menuText);
    void insertSeparator(int position);
    // Removes the item with this id (top level); false when there is none.
    bool removeById(int id);

    const std::vector<MenuItem>& items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    // The menu as Qt shows it; items carry their ids as data. The caller owns it.
    QMenu* makeQMenu(QWidget* parent) const;
    // Shows the menu at a screen point and returns the id chosen, 0 when the menu was dismissed.
    int track(QWidget* parent, QPoint globalPos) const;

private:
    std::vector<MenuItem> m_items;
    int m_nextId;
};

// Whether an id belongs to an item of the list (or of a submenu) that can be chosen.
bool isChoosable(const std::vector<MenuItem>& items, int id);

} // namespace platform
