#include "richtext/document_commands.h"

#include "richtext/rich_text_control.h"
#include "richtext/rich_text_document.h"

#include "platform/error_manager.h"

#include <string>

namespace richtext {

namespace {

bool fileErrorSet() {
    return platform::errorCode() == platform::kFileSystemError;
}

void clearFileError() {
    if (fileErrorSet()) platform::clearError();
}

} // namespace

void newDocument(IRichTextDocument& document, StreamingFlag& streaming) {
    document.SaveIfModified();
    const auto scope = streaming.hold();
    document.LoadEmpty();
}

int loadFileCommand(IRichTextControl& control, IRichTextDocument& document, const char* name,
                    StreamingFlag& streaming) {
    document.SaveIfModified();
    const auto scope = streaming.hold();
    clearFileError();
    if (document.Kind() == DocumentKind::File) {
        const std::string before = document.FileName();
        document.SetFileName(name);
        const int bytes = document.Load();
        // The file could not be read, or the user stopped the load: the document keeps its old
        // name (and its text).
        auto* ours = dynamic_cast<RichTextDocument*>(&document);
        if (fileErrorSet() || (ours && ours->lastLoadCancelled())) document.SetFileName(before.c_str());
        return bytes;
    }
    const int bytes = document.LoadFromFile(name ? name : "", true);
    auto* ours = dynamic_cast<RichTextDocument*>(&document);
    const bool read = ours ? ours->lastLoadRead() : bytes > 0;
    // Failed or cancelled: the control keeps its text, and the variable its value.
    if (!read) return bytes;
    document.Save();
    control.QuerySink(QueryCode::Loaded);
    return bytes;
}

int saveFileCommand(IRichTextControl& control, IRichTextDocument& document, const char* name,
                    std::uint32_t format) {
    // Save As: an empty name makes the document ask, offering the name it has.
    const bool ask = (format & kAskFileName) != 0;
    format &= ~kAskFileName;
    const std::string target = ask               ? std::string()
                               : (name && *name) ? std::string(name)
                                                 : std::string(document.FileName());
    clearFileError();
    const int bytes = document.SaveToFile(target.c_str(), format);
    auto* ours = dynamic_cast<RichTextDocument*>(&document);
    const bool wrote = ours ? ours->lastSaveWrote() : bytes > 0 && !fileErrorSet();
    // Failed, cancelled or refused: the text is still unsaved.
    if (!wrote) return bytes;
    // The file is written. Whatever else failed meanwhile (the variable, when the Save dialog took
    // the focus and the text did not fit it) is not this save's outcome.
    clearFileError();
    if (document.Kind() == DocumentKind::File && !ask) document.SetFileName(target.c_str());
    if (IRichTextEdit* edit = control.GetEdit()) edit->SetModified(false);
    return bytes;
}

void loadFromPlace(IRichTextDocument& document, const platform::BoundVariable& variable,
                   StreamingFlag& streaming) {
    const auto scope = streaming.hold();
    if (variable.isBound())
        document.Load();
    else
        document.LoadEmpty();
}

void switchDocumentKind(std::unique_ptr<IRichTextDocument>& document, DocumentKind kind,
                        IRichTextControl& control, const platform::BoundVariable& variable,
                        richedit::IRichEditEngine* engine, StreamingFlag& streaming) {
    if (document && document->Kind() == kind) return;
    if (document) document->SaveIfModified();
    document.reset();
    document = makeRichTextDocument(kind, control, variable, engine);
    loadFromPlace(*document, variable, streaming);
}

void rebindDocument(std::unique_ptr<IRichTextDocument>& document, IRichTextControl& control,
                    const platform::BoundVariable& variable, richedit::IRichEditEngine* engine,
                    StreamingFlag& streaming) {
    const DocumentKind kind = document ? document->Kind() : DocumentKind::Variable;
    if (document) document->SaveIfModified();
    document.reset();
    {
        const auto scope = streaming.hold();
        if (IRichTextEdit* edit = control.GetEdit())
            if (ISelection* selection = edit->GetSelection()) selection->SelectNone();
    }
    document = makeRichTextDocument(kind, control, variable, engine);
    loadFromPlace(*document, variable, streaming);
}

} // namespace richtext
