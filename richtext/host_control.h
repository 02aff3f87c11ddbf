// The runtime's rich-text control kind ("RTF"): one RichTextControl for every rich-text control a
// window description declares. It creates the engine window in the control's place, owns the edit
// objects, the document and the find and replace strings, serves IRichTextControl and the
// runtime's properties by number, and reaches its engine only through its EngineFilter.
#pragma once

#include "richtext/control_kind.h"
#include "richtext/control_runtime.h"
#include "richtext/edit_host.h"
#include "richtext/engine_filter.h"
#include "richtext/rich_text_control.h"
#include "richtext/streaming_flag.h"

#include "platform/control.h"
#include "platform/control_factory.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QImage;

namespace richtext {

// The control's attribute byte.
namespace AttributeByte {
inline constexpr std::uint8_t FileDocument = 0x02;
inline constexpr std::uint8_t MayGrow = 0x10;
inline constexpr std::uint8_t UpperCase = 0x20;
inline constexpr std::uint8_t Bit40 = 0x40;
inline constexpr std::uint8_t ReadOnly = 0x80;
} // namespace AttributeByte

class RichTextOleCallback;

class RichTextControl final : public platform::Control,
                              public IRichTextControl,
                              public IControlRuntime,
                              public IEditHost,
                              private FilterHost {
public:
    static constexpr const char* kTypeName = "RTF";

    RichTextControl(platform::Window& window, const platform::ControlDesc& desc);
    ~RichTextControl() override;

    // ---- the runtime's base control ----
    platform::PropValue getProperty(platform::PropId id) const override;
    void setProperty(platform::PropId id, const platform::PropValue& value) override;
    void setUse(const platform::BoundVariable& variable) override;
    platform::PropValue getIndexedProperty(platform::PropId id, int index) const override;
    void display() override; // redisplay from the bound variable
    void update() override;  // write the text back into the bound variable
    bool editActionAvailable(int action) const override;
    // On a report: the text band by band at the report's output position (report_render.cpp).
    bool RenderToReport(QPainter* output, QPaintDevice* reference, bool& fitted) override;
    const char* typeName() const { return kTypeName; }
    // The control's contents as plain text.
    std::string contentsAsText();

    // ---- IRichTextControl ----
    void NewDocument() override;
    int LoadFile(const char* name) override;
    int SaveFile(const char* name, std::uint32_t format) override;
    platform::Window* GetOwner() override { return &window(); }
    void SetFileMode(bool fileMode) override;
    bool GetFileMode() override { return m_fileMode; }
    void BindString(int size, char* address) override;
    void BindCString(int size, char* address) override;
    void BindPString(int size, char* address) override;
    void Activate() override;
    void Redraw() override;
    int Print(const std::string& jobName, bool useDefaultName, int kind) override;
    int Find(const char* text, int flags, std::int32_t start) override;
    int Replace(const char* findText, const char* replaceText, int flags, std::int32_t start) override;
    int GetFindText(int size, char* buffer) override;
    int GetReplaceText(int size, char* buffer) override;
    int GetTextRange(int size, char* buffer, std::int32_t start, std::int32_t end) override;
    int GetTextRangeZ(int size, char* buffer, std::int32_t start, std::int32_t end) override;
    void ReplaceSelection(const std::string& text) override;
    void ReplaceSelectionZ(const char* text) override;
    void Select(std::int32_t start, std::int32_t end) override;
    void SetCaret(std::int32_t position) override;
    int EngineVersion() override;
    IRichTextEdit* GetEdit() override { return m_edit; }
    void SetEdit(IRichTextEdit* edit) override;
    void SetSink(IRichTextSink* sink) override { m_sink = sink; }
    IRichTextSink* GetSink() override { return m_sink; }
    void EnumFonts(FontFamilyQueue* queue) override;
    void EnumFontScripts(FontScriptQueue* queue, const char* faceName) override;
    RichTextControl* GetControl() override { return this; }
    bool HasWindow() override { return m_filter.hasEngine(); }
    bool GetFont(LogFont* font) override;
    void ResetFormatsToFont() override;
    void Refresh() override;
    void NotifySink(std::uint32_t flags) override;
    int QuerySink(int code) override;
    void SinkGetText(std::string& result) override;
    void SinkCommand(int index) override;
    void SinkMapText(const std::string& text, std::string& result) override;
    QPaintDevice* GetDeviceDC(int kind) override;
    void SetTargetDevice(bool force, QPaintDevice* dc) override;
    std::uint32_t BestPasteFormat() override;

    // ---- IEditHost: for the edit objects ----
    IRichTextDocument& document() override { return *m_document; }
    std::int32_t changeCount() const override { return m_filter.changeCount(); }
    std::uint32_t attributes() const override { return m_attributes; }
    void setAttribute(std::uint32_t bit, bool on) override;
    void applyTransparency() override;
    std::uint32_t windowStyle() const override { return m_windowStyle; }
    void setWindowStyle(std::uint32_t bit, bool on) override;
    // The runtime lays the control out anew (after a scroll bar came or went, a look changed).
    void refreshLayout() override;
    ControlPlace place() const override;
    void setPlace(const ControlPlace& place) override;

    std::uint8_t attributeByte() const { return m_attributeByte; }
    bool reportMode() const { return m_reportMode; }
    QPaintDevice* targetDC() const { return m_targetDC; }
    bool isStreaming() const override { return m_streaming.isSet(); }

    // ---- IControlRuntime ----
    std::int32_t RuntimeFontColor() override;
    // Makes a font the control's runtime font (FontName, FontSize, FontStyle, FontColor,
    // FontCharSet) without handing it back to the default format: the default-format object calls
    // it so that the runtime's font stays equal to the default format.
    void SetRuntimeFont(const platform::FontDesc& font) override;
    void VariableChanged() override;
    std::string ControlText() override { return text(); }
    // A menu command of the control's context menu.
    void menuCommand(int id) { m_filter.menuCommand(id); }
    // The engine's embedded-object callback while the control's window exists, else null.
    RichTextOleCallback* oleCallback() const { return m_oleCallback; }
    // The engine's embedded-object interface, null when the engine refused it or the window went.
    richedit::IRichEditOle* richEditOle() const { return m_richEditOle; }
    // As the window goes: objects a verb opened are closed unsaved, the engine lets go of the
    // callback and the control of its reference.
    void CloseEmbeddedObjects();

protected:
    QWidget* makeWidget(QWidget* surface) override;
    void afterCreate() override;
    void applyFont() override;
    void applyEnabled() override;
    void applyLook() override;
    void hiddenChanged() override;

private:
    // FilterHost
    IRichTextControl& api() override { return *this; }
    bool isTransparent() const override { return m_attributes & Attribute::Transparent; }
    void redrawTransparent() override { Redraw(); }
    bool commitOnFocusLoss() override;
    void postAccepted() override;
    void growTextLimit(int by) override;
    void saveBeforeWindowCloses() override;
    bool offerObjectCommand(int id) override;

    void makeDocument();
    void setUpEmbeddedObjects();
    // A document file dropped with Ctrl held opens as Open opens one.
    void openDropped(const std::string& fileName);
    std::string DroppedFileName() const override { return m_droppedFile; }
    void rebind(const platform::BoundVariable& variable);
    IRichTextEdit& edit() { return *m_edit; }
    ICharFormat* charFormat(bool isDefault) const;

    EngineFilter m_filter{*this};
    QPointer<QWidget> m_engineWidget; // the engine window, inside the control's own widget
    IRichTextSink* m_sink = nullptr;
    std::unique_ptr<IRichTextDocument> m_document;
    RichTextOleCallback* m_oleCallback = nullptr; // one reference held
    std::string m_droppedFile;                    // while the owner is asked to open it
    richedit::IRichEditOle* m_richEditOle = nullptr;
    platform::BoundVariable m_documentBinding; // the variable the document was made for
    bool m_fileMode = false;
    IRichTextEdit* m_ownEdit = nullptr;
    IRichTextEdit* m_edit = nullptr;
    std::optional<std::string> m_findText;
    std::optional<std::string> m_replaceText;
    std::unique_ptr<QImage> m_screenDC;
    QPaintDevice* m_targetDC = nullptr;
    bool m_reportMode = false;
    StreamingFlag m_streaming; // held for the host's own loads and saves
    bool m_settingRuntimeFont = false;
    bool m_rebinding = false;
    std::uint32_t m_attributes = 0;
    std::uint8_t m_attributeByte = 0;
    std::uint32_t m_windowStyle = 0;
};

std::unique_ptr<platform::Control> makeRichTextControl(platform::Window& window,
                                                       const platform::ControlDesc& desc);

} // namespace richtext
