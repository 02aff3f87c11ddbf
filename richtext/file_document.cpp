// The document whose text lives in a file; the bound variable holds the file's name.
#include "richtext/rich_text_control.h"
#include "richtext/rich_text_document.h"

#include "platform/error_manager.h"

namespace richtext {

RichTextFileDocument::RichTextFileDocument(IRichTextControl& control, const platform::BoundVariable& binding,
                                           EngineHandle engine)
    : RichTextDocument(control, binding, engine) {
    SetFileName(nullptr);
}

int RichTextFileDocument::Load() {
    if (!hasWindow()) return 0;
    const int bytes = LoadFromFile(m_fileName.c_str(), false);
    // A file that could not be read leaves the control as it was, its modified flag included.
    if (!lastLoadRead() && !m_fileName.empty()) return 0;
    if (IRichTextEdit* e = edit()) {
        e->EmptyUndo();
        e->SetModified(false);
    }
    m_control.NotifySink(NotifyFlag::Everything);
    m_control.QuerySink(QueryCode::Loaded);
    return bytes;
}

int RichTextFileDocument::Save() {
    const int bytes = SaveToFile(m_fileName.c_str(), 0);
    if (lastSaveWrote()) {
        if (IRichTextEdit* e = edit()) e->SetModified(false);
    }
    return bytes;
}

bool RichTextFileDocument::CommitOnFocusLoss() {
    if (m_control.QuerySink(QueryCode::FileLosesFocus) != 0) return false;
    Save();
    return true;
}

} // namespace richtext
