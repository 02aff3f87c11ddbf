/*
 * Runs Insert Object and Paste Special for a control: each finds the engine's object interface
 * through the control, shows a platform dialog, and puts the chosen object or clipboard format in
 * at the selection. Insert Object builds its object from one of the kinds newObjectKinds lists or
 * from a file's bytes, can turn it into an icon, and looks the interface up again before
 * inserting. Paste Special lists a fixed table of clipboard formats, names the source after what
 * the clipboard holds, and either inserts an embedded object itself (when shown as an icon) or
 * hands the format to the engine's pasteSpecial.
 */
#include "richtext/object_commands.h"

#include "richtext/object_content.h"
#include "richtext/rich_text_control.h"

#include "platform/clipboard.h"
#include "platform/dialogs.h"

#include "richedit/rich_edit_engine.h"
#include "richedit/rtf/rtf_reader.h"

#include <QFileInfo>

#include <optional>

namespace richtext {
namespace {

using namespace richedit;

// Each missing link gives null: no window, no edit, no engine handle or no object interface.
// Callers then test a single pointer.
IRichEditOle* objectInterface(IRichTextControl& control) {
    IRichTextEdit* edit = control.HasWindow() ? control.GetEdit() : nullptr;
    EngineHandle engine = edit ? edit->GetHwnd() : nullptr;
    return engine ? engine->getOleInterface() : nullptr;
}

// The object "Embedded Object" data holds (a document of just that object), if it holds one.
std::optional<rtf::EmbeddedObject> clipboardObject() {
    const QByteArray data = platform::clipboardData(platform::kFormatEmbeddedObject);
    if (data.isEmpty()) return std::nullopt;
    rtf::ReadStatus status;
    rtf::Document model = rtf::readRtf(std::string_view(data.constData(), std::size_t(data.size())), &status);
    // Anything other than exactly one object counts as no object. This covers an empty document
    // and one holding several objects.
    if (status.fatal() || model.objects.size() != 1) return std::nullopt;
    return std::move(model.objects.front());
}

// What the "%s" entries are named after: the type of what was copied.
std::string sourceTypeName() {
    // The checks run in order, so an embedded object whose data parses wins. If that data does not
    // parse, the test falls through to RTF, then to a bitmap. "Text" is the answer for anything
    // else, an empty clipboard included.
    if (platform::isClipboardFormatAvailable(
            platform::registerClipboardFormat(platform::kFormatEmbeddedObject)))
        if (const auto object = clipboardObject()) return typeDescription(object->objectClass);
    if (platform::isClipboardFormatAvailable(platform::registerClipboardFormat(platform::kFormatRtf)))
        return "Rich text document";
    if (platform::isClipboardFormatAvailable(CF_BITMAP)) return "Picture";
    return "Text";
}

} // namespace

bool insertObjectWithDialog(IRichTextControl& control) {
    IRichEditOle* ole = objectInterface(control);
    if (!ole) return false;
    // The list is kept so that choice.type, an index into the dialog's rows, maps back to the same
    // kind. An index outside it is refused below.
    const std::vector<NewObjectKind> kinds = newObjectKinds();
    std::vector<platform::NewObjectType> types;
    for (const NewObjectKind& kind : kinds)
        types.push_back({kind.name, kind.mimeType});
    platform::InsertObjectChoice choice;
    if (!platform::insertObjectDialog(types, choice)) return false;

    rtf::EmbeddedObject object;
    std::string label;
    if (choice.source == platform::InsertObjectChoice::CreateNew) {
        if (choice.type < 0 || std::size_t(choice.type) >= kinds.size()) return false;
        // For example, choice.type 1 gives a new "image/png" object labelled "Image".
        object = newObject(kinds[std::size_t(choice.type)].mimeType);
        label = kinds[std::size_t(choice.type)].name;
    } else {
        std::string error;
        // objectFromFile reports failure only through error, so a non-empty error is the test. The
        // returned object is empty then.
        object = objectFromFile(choice.file, error);
        if (!error.empty()) {
            platform::message(error, "Insert Object", platform::MessageIcon::Exclamation);
            return false;
        }
        // A link keeps the file's content as it was: the document never follows a path it holds.
        if (choice.source == platform::InsertObjectChoice::LinkToFile) object.flags |= REO_LINK;
        // The icon label is the file's bare name: "docs/report.pdf" gives "report.pdf".
        label = QFileInfo(QString::fromStdString(choice.file)).fileName().toStdString();
    }
    // The content picture made above is replaced by the labelled icon, and the aspect becomes the
    // icon aspect.
    if (choice.displayAsIcon) showAsIcon(object, label);
    // The control may have gone while the dialog was up.
    ole = objectInterface(control);
    return ole && ole->insertObject(object);
}

std::vector<platform::PasteEntry> pasteSpecialEntries() {
    // Each row holds a format, the dialog's description of what pasting it does, and whether it
    // may be pasted as a link or shown as an icon. Only the link-source row is linkable; the
    // object and link rows allow icons.
    struct Row {
        std::uint32_t format;
        const char* result;
        bool linkable, icon;
    };
    const std::uint32_t rtfFormat = platform::registerClipboardFormat(platform::kFormatRtf);
    const std::uint32_t objectFormat = platform::registerClipboardFormat(platform::kFormatEmbeddedObject);
    const std::uint32_t linkFormat = platform::registerClipboardFormat(platform::kFormatLinkSource);
    const Row rows[] = {
        {CF_TEXT, "Inserts the contents of the clipboard as text without any formatting.", false, false},
        {CF_BITMAP, "Inserts the contents of the clipboard as a picture.", false, false},
        {CF_DIB, "Inserts the contents of the clipboard as a device-independent picture.", false, false},
        {CF_METAFILEPICT, "Inserts the contents of the clipboard as a metafile picture.", false, false},
        {rtfFormat, "Inserts the contents of the clipboard as text with its fonts and formatting.", false,
         false},
        {objectFormat, "Inserts the contents of the clipboard as a %s object.", false, true},
        {linkFormat, "Inserts a link to the %s the clipboard holds.", true, true},
    };
    std::vector<platform::PasteEntry> entries;
    for (const Row& row : rows) {
        // A zero format is one that could not be registered.
        if (row.format == 0) continue;
        const std::string name = platform::clipboardFormatName(row.format);
        // Standard formats have no name: the dialog names them after what was copied.
        entries.push_back({row.format, name.empty() ? "%s" : name, row.result, row.linkable, row.icon});
    }
    return entries;
}

bool pasteSpecialWithDialog(IRichTextControl& control) {
    if (!objectInterface(control)) return false;
    const std::vector<platform::PasteEntry> entries = pasteSpecialEntries();
    platform::PasteSpecialChoice choice;
    const platform::PasteSpecialResult result =
        platform::pasteSpecialDialog(sourceTypeName(), entries, choice);
    // A cancel counts as a finished dialog. Any other result that is not OK, or an entry index
    // outside the list, gives false so the caller pastes as usual.
    if (result == platform::PasteSpecialCancel) return true;
    if (result != platform::PasteSpecialOk || choice.entry < 0 || std::size_t(choice.entry) >= entries.size())
        return false;
    IRichTextEdit* edit = control.HasWindow() ? control.GetEdit() : nullptr;
    EngineHandle engine = edit ? edit->GetHwnd() : nullptr;
    // The engine can be gone once the dialog closes. Nothing is pasted, but the dialog still ran
    // to an end.
    if (!engine) return true;
    const std::uint32_t format = entries[std::size_t(choice.entry)].format;
    const std::uint32_t objectFormat = platform::registerClipboardFormat(platform::kFormatEmbeddedObject);
    if (choice.displayAsIcon && format == objectFormat) {
        // The engine pastes an object as it came; shown as an icon it gets its icon picture here.
        if (std::optional<rtf::EmbeddedObject> object = clipboardObject()) {
            // A picture object inserts nothing here.
            if (object->isPicture) return true;
            showAsIcon(*object, typeDescription(object->objectClass));
            engine->getOleInterface()->insertObject(*object);
        }
        return true;
    }
    // Every other choice goes to the engine with the content or icon aspect the dialog returned.
    engine->pasteSpecial(format, choice.displayAsIcon ? DVASPECT_ICON : DVASPECT_CONTENT);
    return true;
}

} // namespace richtext
