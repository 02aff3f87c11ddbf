// Construction, the control's window, the runtime's properties and the base-control operations the
// host overrides. The IRichTextControl operations are in host_control_api.cpp, Find and Replace in
// host_find_replace.cpp.
#include "richtext/host_control.h"

#include "richtext/document_commands.h"
#include "richtext/edit_object.h"
#include "richtext/ole_callback.h"
#include "richtext/process_state.h"

#include "platform/font_map.h"
#include "platform/window.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace richtext {

using platform::PropId;
using platform::PropValue;

namespace {

// The one local .rtf or .txt file a drop carries, else "".
QString droppedDocument(const QMimeData* data) {
    // Only a drop carrying exactly one URL counts. Two files, or none, give an empty name, which
    // the event filter treats as no document.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString file = url.toLocalFile();
    // The suffix is compared lower-cased, so "Letter.RTF" counts as well as "notes.txt". A local
    // file with any other suffix gives an empty string.
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == QLatin1String("rtf") || suffix == QLatin1String("txt") ? file : QString();
}

// The control's own window: a frame holding the engine window. It tells the control before it
// goes, while the engine window still holds the text, and takes a document dropped with Ctrl held
// before the engine would insert it.
class HostWindow final : public QFrame {
public:
    explicit HostWindow(QWidget* parent) : QFrame(parent) {
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
        // Zero margins and spacing let the engine window, added later by holdEngine, fill the
        // frame exactly.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    ~HostWindow() override {
        // The control's destructor clears this callback, so it runs only when the frame is
        // destroyed while the control still exists.
        if (closing) closing();
    }
    void holdEngine(QWidget* engine) {
        layout()->addWidget(engine);
        setFocusProxy(engine);
        auto* area = qobject_cast<QAbstractScrollArea*>(engine);
        // A scroll area receives drops on its viewport rather than on itself, so the filter
        // watches the viewport when the engine window is one.
        m_dropTarget = area ? area->viewport() : engine;
        m_dropTarget->installEventFilter(this);
    }

    std::function<void()> closing;
    std::function<void(const std::string&)> openDocument;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Anything other than a drop on the watched widget, and any drop while no openDocument
        // handler is set, goes to the base filter untouched.
        if (watched != m_dropTarget || event->type() != QEvent::Drop || !openDocument)
            return QFrame::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = droppedDocument(drop->mimeData());
        // Without Ctrl, or when the drop is not a single .rtf or .txt file, returning false lets
        // the engine insert the drop as usual.
        if (!(drop->modifiers() & Qt::ControlModifier) || file.isEmpty()) return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The engine drew where the drop would go; the drop no longer goes there.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_dropTarget, &leave);
        // Opened once the drag is over: the program it came from waits for the drop to end, and
        // opening may ask questions.
        const std::string name = file.toStdString();
        // The frame is the context object of the queued call, so Qt drops the call if the frame is
        // destroyed before the event loop reaches it.
        QMetaObject::invokeMethod(
            this,
            [this, name] {
                // openDocument is tested again because the control's destructor may have cleared
                // it between the drop and this call.
                if (openDocument) openDocument(name);
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    QWidget* m_dropTarget = nullptr;
};

} // namespace

RichTextControl::RichTextControl(platform::Window& window, const platform::ControlDesc& desc)
    : Control(window, desc) {
    // Only the engine library, the attribute flags, the edit object and a first document are set
    // up here. The engine window comes later, from makeWidget and afterCreate.
    ensureEngineLoaded();
    if (desc.hscroll) m_attributes |= Attribute::HScroll;
    if (desc.vscroll) m_attributes |= Attribute::VScroll;
    if (desc.boxed) m_attributes |= Attribute::Boxed;
    if (desc.flat) m_attributes |= Attribute::Flat;
    if (desc.transparent) m_attributes |= Attribute::Transparent;
    if (desc.readOnly) m_attributeByte |= AttributeByte::ReadOnly;
    m_attributeByte &= std::uint8_t(~AttributeByte::Bit40);
    m_reportMode = window.description().report;
    // MayGrow is set only for a report window whose description asks to grow; an ordinary window
    // ignores desc.grow.
    if (m_reportMode && desc.grow) m_attributeByte |= AttributeByte::MayGrow;
    // m_ownEdit keeps the edit object made here, so the destructor can still destroy it after
    // m_edit has been pointed at another one.
    m_ownEdit = m_edit = makeRichTextEdit(*this, m_reportMode ? EditVariant::Report : EditVariant::Window);
    m_fileMode = m_attributeByte & AttributeByte::FileDocument;
    // A document exists from the start so that every operation has one to ask; it is made anew
    // for the window once the window exists.
    m_document = makeRichTextDocument(m_fileMode ? DocumentKind::File : DocumentKind::Variable, *this,
                                      variable(), &m_filter);
    m_documentBinding = variable();
}

RichTextControl::~RichTextControl() {
    // The frame may outlive the control, so its callbacks are cut before anything else. Otherwise
    // a later close or drop would call into a destroyed control.
    if (auto* host = dynamic_cast<HostWindow*>(widget())) {
        host->closing = nullptr;
        host->openDocument = nullptr;
    }
    // Without the window the document has nothing to save: asking would only empty the variable.
    if (HasWindow()) m_document->SaveIfModified();
    // The steps run in order. Embedded objects are closed after the save, and the document is
    // released before the edit objects are destroyed.
    CloseEmbeddedObjects();
    m_document.reset();
    // If m_edit points to a different edit object from the own one, both are destroyed; if they
    // are the same, it is destroyed once.
    if (m_edit != m_ownEdit && m_edit) m_edit->Destroy();
    if (m_ownEdit) m_ownEdit->Destroy();
    m_edit = m_ownEdit = nullptr;
}

// ---- the window ----------------------------------------------------------------------------------

QWidget* RichTextControl::makeWidget(QWidget* surface) {
    auto* host = new HostWindow(surface);
    // The style bits are stored in m_windowStyle even when the engine cannot be created. In that
    // case the empty frame is returned and none of the callbacks are set.
    std::uint32_t styles = richedit::ES_MULTILINE | richedit::ES_SUNKEN;
    if (m_attributeByte & AttributeByte::UpperCase) styles |= richedit::ES_UPPERCASE;
    // Justification is a field under JustifyMask, so it is compared as a whole. Left justification
    // adds no style bit.
    if ((m_attributes & Attribute::JustifyMask) == Attribute::JustifyRight) styles |= richedit::ES_RIGHT;
    if ((m_attributes & Attribute::JustifyMask) == Attribute::JustifyCenter) styles |= richedit::ES_CENTER;
    // A report window gets none of the editing styles, and not ES_READONLY either, whatever its
    // ReadOnly flag says.
    if (!m_reportMode) {
        styles |= richedit::ES_SAVESEL | richedit::ES_WANTRETURN | richedit::ES_NOHIDESEL;
        if (m_attributeByte & AttributeByte::ReadOnly) styles |= richedit::ES_READONLY;
    }
    m_windowStyle = styles;
    if (richedit::IRichEditEngine* engine = richedit::createRichEditEngine(host, styles)) {
        m_engineWidget = engine->getWidget();
        host->holdEngine(m_engineWidget);
        // The window is made without scroll bars; the attributes add them below.
        engine->showScrollBar(richedit::SB_BOTH, false);
        m_filter.attach(engine);
        // When the frame goes first, the filter is told and embedded objects are closed while the
        // engine window still exists.
        host->closing = [this] {
            m_filter.windowClosing();
            CloseEmbeddedObjects();
        };
        host->openDocument = [this](const std::string& name) { openDropped(name); };
    }
    return host;
}

void RichTextControl::afterCreate() {
    // Without an engine window nothing is set up. The edit object is initialised first, and the
    // document made in the constructor is replaced by makeDocument only after the embedded-object
    // callback is installed.
    if (!HasWindow()) return;
    m_edit->Init(this, &m_filter, nullptr);
    if (m_reportMode) SetTargetDevice(false, nullptr);
    const int background = Control::background();
    // A control background of kColorNone is passed as true in the first argument; any other
    // background is passed as a colour.
    m_filter.setBackgroundColor(background == platform::kColorNone, richedit::ColorRef(background));
    m_filter.setEventMask(richedit::ENM_CHANGE | richedit::ENM_SCROLL | richedit::ENM_SELCHANGE);
    setUpEmbeddedObjects();
    makeDocument();
    m_filter.setOptions(richedit::ECOOP_OR,
                        richedit::ECO_AUTOWORDSELECTION | (m_reportMode ? 0 : richedit::ECO_SELECTIONBAR));
    m_filter.setTypographyOptions(richedit::TO_ADVANCEDTYPOGRAPHY, richedit::TO_ADVANCEDTYPOGRAPHY);
    // These are the scroll-bar wishes taken from the description in the constructor, or set
    // through the HScroll and VScroll properties. They are shown now that the window exists.
    if (m_attributes & Attribute::HScroll) m_edit->GetScrollBar(false)->Show();
    if (m_attributes & Attribute::VScroll) m_edit->GetScrollBar(true)->Show();
    applyTransparency();
    refreshLayout();
    // The object returned by hold() lives until the function returns, so the load, or the reset of
    // the modified flag, happens while it is held.
    const auto streaming = m_streaming.hold();
    if (variable().isBound())
        m_document->Load();
    else
        m_filter.setModify(false); // the set-up requests above counted; a fresh control is unmodified
}

void RichTextControl::setUpEmbeddedObjects() {
    m_richEditOle = m_filter.getOleInterface();
    // The control keeps one reference to the callback, taken by AddRef here and given up in
    // CloseEmbeddedObjects.
    m_oleCallback = new RichTextOleCallback(*this, &m_filter);
    m_oleCallback->AddRef();
    m_filter.setOleCallback(m_oleCallback);
}

void RichTextControl::CloseEmbeddedObjects() {
    // Opened objects are closed only while the engine's OLE interface is held. The callback itself
    // is let go in either case.
    if (m_richEditOle) {
        if (m_oleCallback) m_oleCallback->CloseOpenedObjects();
        m_richEditOle = nullptr;
    }
    if (!m_oleCallback) return;
    // The engine may outlive the control for a moment; it must not ask a callback that is gone.
    // Letting go is no change to the document: the count stays as it was.
    const std::int32_t count = m_filter.changeCount();
    m_filter.setOleCallback(nullptr);
    m_filter.restoreChangeCount(count);
    m_oleCallback->ControlGone();
    // A menu still open holds a reference of its own; the control's is given up either way.
    m_oleCallback->Release();
    m_oleCallback = nullptr;
}

void RichTextControl::openDropped(const std::string& fileName) {
    if (!HasWindow()) return;
    // The owner opens it as it opens any document, with its questions, or leaves it to the
    // control (1) or refuses it (0).
    m_droppedFile = fileName;
    // m_droppedFile holds the name only for the duration of the query and is cleared before the
    // answer is acted on.
    const int answer = QuerySink(QueryCode::OpenDropped);
    m_droppedFile.clear();
    // Any answer other than 1, including 0, ends here without loading anything.
    if (answer != 1) return;
    LoadFile(fileName.c_str());
    Activate();
}

void RichTextControl::makeDocument() {
    // The old document is released before the new one is made, so two documents never exist at
    // once over the same filter.
    m_document.reset();
    m_document = makeRichTextDocument(m_fileMode ? DocumentKind::File : DocumentKind::Variable, *this,
                                      variable(), &m_filter);
    m_documentBinding = variable();
}

void RichTextControl::refreshLayout() {
    if (QWidget* w = widget()) {
        // After an attribute change, the frame's size hint and the layout holding the engine
        // window are recomputed before the control is refreshed.
        w->updateGeometry();
        if (w->layout()) w->layout()->invalidate();
    }
    Refresh();
}

void RichTextControl::applyTransparency() {
    if (!m_engineWidget) return;
    auto* area = qobject_cast<QAbstractScrollArea*>(m_engineWidget.data());
    QWidget* viewport = area ? area->viewport() : m_engineWidget.data();
    const bool transparent = m_attributes & Attribute::Transparent;
    // When transparent, both the engine viewport and the host frame stop filling their background,
    // so what lies behind shows through both layers.
    viewport->setAutoFillBackground(!transparent);
    viewport->setAttribute(Qt::WA_TranslucentBackground, transparent);
    if (auto* host = qobject_cast<QFrame*>(widget())) host->setAutoFillBackground(!transparent);
}

void RichTextControl::setAttribute(std::uint32_t bit, bool on) {
    m_attributes = on ? (m_attributes | bit) : (m_attributes & ~bit);
}

void RichTextControl::setWindowStyle(std::uint32_t bit, bool on) {
    m_windowStyle = on ? (m_windowStyle | bit) : (m_windowStyle & ~bit);
}

ControlPlace RichTextControl::place() const {
    // XPos, YPos, Width and Height are not handled by this class's getProperty, so they reach
    // Control::getProperty; setPlace likewise reaches Control::setProperty.
    auto read = [this](platform::PropId id) { return getProperty(id).toInt32(); };
    return {read(platform::PropId::XPos), read(platform::PropId::YPos), read(platform::PropId::Width),
            read(platform::PropId::Height)};
}

void RichTextControl::setPlace(const ControlPlace& place) {
    setProperty(platform::PropId::XPos, place.x);
    setProperty(platform::PropId::YPos, place.y);
    setProperty(platform::PropId::Width, place.width);
    setProperty(platform::PropId::Height, place.height);
}

void RichTextControl::hiddenChanged() {
    // The sink is told of every change to the hidden state; the control itself changes nothing
    // here.
    NotifySink(NotifyFlag::Hidden);
}

void RichTextControl::applyFont() {
    // The runtime's font never reaches the engine window as a widget font: it becomes the default
    // character format.
    if (m_settingRuntimeFont || !HasWindow() || !m_edit->GetCharFormat(true)) return;
    LogFont font;
    GetFont(&font);
    // The runtime font and its colour replace the default character format as a whole, through the
    // default-format object.
    m_edit->GetCharFormat(true)->SetFromFont(font, fontDesc().color);
}

std::int32_t RichTextControl::RuntimeFontColor() {
    // kColorNone becomes kAutomaticColor; any other colour is returned as the runtime holds it.
    return fontDesc().color == platform::kColorNone ? kAutomaticColor : fontDesc().color;
}

void RichTextControl::SetRuntimeFont(const platform::FontDesc& font) {
    // Control::setProperty is called directly. This class's own setProperty would send the font
    // properties to the default character format instead of the runtime's font.
    m_settingRuntimeFont = true;
    Control::setProperty(PropId::FontName, font.name);
    Control::setProperty(PropId::FontSize, font.size);
    Control::setProperty(PropId::FontStyle, font.style);
    Control::setProperty(PropId::FontColor, font.color);
    Control::setProperty(PropId::FontCharSet, font.charset);
    m_settingRuntimeFont = false;
}

void RichTextControl::VariableChanged() {
    // Only the other controls showing the variable: this one already shows what it wrote.
    const void* address = variable().address();
    if (!address) return;
    platform::Window& w = window();
    // Controls are visited through nextControl until it returns 0. Every other control whose
    // variable has the same address is redisplayed.
    for (int n = w.nextControl(0); n; n = w.nextControl(n)) {
        platform::Control* other = w.control(n);
        if (other && other != this && other->variable().address() == address) other->display();
    }
}

void RichTextControl::applyEnabled() {
    Control::applyEnabled();
    // The sink hears of the change only after the base class has applied the enabled state.
    NotifySink(NotifyFlag::Enabled);
}

void RichTextControl::applyLook() {
    auto* host = qobject_cast<QFrame*>(widget());
    if (!host) return;
    // Flat wins over Boxed when both are set. With neither, the frame keeps the sunken styled
    // panel that HostWindow starts with.
    if (m_attributes & Attribute::Flat) {
        host->setFrameShape(QFrame::Box);
        host->setFrameShadow(QFrame::Plain);
    } else if (m_attributes & Attribute::Boxed) {
        host->setFrameShape(QFrame::Box);
        host->setFrameShadow(QFrame::Sunken);
    } else {
        host->setFrameShape(QFrame::StyledPanel);
        host->setFrameShadow(QFrame::Sunken);
    }
}

// ---- FilterHost ----------------------------------------------------------------------------------

bool RichTextControl::commitOnFocusLoss() {
    return m_document->CommitOnFocusLoss();
}

void RichTextControl::postAccepted() {
    window().post(platform::Event::Accepted, number());
}

void RichTextControl::growTextLimit(int by) {
    m_document->GrowTextLimit(by);
}

void RichTextControl::saveBeforeWindowCloses() {
    m_document->SaveIfModified();
}

bool RichTextControl::offerObjectCommand(int id) {
    // Returns false when there is no callback, for example after CloseEmbeddedObjects has let it
    // go.
    return m_oleCallback && m_oleCallback->DispatchContextCommand(id);
}

// ---- binding and redisplay -----------------------------------------------------------------------

void RichTextControl::rebind(const platform::BoundVariable& newVariable) {
    // Bound first, without the base's redisplay: the new document loads from the variable itself.
    m_rebinding = true;
    Control::setUse(newVariable);
    m_rebinding = false;
    // m_documentBinding is updated at once, so the next display sees the document's variable as
    // current and does not rebind again.
    rebindDocument(m_document, *this, variable(), &m_filter, m_streaming);
    m_documentBinding = variable();
    if (isTransparent()) Redraw();
    NotifySink(NotifyFlag::VariableReplaced);
}

void RichTextControl::setUse(const platform::BoundVariable& newVariable) {
    // Every binding through setUse goes through rebind, so the document always follows the
    // variable.
    rebind(newVariable);
}

void RichTextControl::display() {
    // Before the first document exists, or while a rebinding is under way, display does nothing.
    if (!m_document || m_rebinding) return; // in the middle of a rebinding
    // The program may bind the variable without telling the control (the window binds variables
    // after its controls exist): a document made for another variable is made anew first.
    if (!(variable() == m_documentBinding)) {
        // After the rebind, display stops here; the rest of display runs only for a document made
        // for the current variable.
        rebind(variable());
        return;
    }
    const auto streaming = m_streaming.hold();
    // The selection is dropped before the load. In file mode, unsaved changes are saved to the
    // file before its name is cleared.
    m_edit->GetSelection()->SelectNone();
    if (m_fileMode) {
        if (m_document->IsModified()) m_document->Save();
        m_document->SetFileName(nullptr);
    }
    m_document->Load();
    if (isTransparent()) Redraw();
}

void RichTextControl::update() {
    // update writes back only when the document still belongs to the bound variable. Otherwise it
    // does nothing until display rebinds.
    if (!(variable() == m_documentBinding)) return;
    m_document->Save();
}

std::string RichTextControl::contentsAsText() {
    std::string text;
    m_document->SaveToString(kTextFormat, text);
    return text;
}

bool RichTextControl::editActionAvailable(int action) const {
    auto* self = const_cast<RichTextControl*>(this);
    IRichTextEdit* e = self->m_edit;
    switch (action) {
    case platform::EditAction::Cut:
    case platform::EditAction::Clear:
        // Cut and Clear need a writable control and a selection (Type() != 0). Copy needs the
        // window and a selection, but also works when read-only.
        return !e->IsReadOnly() && e->GetSelection()->Type() != 0;
    case platform::EditAction::Copy:
        return self->HasWindow() && e->GetSelection()->Type() != 0;
    case platform::EditAction::Paste:
        return e->CanPaste(0);
    case platform::EditAction::Undo:
        return e->CanUndo();
    default:
        return false;
    }
}

// ---- properties ----------------------------------------------------------------------------------

ICharFormat* RichTextControl::charFormat(bool isDefault) const {
    // Null when there is no edit object, as after the destructor has cleared it.
    return m_edit ? m_edit->GetCharFormat(isDefault) : nullptr;
}

PropValue RichTextControl::getProperty(PropId id) const {
    auto* self = const_cast<RichTextControl*>(this);
    IRichTextEdit& e = *self->m_edit;
    auto fontValue = [](ICharFormat* format, PropId which) -> PropValue {
        if (!format) return PropValue();
        switch (which) {
        case PropId::FontName: {
            char face[kLogFontFaceSize] = {};
            format->GetFace(sizeof face, face);
            return std::string(face);
        }
        case PropId::FontSize:
            return format->GetSize();
        case PropId::FontColor:
            return format->GetColor();
        default:
            return format->GetStyle();
        }
    };
    switch (id) {
    case PropId::Interface:
        // The interface pointer is handed to the runtime as a 64-bit integer.
        return std::int64_t(reinterpret_cast<std::intptr_t>(static_cast<IRichTextControl*>(self)));
    case PropId::FontName:
    case PropId::FontSize:
    case PropId::FontColor:
    case PropId::FontStyle:
        // The Font properties read the default format and the SelFont ones the selection format.
        // Without a format they give an empty PropValue.
        return fontValue(charFormat(true), id);
    case PropId::SelFontName:
        return fontValue(charFormat(false), PropId::FontName);
    case PropId::SelFontSize:
        return fontValue(charFormat(false), PropId::FontSize);
    case PropId::SelFontColor:
        return fontValue(charFormat(false), PropId::FontColor);
    case PropId::SelFontStyle:
        return fontValue(charFormat(false), PropId::FontStyle);
    case PropId::FontCharSet:
        // Without a default format the character set reads as kDefaultCharset. Background reads
        // the selection format's background colour, or kColorWindow without one.
        return charFormat(true) ? charFormat(true)->GetCharset() : int(kDefaultCharset);
    case PropId::Background:
        return charFormat(false) ? charFormat(false)->GetBackColor() : kColorWindow;
    case PropId::Center:
        return e.GetAlignment() == richedit::PFA_CENTER;
    case PropId::Left:
        return e.GetAlignment() == richedit::PFA_LEFT;
    case PropId::Right:
        return e.GetAlignment() == richedit::PFA_RIGHT;
    case PropId::ReadOnly:
        return e.IsReadOnly();
    case PropId::Trn:
        return e.GetTransparent();
    case PropId::Boxed:
        return e.GetBoxed();
    case PropId::Flat:
        return e.GetFlat();
    case PropId::HScroll:
        return e.GetScrollBar(false)->IsShown();
    case PropId::VScroll:
        return e.GetScrollBar(true)->IsShown();
    case PropId::SelStart: {
        std::int32_t start = 0;
        e.GetSelection()->Get(&start, nullptr);
        // Engine positions start at 0 and runtime ones at 1, so a caret at engine position 4 reads
        // as SelStart 5.
        return start + 1;
    }
    case PropId::SelEnd: {
        std::int32_t start = 0, end = 0;
        e.GetSelection()->Get(&start, &end);
        // A caret gives 0. A selection from engine 4 to 9 gives 9, which is also the runtime
        // position of its last character.
        return start == end ? 0 : end;
    }
    case PropId::Touched:
        return e.IsModified();
    case PropId::VScrollPos:
        return e.GetScrollBar(true)->GetPosition();
    case PropId::HScrollPos:
        return e.GetScrollBar(false)->GetPosition();
    case PropId::LineCount:
        return e.LineCount();
    case PropId::Single:
        // Single always reads 0 and is ignored when written, like Interface and LineCount.
        return 0;
    default:
        return Control::getProperty(id);
    }
}

void RichTextControl::setProperty(PropId id, const PropValue& value) {
    IRichTextEdit& e = edit();
    auto setFont = [&value](ICharFormat* format, PropId which) {
        if (!format) return;
        switch (which) {
        case PropId::FontName:
            format->SetFace(value.toText().c_str());
            break;
        case PropId::FontSize:
            format->SetSize(value.toInt32());
            break;
        case PropId::FontColor:
            format->SetColor(value.toInt32());
            break;
        default:
            format->SetStyle(value.toInt32());
            break;
        }
    };
    switch (id) {
    case PropId::Interface:
    case PropId::LineCount:
    case PropId::Single:
        return;
    case PropId::FontName:
    case PropId::FontSize:
    case PropId::FontColor:
    case PropId::FontStyle:
        setFont(charFormat(true), id);
        return;
    case PropId::SelFontName:
        setFont(charFormat(false), PropId::FontName);
        return;
    case PropId::SelFontSize:
        setFont(charFormat(false), PropId::FontSize);
        return;
    case PropId::SelFontColor:
        setFont(charFormat(false), PropId::FontColor);
        return;
    case PropId::SelFontStyle:
        setFont(charFormat(false), PropId::FontStyle);
        return;
    case PropId::FontCharSet:
        if (charFormat(true)) charFormat(true)->SetCharset(value.toInt32());
        return;
    case PropId::Background:
        if (charFormat(false)) charFormat(false)->SetBackColor(value.toInt32());
        return;
    case PropId::Center:
        // Center and Right fall back to left alignment when set false. Setting Left to false
        // changes nothing.
        e.SetAlignment(value.toBool() ? richedit::PFA_CENTER : richedit::PFA_LEFT);
        return;
    case PropId::Left:
        if (value.toBool()) e.SetAlignment(richedit::PFA_LEFT);
        return;
    case PropId::Right:
        e.SetAlignment(value.toBool() ? richedit::PFA_RIGHT : richedit::PFA_LEFT);
        return;
    case PropId::ReadOnly:
        e.SetReadOnly(value.toBool());
        return;
    case PropId::Trn:
        e.SetTransparent(value.toBool());
        return;
    case PropId::Boxed:
        e.SetBoxed(value.toBool());
        return;
    case PropId::Flat:
        e.SetFlat(value.toBool());
        return;
    case PropId::HScroll:
    case PropId::VScroll: {
        const bool vertical = id == PropId::VScroll;
        const std::uint32_t bit = vertical ? Attribute::VScroll : Attribute::HScroll;
        if (value.toBool()) {
            // m_attributes also records the wish, so it outlasts the scroll bar itself;
            // afterCreate shows the bars from these bits.
            setAttribute(bit, true);
            e.GetScrollBar(vertical)->Show();
        } else {
            e.GetScrollBar(vertical)->Hide();
            setAttribute(bit, false);
        }
        return;
    }
    case PropId::SelStart:
        // A runtime position p puts the caret at engine position p - 1, so SelStart 1 places it
        // before the first character.
        e.GetSelection()->Set(value.toInt32() - 1, value.toInt32() - 1);
        return;
    case PropId::SelEnd: {
        std::int32_t start = 0;
        e.GetSelection()->Get(&start, nullptr);
        // Only the end moves; the start read back from the engine stays where it was.
        e.GetSelection()->Set(start, value.toInt32() - 1);
        return;
    }
    case PropId::Touched:
        e.SetModified(value.toBool());
        return;
    case PropId::VScrollPos:
        e.GetScrollBar(true)->SetPosition(value.toInt32());
        return;
    case PropId::HScrollPos:
        e.GetScrollBar(false)->SetPosition(value.toInt32());
        return;
    case PropId::Use:
        // A text written to `Use` is a new value of the bound variable, shown at once.
        variable().setText(value.toText());
        // display then reloads the document from the text just written, unless the binding has
        // changed, in which case it rebinds.
        display();
        return;
    default:
        Control::setProperty(id, value);
    }
}

PropValue RichTextControl::getIndexedProperty(PropId id, int index) const {
    // The runtime counts lines from 1, as the edit object does.
    if (id == PropId::Line) return const_cast<RichTextControl*>(this)->m_edit->GetLineTextAlloc(index);
    return Control::getIndexedProperty(id, index);
}

// ---- the kind ------------------------------------------------------------------------------------

std::unique_ptr<platform::Control> makeRichTextControl(platform::Window& window,
                                                       const platform::ControlDesc& desc) {
    // Each control of this kind gets its own RichTextControl, owned by the returned pointer.
    return std::make_unique<RichTextControl>(window, desc);
}

platform::ControlMaker registerRichTextControlKind() {
    // Ties ControlKind::RichText to makeRichTextControl and returns what registerControlKind gives
    // back.
    return platform::registerControlKind(platform::ControlKind::RichText, makeRichTextControl);
}

} // namespace richtext
