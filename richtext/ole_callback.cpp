// The callback's slots, the context menu it builds and the dispatcher for the menu's commands.
#include "richtext/ole_callback.h"

#include "richtext/host_control.h"
#include "richtext/rich_text_control.h"

#include "platform/popup_menu.h"
#include "platform/window.h"

namespace richtext {

std::uint32_t ObjectStorage::Release() {
    const std::uint32_t count = --m_refCount;
    if (count == 0) delete this;
    return count;
}

RichTextOleCallback::RichTextOleCallback(IRichTextControl& control, EngineHandle editWindow)
    : m_control(&control), m_editWindow(editWindow) {}

RichTextOleCallback::~RichTextOleCallback() = default;

bool RichTextOleCallback::hasWindow() const {
    return m_control && m_control->HasWindow();
}

// ---- slots ---------------------------------------------------------------------------------------

HResult RichTextOleCallback::QueryInterface(const InterfaceId& riid, void** ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IRichEditOleCallback) {
        *ppv = this;
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

std::uint32_t RichTextOleCallback::AddRef() {
    return std::uint32_t(++m_refCount);
}

std::uint32_t RichTextOleCallback::Release() {
    const std::int32_t count = --m_refCount;
    if (count == 0) {
        m_menu.reset();
        delete this;
    }
    return std::uint32_t(count);
}

HResult RichTextOleCallback::GetNewStorage(ObjectStorage** ppstg) {
    if (!ppstg) return E_INVALIDARG;
    *ppstg = nullptr;
    // Each object keeps its bytes in a storage of its own, in memory.
    *ppstg = new ObjectStorage;
    return S_OK;
}

HResult RichTextOleCallback::GetInPlaceContext(void** ppFrame, void** ppDoc, InPlaceFrameInfo* pFrameInfo) {
    if (!ppFrame || !ppDoc || !pFrameInfo) return E_INVALIDARG;
    // The program has no frame window of its own around its windows: the owner stands in for it.
    // A report has no window to offer.
    RichTextControl* control = m_control ? m_control->GetControl() : nullptr;
    const bool report = control && control->reportMode();
    pFrameInfo->fMDIApp = false;
    pFrameInfo->hwndFrame = nullptr;
    if (!report && m_control && m_control->GetOwner())
        pFrameInfo->hwndFrame = m_control->GetOwner()->widget();
    pFrameInfo->haccel = nullptr;
    pFrameInfo->cAccelEntries = 0;
    // Objects are never activated in place: they open in their own application's window.
    return E_NOTIMPL;
}

HResult RichTextOleCallback::ShowContainerUI(bool) {
    return E_NOTIMPL;
}

HResult RichTextOleCallback::QueryInsertObject(const std::string&, ObjectStorage*, std::int32_t) {
    return S_OK;
}

HResult RichTextOleCallback::DeleteObject(const richedit::ObjectInfo*) {
    return S_OK;
}

HResult RichTextOleCallback::QueryAcceptData(std::uint32_t*, std::uint32_t, bool) {
    // Everything pasted or dropped is taken, in the format the engine chose.
    return S_OK;
}

HResult RichTextOleCallback::ContextSensitiveHelp(bool) {
    return E_NOTIMPL;
}

HResult RichTextOleCallback::GetClipboardData(const richedit::CharRange*, std::uint32_t, void** ppdataobj) {
    if (!ppdataobj) return E_INVALIDARG;
    *ppdataobj = nullptr;
    // The engine builds what copy, cut and drag put on the clipboard itself.
    return E_NOTIMPL;
}

HResult RichTextOleCallback::GetDragDropEffect(bool, std::uint32_t, std::uint32_t*) {
    return E_NOTIMPL;
}

// ---- the context menu ----------------------------------------------------------------------------

namespace {

struct StandardItem {
    const char* text; // null: a separator
    int offset;
};

constexpr StandardItem kStandardItems[] = {
    {"&Undo", ContextCommand::Undo},
    {nullptr, -1},
    {"Copy", ContextCommand::Copy},
    {"Cut", ContextCommand::Cut},
    {"&Paste", ContextCommand::Paste},
    {"Delete", ContextCommand::Delete},
    {"Select &all", ContextCommand::SelectAll},
    {nullptr, -1},
    {"Insert object...", ContextCommand::InsertObject},
    {"Paste special...", ContextCommand::PasteSpecial},
};

bool greyed(int offset, IRichTextEdit& edit, bool hasSelection) {
    switch (offset) {
    case ContextCommand::Undo:
        return !edit.CanUndo();
    case ContextCommand::Copy:
    case ContextCommand::Cut:
    case ContextCommand::Delete:
        return !hasSelection;
    case ContextCommand::Paste:
    case ContextCommand::PasteSpecial:
        return !edit.CanPaste(0);
    case ContextCommand::SelectAll:
        return edit.TextLength() == 0;
    case ContextCommand::InsertObject:
        return edit.IsReadOnly();
    default:
        return true;
    }
}

// The sink's replacement for an item's text, when it gives one.
std::string mappedText(IRichTextControl& control, const std::string& text) {
    std::string answer;
    control.SinkMapText(text, answer);
    while (!answer.empty() && answer.back() == ' ')
        answer.pop_back();
    return answer.empty() ? text : answer;
}

} // namespace

HResult RichTextOleCallback::GetContextMenu(std::uint16_t seltype, const richedit::ObjectInfo* poleobj,
                                            const richedit::CharRange* pchrg, platform::PopupMenu** phmenu) {
    m_menu.reset();
    if (!phmenu) return E_INVALIDARG;
    *phmenu = nullptr;
    if (!hasWindow() || !m_control->GetEdit()) return E_POINTER;
    IRichTextControl& control = *m_control;
    IRichTextEdit& edit = *control.GetEdit();
    if (ISelection* selection = edit.GetSelection(); selection && selection->Changed())
        control.NotifySink(NotifyFlag::Selection);

    auto menu = std::make_unique<platform::PopupMenu>(kFirstMenuCommand);
    std::string sinkItems;
    control.SinkGetText(sinkItems);
    if (!sinkItems.empty()) {
        menu->addMenuText(sinkItems);
        menu->addSeparator();
    }
    m_firstCommandId = menu->nextId();
    const bool hasSelection = pchrg ? pchrg->cpMin != pchrg->cpMax : seltype != richedit::SEL_EMPTY;
    for (const StandardItem& item : kStandardItems) {
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        menu->add(mappedText(control, item.text), greyed(item.offset, edit, hasSelection));
    }

    m_verbBaseId = 0;
    if (poleobj) {
        m_verbBaseId = menu->nextId();
        const ObjectVerbs verbs = objectVerbsOf(control, *poleobj);
        const int room = kLastVerbCommand - m_verbBaseId + 1;
        if (!verbs.verbs.empty() && int(verbs.verbs.size()) <= room) {
            // One verb is an item of its own; several cascade from an item named by the type.
            if (verbs.verbs.size() == 1)
                menu->add(verbs.verbs.front());
            else
                menu->addSubmenu(verbs.typeName + " &Object", verbs.verbs);
            menu->insertSeparator(menu->count() - 1);
        }
    }
    m_menu = std::move(menu);
    *phmenu = m_menu.get();
    return S_OK;
}

bool RichTextOleCallback::DispatchContextCommand(int id) {
    // Before the standard items, or before any menu: the sink's.
    if (m_firstCommandId == 0 || id < m_firstCommandId) return false;
    if (!hasWindow()) return true;
    if (m_verbBaseId != 0 && id >= m_verbBaseId) {
        RunObjectVerb(id - m_verbBaseId);
        return true;
    }
    IRichTextEdit* edit = m_control->GetEdit();
    if (!edit) return true;
    // The edit commands tell the sink themselves.
    switch (id - m_firstCommandId) {
    case ContextCommand::Undo:
        edit->Undo();
        break;
    case ContextCommand::Copy:
        edit->Copy();
        break;
    case ContextCommand::Cut:
        edit->Cut();
        break;
    case ContextCommand::Paste:
        edit->Paste();
        break;
    case ContextCommand::Delete:
        edit->Clear();
        break;
    case ContextCommand::SelectAll:
        if (ISelection* selection = edit->GetSelection()) selection->SelectAll();
        break;
    case ContextCommand::InsertObject:
        edit->InsertObject();
        break;
    case ContextCommand::PasteSpecial:
        edit->PasteSpecial();
        break;
    default:
        break;
    }
    return true;
}

// ---- the engine's questions ----------------------------------------------------------------------

bool RichTextOleCallback::queryInsertObject(const std::string& objectClass) {
    return QueryInsertObject(objectClass, nullptr, -1) == S_OK;
}

bool RichTextOleCallback::queryAcceptData(std::uint32_t clipboardFormat, bool really) {
    return QueryAcceptData(&clipboardFormat, 0, really) == S_OK;
}

bool RichTextOleCallback::contextMenu(std::uint16_t selectionType, int, const richedit::CharRange& selection,
                                      const QPoint& globalPos) {
    if (!hasWindow()) return false;
    richedit::ObjectInfo object;
    richedit::IRichEditOle* ole = m_editWindow ? m_editWindow->getOleInterface() : nullptr;
    const bool objectSelected = ole && ole->getObject(richedit::REO_IOB_SELECTION, object);
    platform::PopupMenu* menu = nullptr;
    if (GetContextMenu(selectionType, objectSelected ? &object : nullptr, &selection, &menu) != S_OK || !menu)
        return false;
    // A person's menu runs an event loop, in which the window may go: held until the choice is made.
    AddRef();
    const int id = menu->track(m_editWindow ? m_editWindow->getWidget() : nullptr, globalPos);
    // The choice comes back to the control as a menu command, which offers it to the dispatcher.
    if (id != 0 && hasWindow())
        if (RichTextControl* control = m_control->GetControl()) control->menuCommand(id);
    Release();
    return true;
}

} // namespace richtext
