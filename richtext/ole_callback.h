// The engine's embedded-object callback of a rich-text control: what the engine asks its host about
// new objects, pasted and dropped data and the context menu, in the order of the callback's slots,
// plus the control's own object commands (Insert Object, Paste Special, object verbs) and the
// dispatcher for the context menu's commands. Reference counted: the control holds one reference
// from the creation of its window until the window is destroyed.
#pragma once

#include "richtext/rich_text_edit.h"

#include "richedit/rich_edit_engine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform {
class PopupMenu;
}

namespace richtext {

class IRichTextControl;

using HResult = std::int32_t;
inline constexpr HResult S_OK = 0;
inline constexpr HResult S_FALSE = 1;
inline constexpr HResult E_NOTIMPL = HResult(0x80004001u);
inline constexpr HResult E_NOINTERFACE = HResult(0x80004002u);
inline constexpr HResult E_POINTER = HResult(0x80004003u);
inline constexpr HResult E_FAIL = HResult(0x80004005u);
using richedit::E_INVALIDARG;

struct InterfaceId {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    bool operator==(const InterfaceId&) const = default;
};

inline constexpr InterfaceId IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr InterfaceId IID_IRichEditOleCallback{
    0x00020D03, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr InterfaceId IID_IOleObject{0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Context-menu command ids: the sink's items from the first, the standard items and an object's
// verbs after them; the last is kept for a Convert item that is never added.
inline constexpr int kFirstMenuCommand = 0x8001;
inline constexpr int kLastVerbCommand = 0xBFFE;
inline constexpr int kConvertCommand = 0xBFFF;

// Offsets of the eight standard items from the callback's firstCommandId.
namespace ContextCommand {
inline constexpr int Undo = 0;
inline constexpr int Copy = 1;
inline constexpr int Cut = 2;
inline constexpr int Paste = 3;
inline constexpr int Delete = 4;
inline constexpr int SelectAll = 5;
inline constexpr int InsertObject = 6;
inline constexpr int PasteSpecial = 7;
} // namespace ContextCommand

// One embedded object's storage: its bytes, in memory, freed with the last reference.
class ObjectStorage {
public:
    std::uint32_t AddRef() { return ++m_refCount; }
    std::uint32_t Release();
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    ~ObjectStorage() = default;
    std::uint32_t m_refCount = 1;
    std::vector<std::uint8_t> m_bytes;
};

// Where an object would be activated in place; objects here always open in their own window.
struct InPlaceFrameInfo {
    bool fMDIApp = false;
    QWidget* hwndFrame = nullptr;
    const void* haccel = nullptr;
    int cAccelEntries = 0;
};

// What the desktop offers to do with an object, for the object's menu entry: its type's name (for
// the entry several verbs cascade from) and its verbs as menu texts, the default one first.
struct ObjectVerbs {
    std::string typeName;
    std::vector<std::string> verbs;
};

class RichTextOleCallback final : public richedit::IRichEditOleCallback {
public:
    // refCount starts at 0: the creator takes the first reference.
    RichTextOleCallback(IRichTextControl& control, EngineHandle editWindow);

    // ---- the callback's slots, in order ----
    HResult QueryInterface(const InterfaceId& riid, void** ppv);
    std::uint32_t AddRef();
    std::uint32_t Release();
    HResult GetNewStorage(ObjectStorage** ppstg);
    HResult GetInPlaceContext(void** ppFrame, void** ppDoc, InPlaceFrameInfo* pFrameInfo);
    HResult ShowContainerUI(bool fShow);
    HResult QueryInsertObject(const std::string& objectClass, ObjectStorage* pstg, std::int32_t cp);
    HResult DeleteObject(const richedit::ObjectInfo* poleobj);
    HResult QueryAcceptData(std::uint32_t* pcfFormat, std::uint32_t reco, bool fReally);
    HResult ContextSensitiveHelp(bool fEnterMode);
    HResult GetClipboardData(const richedit::CharRange* pchrg, std::uint32_t reco, void** ppdataobj);
    HResult GetDragDropEffect(bool fDrag, std::uint32_t grfKeyState, std::uint32_t* pdwEffect);
    // Builds the context menu for a selection; the menu stays the callback's until the next request.
    HResult GetContextMenu(std::uint16_t seltype, const richedit::ObjectInfo* poleobj,
                           const richedit::CharRange* pchrg, platform::PopupMenu** phmenu);

    // ---- the control's object commands (ole_callback_objects.cpp) ----
    // True when an object was inserted.
    bool InsertObjectDialog();
    // True when the dialog ran to an end (pasted or cancelled); false when it could not be shown,
    // and the caller pastes normally.
    bool PasteSpecialDialog();
    HResult RunObjectVerb(int verb);
    // Objects a verb opened are closed without saving when the control's window goes (their
    // copies belong to the engine window, which takes them along).
    void CloseOpenedObjects();

    // A context-menu command; false only for an id before the standard items (a sink item).
    bool DispatchContextCommand(int id);

    // The most recent menu and its ids.
    const platform::PopupMenu* menu() const { return m_menu.get(); }
    int firstCommandId() const { return m_firstCommandId; }
    int verbBaseId() const { return m_verbBaseId; }
    std::int32_t refCount() const { return m_refCount; }
    // The control goes before the last reference may: nothing reaches it any more.
    void ControlGone() { m_control = nullptr; }

    // ---- richedit::IRichEditOleCallback: the engine's questions ----
    bool queryInsertObject(const std::string& objectClass) override;
    bool queryAcceptData(std::uint32_t clipboardFormat, bool really) override;
    bool contextMenu(std::uint16_t selectionType, int objectIndex, const richedit::CharRange& selection,
                     const QPoint& globalPos) override;

private:
    ~RichTextOleCallback() override;
    bool hasWindow() const;

    std::int32_t m_refCount = 0;
    IRichTextControl* m_control;
    EngineHandle m_editWindow;
    std::unique_ptr<platform::PopupMenu> m_menu;
    int m_firstCommandId = 0;
    int m_verbBaseId = 0;
};

// The verbs the desktop offers for an object; none when it offers none.
ObjectVerbs objectVerbsOf(IRichTextControl& control, const richedit::ObjectInfo& object);

} // namespace richtext
