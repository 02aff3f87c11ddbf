// The runtime's object dialogs: Insert Object (a new object of a type the desktop can open, an
// object from a file, or a link to one, each optionally shown as an icon) and Paste Special (the
// clipboard's formats from a fixed list, pasted or pasted as a link). Like the runtime's other
// dialogs each asks the scripted user first; a scripted answer is put into the dialog's own
// controls and read back from them, so the dialog's rules hold for tests too.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace platform {

// ---- Insert Object ------------------------------------------------------------------------------

struct NewObjectType {
    std::string name;     // as the list shows it
    std::string mimeType; // the class of the object made
};

struct InsertObjectChoice {
    enum Source { CreateNew = 0, FromFile = 1, LinkToFile = 2 };
    int source = CreateNew;
    int type = 0;     // CreateNew: index into the types offered
    std::string file; // FromFile and LinkToFile
    bool displayAsIcon = false;
};

class InsertObjectDialog final : public QDialog {
public:
    InsertObjectDialog(const std::vector<NewObjectType>& types, QWidget* parent = nullptr);
    // Puts a choice into the controls (a type index out of range selects nothing).
    void set(const InsertObjectChoice& choice);
    // What the controls say; valid() when OK could be pressed.
    InsertObjectChoice choice() const;
    bool valid() const;

private:
    void sourceChanged();
    void browse();

    QButtonGroup* m_sources;
    QListWidget* m_types;
    QLineEdit* m_file;
    QWidget* m_fileRow;
    QCheckBox* m_asIcon;
    QLabel* m_result;
};

// True when the user pressed OK with a usable choice.
bool insertObjectDialog(const std::vector<NewObjectType>& types, InsertObjectChoice& choice);

// ---- Paste Special ------------------------------------------------------------------------------

struct PasteEntry {
    std::uint32_t format = 0; // a clipboard format number
    std::string name;         // "%s" stands for the source's type name
    std::string resultText;
    bool linkable = false;
    bool iconAllowed = false;
};

struct PasteSpecialChoice {
    int entry = -1; // index into the entries given
    bool link = false;
    bool displayAsIcon = false;
};

enum PasteSpecialResult { PasteSpecialFailed = 0, PasteSpecialOk = 1, PasteSpecialCancel = 2 };

class PasteSpecialDialog final : public QDialog {
public:
    // Lists the entries whose format the clipboard holds, in the order given.
    PasteSpecialDialog(const std::string& sourceType, const std::vector<PasteEntry>& entries,
                       QWidget* parent = nullptr);
    int listedCount() const;
    // The list's texts, "|" between them (what a test checks the order by).
    std::string listedNames() const;
    // Selects listed entry `row`, Paste or Paste Link, and the icon option where allowed.
    void set(int row, bool link, bool asIcon);
    PasteSpecialChoice choice() const;

private:
    void refresh();

    std::vector<PasteEntry> m_entries;
    std::vector<int> m_listed; // listed row -> entry index
    std::string m_sourceType;
    QListWidget* m_list;
    QRadioButton* m_paste;
    QRadioButton* m_pasteLink;
    QCheckBox* m_asIcon;
    QLabel* m_result;
};

// Runs the dialog: Ok with a choice, Cancel, or Failed when the clipboard holds none of the
// entries' formats (the caller then pastes as usual).
PasteSpecialResult pasteSpecialDialog(const std::string& sourceType, const std::vector<PasteEntry>& entries,
                                      PasteSpecialChoice& choice);

} // namespace platform
