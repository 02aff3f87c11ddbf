/*
 * Builds and runs the Insert Object and Paste Special dialogs. Each entry function first asks
 * ScriptedUser for an answer. A scripted answer goes into the dialog through set() and is read
 * back through choice(); without one, the dialog runs modally, with a FocusReturn held, until OK
 * yields a usable choice or the user cancels. Insert Object shows either the type list or the file
 * row according to the checked source and rewrites its result text on every change. Paste Special
 * lists only entries whose clipboard format is available, maps each row back to its entry index
 * through the item's data, and hides rows that cannot be linked while Paste Link is checked.
 */
#include "platform/object_dialogs.h"

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/focus_return.h"
#include "platform/scripted_user.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace platform {
namespace {

// Converts using the string's own length, so text holding NUL bytes is converted whole.
QString qtext(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The answer a test queued, or a Cancel recorded as a failure when nobody can answer; nullopt when
// a person answers the real dialog.
std::optional<ScriptedUser::Answer> scriptedAnswer(const ScriptedUser::Request& request) {
    ScriptedUser& user = ScriptedUser::instance();
    std::optional<ScriptedUser::Answer> answer = user.take(request);
    // Both callers treat an answer whose ok is not set as Cancel, so a missing script ends the
    // dialog without it ever showing.
    if (!answer && user.scriptOnly()) {
        user.recordFailure(request.text + " with no scripted answer");
        ScriptedUser::Answer cancel;
        cancel.dialog = request.dialog;
        return cancel;
    }
    return answer;
}

QDialogButtonBox* okCancel(QDialog* dialog) {
    // Parented to the dialog, which therefore owns and deletes the buttons.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// "%s" in an entry's texts stands for the source's type name.
QString named(const std::string& text, const std::string& sourceType) {
    // Every "%s" is replaced: "%s Object" with source "Picture" gives "Picture Object".
    return qtext(text).replace(QLatin1String("%s"), qtext(sourceType));
}

} // namespace

// ---- Insert Object ------------------------------------------------------------------------------

InsertObjectDialog::InsertObjectDialog(const std::vector<NewObjectType>& types, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Insert Object"));
    m_sources = new QButtonGroup(this);
    auto* sourceColumn = new QVBoxLayout;
    const char* names[] = {"Create &New", "Create from &File", "&Link to File"};
    // The button ids 0, 1 and 2 equal the InsertObjectChoice::Source values, so checkedId() can be
    // stored straight into choice.source.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(tr(names[i]), this);
        m_sources->addButton(button, i);
        sourceColumn->addWidget(button);
    }
    sourceColumn->addStretch();

    m_types = new QListWidget(this);
    m_types->setAccessibleName(tr("Object type"));
    for (const NewObjectType& type : types)
        m_types->addItem(qtext(type.name));
    // Selecting the first type makes Create New valid from the start whenever types exist.
    if (!types.empty()) m_types->setCurrentRow(0);

    m_fileRow = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(m_fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    m_file = new QLineEdit(m_fileRow);
    m_file->setAccessibleName(tr("File"));
    m_file->setMinimumWidth(280);
    auto* browseButton = new QPushButton(tr("&Browse..."), m_fileRow);
    fileLayout->addWidget(m_file, 1);
    fileLayout->addWidget(browseButton);

    m_asIcon = new QCheckBox(tr("Display As &Icon"), this);
    m_result = new QLabel(this);
    m_result->setWordWrap(true);
    m_result->setFrameShape(QFrame::StyledPanel);

    auto* grid = new QGridLayout(this);
    grid->addLayout(sourceColumn, 0, 0, 2, 1);
    grid->addWidget(m_types, 0, 1);
    grid->addWidget(m_fileRow, 1, 1);
    grid->addWidget(m_asIcon, 0, 2, Qt::AlignTop);
    grid->addWidget(m_result, 2, 0, 1, 3);
    grid->addWidget(okCancel(this), 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(m_sources, &QButtonGroup::idClicked, this, [this] { sourceChanged(); });
    connect(m_types, &QListWidget::currentRowChanged, this, [this] { sourceChanged(); });
    connect(m_file, &QLineEdit::textChanged, this, [this] { sourceChanged(); });
    connect(m_asIcon, &QCheckBox::toggled, this, [this] { sourceChanged(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    // Checked before the first sourceChanged, so checkedId() is not -1 there. With no button
    // checked, the type list would hide and the link text would show.
    m_sources->button(InsertObjectChoice::CreateNew)->setChecked(true);
    sourceChanged();
}

void InsertObjectDialog::sourceChanged() {
    const int source = m_sources->checkedId();
    m_types->setVisible(source == InsertObjectChoice::CreateNew);
    m_fileRow->setVisible(source != InsertObjectChoice::CreateNew);
    QString text;
    if (source == InsertObjectChoice::CreateNew) {
        const QListWidgetItem* item = m_types->currentItem();
        text = item ? tr("Inserts a new %1 into your document.").arg(item->text())
                    : tr("Choose the type of object to insert.");
    } else if (source == InsertObjectChoice::FromFile) {
        text = tr("Inserts the contents of the file as an object, which you can open with the "
                  "program the desktop uses for it.");
    } else {
        text = tr("Inserts the contents of the file as an object kept as a link to the file.");
    }
    if (m_asIcon->isChecked()) text += ' ' + tr("It will be shown as an icon.");
    m_result->setText(text);
}

void InsertObjectDialog::browse() {
    std::string file = m_file->text().toStdString();
    // The current text is the starting point, and the field changes only when fileDialog reports
    // success.
    if (fileDialog("Browse", file, "All files|*", FileFlag::Open)) m_file->setText(qtext(file));
}

void InsertObjectDialog::set(const InsertObjectChoice& choice) {
    // An unknown source id finds no button, so the checked source stays as it was.
    if (QAbstractButton* button = m_sources->button(choice.source)) button->setChecked(true);
    // An out-of-range type selects nothing (-1), which makes a Create New choice invalid.
    m_types->setCurrentRow(choice.type >= 0 && choice.type < m_types->count() ? choice.type : -1);
    m_file->setText(qtext(choice.file));
    m_asIcon->setChecked(choice.displayAsIcon);
    sourceChanged();
}

InsertObjectChoice InsertObjectDialog::choice() const {
    InsertObjectChoice choice;
    choice.source = m_sources->checkedId();
    choice.type = m_types->currentRow();
    choice.file = m_file->text().toStdString();
    choice.displayAsIcon = m_asIcon->isChecked();
    return choice;
}

// Example: Link to File with an empty file name is invalid, and so is a source of -1. Create New
// needs a row inside the list.
bool InsertObjectDialog::valid() const {
    const InsertObjectChoice c = choice();
    if (c.source == InsertObjectChoice::CreateNew) return c.type >= 0 && c.type < m_types->count();
    return (c.source == InsertObjectChoice::FromFile || c.source == InsertObjectChoice::LinkToFile) &&
           !c.file.empty();
}

bool insertObjectDialog(const std::vector<NewObjectType>& types, InsertObjectChoice& choice) {
    std::string offered;
    for (const NewObjectType& type : types)
        offered += (offered.empty() ? "" : "|") + type.name;
    ScriptedUser::Request request;
    request.dialog = ScriptedUser::Dialog::InsertObject;
    request.text = "Insert Object";
    request.caption = offered;
    // Built before the script is asked, so a scripted answer passes through the same controls and
    // checks as a person's.
    InsertObjectDialog dialog(types, QApplication::activeWindow());
    if (auto answer = scriptedAnswer(request)) {
        if (!answer->ok) return false;
        dialog.set({answer->choice, answer->item, answer->file, answer->asIcon});
        if (!dialog.valid()) {
            ScriptedUser::instance().recordFailure("Insert Object answered with a choice OK cannot take");
            return false;
        }
        choice = dialog.choice();
        return true;
    }
    const FocusReturn focusBack;
    // OK with an invalid choice only reopens the dialog; the loop ends only on Cancel or a valid
    // OK.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return false;
        if (dialog.valid()) break;
    }
    choice = dialog.choice();
    return true;
}

// ---- Paste Special ------------------------------------------------------------------------------

PasteSpecialDialog::PasteSpecialDialog(const std::string& sourceType, const std::vector<PasteEntry>& entries,
                                       QWidget* parent)
    : QDialog(parent), m_entries(entries), m_sourceType(sourceType) {
    setWindowTitle(tr("Paste Special"));
    auto* source = new QLabel(tr("Source: %1").arg(qtext(sourceType)), this);
    m_paste = new QRadioButton(tr("&Paste"), this);
    m_pasteLink = new QRadioButton(tr("Paste &Link"), this);
    m_paste->setChecked(true);
    m_list = new QListWidget(this);
    m_list->setAccessibleName(tr("As"));
    m_asIcon = new QCheckBox(tr("Display As &Icon"), this);
    m_result = new QLabel(this);
    m_result->setWordWrap(true);
    m_result->setFrameShape(QFrame::StyledPanel);

    bool anyLinkable = false;
    // The list of listed entries is fixed here from the clipboard's formats at construction time.
    // Paste Link stays disabled unless at least one listed entry can be linked.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!isClipboardFormatAvailable(m_entries[i].format)) continue;
        m_listed.push_back(int(i));
        anyLinkable = anyLinkable || m_entries[i].linkable;
    }
    m_pasteLink->setEnabled(anyLinkable);

    auto* choices = new QVBoxLayout;
    choices->addWidget(m_paste);
    choices->addWidget(m_pasteLink);
    choices->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(source, 0, 0, 1, 3);
    grid->addLayout(choices, 1, 0);
    grid->addWidget(m_list, 1, 1);
    grid->addWidget(m_asIcon, 1, 2, Qt::AlignTop);
    grid->addWidget(m_result, 2, 0, 1, 3);
    grid->addWidget(okCancel(this), 3, 0, 1, 3);

    // The two radio buttons share a parent and exclude each other, so Paste's toggled signal fires
    // on every switch between them.
    connect(m_paste, &QRadioButton::toggled, this, [this] { refresh(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        const PasteSpecialChoice c = choice();
        // An entry that forbids icons disables the box and unchecks it, so choice() never reports
        // an icon for it.
        const bool iconAllowed = c.entry >= 0 && m_entries[std::size_t(c.entry)].iconAllowed;
        m_asIcon->setEnabled(iconAllowed);
        if (!iconAllowed) m_asIcon->setChecked(false);
        m_result->setText(c.entry >= 0 ? named(m_entries[std::size_t(c.entry)].resultText, m_sourceType)
                                       : QString());
    });
    refresh();
}

// Paste lists every format the clipboard holds; Paste Link only the linkable ones.
void PasteSpecialDialog::refresh() {
    const bool link = m_pasteLink->isChecked();
    m_list->clear();
    for (int index : m_listed) {
        const PasteEntry& entry = m_entries[std::size_t(index)];
        auto* item = new QListWidgetItem(named(entry.name, m_sourceType), m_list);
        item->setData(Qt::UserRole, index);
        if (link && !entry.linkable) item->setHidden(true);
    }
    for (int row = 0; row < m_list->count(); ++row)
        if (!m_list->item(row)->isHidden()) {
            m_list->setCurrentRow(row);
            break;
        }
}

int PasteSpecialDialog::listedCount() const {
    return int(m_listed.size());
}

std::string PasteSpecialDialog::listedNames() const {
    std::string names;
    for (int row = 0; row < m_list->count(); ++row)
        names += (row ? "|" : "") + m_list->item(row)->text().toStdString();
    return names;
}

void PasteSpecialDialog::set(int row, bool link, bool asIcon) {
    (link && m_pasteLink->isEnabled() ? m_pasteLink : m_paste)->setChecked(true);
    refresh();
    QListWidgetItem* item = row >= 0 && row < m_list->count() ? m_list->item(row) : nullptr;
    // A row out of range, or one hidden under Paste Link, leaves no current item, so choice()
    // returns entry -1.
    m_list->setCurrentItem(item && !item->isHidden() ? item : nullptr);
    if (m_asIcon->isEnabled()) m_asIcon->setChecked(asIcon);
}

PasteSpecialChoice PasteSpecialDialog::choice() const {
    PasteSpecialChoice c;
    const QListWidgetItem* item = m_list->currentItem();
    // A hidden current item counts as no choice, leaving entry at -1.
    if (!item || item->isHidden()) return c;
    c.entry = item->data(Qt::UserRole).toInt();
    c.link = m_pasteLink->isChecked();
    c.displayAsIcon = m_asIcon->isEnabled() && m_asIcon->isChecked();
    return c;
}

PasteSpecialResult pasteSpecialDialog(const std::string& sourceType, const std::vector<PasteEntry>& entries,
                                      PasteSpecialChoice& choice) {
    PasteSpecialDialog dialog(sourceType, entries, QApplication::activeWindow());
    // Returns before the scripted user is asked, so no queued answer is used when nothing can be
    // listed.
    if (dialog.listedCount() == 0) return PasteSpecialFailed;
    ScriptedUser::Request request;
    request.dialog = ScriptedUser::Dialog::PasteSpecial;
    request.text = "Paste Special";
    // Read while Paste is checked and every listed row is visible, so the caption names all listed
    // entries.
    request.caption = dialog.listedNames();
    if (auto answer = scriptedAnswer(request)) {
        if (!answer->ok) return PasteSpecialCancel;
        dialog.set(answer->choice, answer->link, answer->asIcon);
        choice = dialog.choice();
        if (choice.entry < 0) {
            ScriptedUser::instance().recordFailure("Paste Special answered with an entry it does not list");
            return PasteSpecialCancel;
        }
        return PasteSpecialOk;
    }
    const FocusReturn focusBack;
    // OK with no usable entry reopens the dialog, so only Cancel or a valid entry ends the loop.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return PasteSpecialCancel;
        choice = dialog.choice();
        if (choice.entry >= 0) return PasteSpecialOk;
    }
}

} // namespace platform
