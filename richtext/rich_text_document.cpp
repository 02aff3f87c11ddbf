// What both document kinds share: every way text moves between the engine and the outside
// (files, memory, caller buffers, strings), the stream format a save uses, the text limit and the
// document's file name.
#include "richtext/rich_text_document.h"

#include "richtext/control_runtime.h"
#include "richtext/document_files.h"
#include "richtext/document_formats.h"
#include "richtext/rich_text_control.h"

#include "platform/error_manager.h"
#include "richedit/rich_edit_engine.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace richtext {

using namespace richedit;

namespace {

constexpr const char* kApplicationName = "Scrivlet";
constexpr const char* kUntitledDocument = "Untitled RTF Control";
constexpr int kHeadBytes = 8;
constexpr std::int64_t kLoadHeadroom = 4096;

std::uint32_t streamInFormat(std::uint32_t loaded) {
    return loaded != 0 ? loaded : SF_RTF;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

RichTextDocument::RichTextDocument(IRichTextControl& control, const platform::BoundVariable& binding,
                                   EngineHandle engine)
    : m_control(control), m_engine(engine),
      m_binding(binding.isText() ? binding : platform::BoundVariable{}) {
    if (IRichTextEdit* e = edit()) e->SetModified(false);
}

bool RichTextDocument::hasWindow() const {
    return m_engine && m_control.HasWindow();
}

IRichTextEdit* RichTextDocument::edit() const {
    return m_control.GetEdit();
}

void RichTextDocument::passDocumentName() {
    if (!m_engine) return;
    IRichEditOle* ole = m_engine->getOleInterface();
    if (!ole) return;
    std::string name = m_fileName;
    if (name.empty()) {
        if (IControlRuntime* runtime = controlRuntime(m_control)) name = runtime->ControlText();
    }
    if (name.empty()) name = kUntitledDocument;
    ole->setHostNames(kApplicationName, name);
}

void RichTextDocument::SaveIfModified() {
    if (IsModified() && m_control.QuerySink(QueryCode::SaveBeforeReplace) != 0) Save();
}

bool RichTextDocument::IsRichText() {
    return hasWindow() && (m_engine->getTextMode() & TM_RICHTEXT);
}

bool RichTextDocument::IsModified() {
    IRichTextEdit* e = edit();
    return e && e->IsModified();
}

void RichTextDocument::SetTextLimit(std::int32_t limit) {
    if (!hasWindow()) return;
    m_textLimit = limit < 0 ? INT_MAX : limit;
    m_engine->exLimitText(m_textLimit);
}

void RichTextDocument::GrowTextLimit(std::int32_t by) {
    if (!hasWindow() || m_textLimit == INT_MAX) return;
    // Grow from the limit in force: 0 stands for the engine's default, which a document that
    // reached it has already filled.
    const std::int64_t current = m_textLimit != 0 ? m_textLimit : m_engine->getLimitText();
    SetTextLimit(std::int32_t(std::clamp<std::int64_t>(current + by, 1, INT_MAX)));
}

void RichTextDocument::SetFileName(const char* name) {
    if (name) {
        m_fileName = name;
        m_binding.setText(m_fileName);
    } else {
        m_fileName = m_binding.text();
    }
    passDocumentName();
}

std::uint32_t RichTextDocument::chooseFormat(std::uint32_t format, bool* changed) {
    const std::uint32_t current = IsRichText() ? SF_RTF : SF_TEXT;
    if ((format & 3) == 0) {
        std::uint32_t preferred = m_saveFormat;
        if ((preferred & 3) == 0) preferred = m_loadedFormat;
        if ((preferred & 3) == 0) preferred = current;
        format |= preferred;
    }
    if (current == SF_TEXT || (format & SF_RTF)) return format;
    if (m_control.QuerySink(QueryCode::SaveRichAsText) != 0) return format;
    if (changed) *changed = true;
    return (format & ~3u) | SF_RTF;
}

// ---- in -----------------------------------------------------------------------------------------

int RichTextDocument::streamInMemory(std::int32_t limit, const char* data, std::size_t length) {
    if (!hasWindow()) return 0;
    m_fileName.clear();
    passDocumentName();
    SetTextLimit(limit);
    if (!data) length = 0;
    m_loadedFormat = detectStreamFormat(data, length);
    m_control.ResetFormatsToFont();

    std::size_t position = 0;
    EditStream stream;
    stream.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        const std::size_t n = std::min<std::size_t>(std::size_t(std::max(size, 0)), length - position);
        if (n > 0) std::memcpy(buffer, data + position, n);
        position += n;
        *transferred = std::int32_t(n);
        return 0;
    };
    m_engine->streamIn(streamInFormat(m_loadedFormat), stream);
    if (stream.error != 0) reportFileError(int(stream.error));

    IRichTextEdit* e = edit();
    if (e) {
        if (ITabStops* tabs = e->GetTabStops()) tabs->Read();
        e->EmptyUndo();
        e->SetModified(false);
    }
    m_control.NotifySink(NotifyFlag::Everything);
    m_control.QuerySink(QueryCode::Loaded);
    return int(std::min<std::size_t>(position, INT_MAX));
}

int RichTextDocument::LoadFromString(const std::string& text) {
    return streamInMemory(std::int32_t(std::min<std::size_t>(text.size(), INT_MAX)), text.data(),
                          text.size());
}

int RichTextDocument::LoadEmpty() {
    return streamInMemory(0, nullptr, 0);
}

int RichTextDocument::LoadFromFile(const char* name, bool dialogAllowed) {
    m_lastLoadRead = false;
    if (!hasWindow()) return 0;
    std::string path = name ? name : "";
    if (path.empty()) {
        if (!dialogAllowed) return 0;
        path = m_fileName;
        if (runFileDialog(kLoadDialog, path, m_saveFormat) == 0) return 0;
    }

    // Everything that can fail before the engine is touched fails here, leaving all as it was.
    InputFile file;
    char head[kHeadBytes] = {};
    int headBytes = 0;
    int error = file.open(path);
    if (error == 0) error = file.readHead(head, kHeadBytes, &headBytes);
    if (error != 0) {
        reportFileError(error, path);
        return 0;
    }
    if (Kind() == DocumentKind::Variable) {
        m_fileName = path;
        passDocumentName();
    }
    m_loadedFormat = detectStreamFormat(head, std::size_t(headBytes));
    m_control.ResetFormatsToFont();
    SetTextLimit(std::int32_t(std::min<std::int64_t>(file.size() + kLoadHeadroom, INT_MAX)));

    std::int64_t total = 0;
    EditStream stream;
    stream.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        int got = 0;
        const int readError = file.read(buffer, size, &got);
        *transferred = got;
        total += got;
        return std::uint32_t(readError);
    };
    {
        WaitCursor wait;
        m_engine->streamIn(streamInFormat(m_loadedFormat), stream);
    }
    if (stream.error != 0) {
        reportFileError(int(stream.error), path);
    } else if (IRichTextEdit* e = edit()) {
        if (ITabStops* tabs = e->GetTabStops()) tabs->Read();
    }
    m_lastLoadRead = stream.error == 0;
    return int(std::min<std::int64_t>(total, INT_MAX));
}

// ---- out ----------------------------------------------------------------------------------------

int RichTextDocument::SaveToString(std::uint32_t format, std::string& result) {
    result.clear();
    if (!hasWindow()) return 0;
    format = chooseFormat(format, nullptr);
    EditStream stream;
    stream.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        result.append(buffer, std::size_t(std::max(size, 0)));
        *transferred = size;
        return 0;
    };
    m_engine->streamOut(format, stream);
    if (stream.error != 0) reportFileError(int(stream.error));
    return int(std::min<std::size_t>(result.size(), INT_MAX));
}

int RichTextDocument::SaveToBuffer(int size, char* buffer, std::uint32_t format) {
    if (!hasWindow() || !buffer || size <= 0) return 0;
    return streamToBuffer(std::size_t(size), buffer, format);
}

int RichTextDocument::streamToBuffer(std::size_t size, char* buffer, std::uint32_t format) {
    if (!hasWindow()) return 0;
    format = chooseFormat(format, nullptr);
    std::size_t position = 0;
    EditStream stream;
    stream.callback = [&](char* chunk, std::int32_t offered, std::int32_t* transferred) -> std::uint32_t {
        const std::size_t want = std::size_t(std::max(offered, 0));
        const std::size_t room = size - position;
        if (want <= room) {
            if (want > 0) std::memcpy(buffer + position, chunk, want);
            position += want;
            *transferred = offered;
            return 0;
        }
        // It does not fit: keep what does, up to the last whole character, and stop the engine.
        std::size_t end = position + room;
        auto byteAt = [&](std::size_t i) { return i < position ? buffer[i] : chunk[i - position]; };
        while (end > 0 && isContinuationByte(byteAt(end)))
            --end;
        if (end > position) std::memcpy(buffer + position, chunk, end - position);
        position = end;
        *transferred = 0;
        return std::uint32_t(bufferFullError());
    };
    m_engine->streamOut(format, stream);
    if (stream.error != 0) reportFileError(int(stream.error));
    return int(std::min<std::size_t>(position, INT_MAX));
}

int RichTextDocument::SaveToFile(const char* name, std::uint32_t format) {
    if (!hasWindow()) return 0;
    // Callers judge the save by error 97; an earlier failure must not speak for this one.
    if (platform::errorCode() == platform::kFileSystemError) platform::clearError();
    std::string path = name ? name : "";
    bool showDialog = path.empty();
    if (showDialog) path = m_fileName;
    bool changed = false;
    format = chooseFormat(format, &changed);
    // The file would get another format than it was loaded in: the user confirms the name.
    if (changed && m_loadedFormat != 0 && m_loadedFormat != (format & 3)) showDialog = true;

    ReplacingFileWriter file;
    bool dialogShown = false;
    while (true) {
        if (showDialog) {
            const std::uint32_t chosen = runFileDialog(kSaveDialog, path, format);
            if (chosen == 0) return 0;
            format = chooseFormat(chosen, nullptr);
            dialogShown = true;
        }
        const int error = file.open(path);
        if (error == 0) break;
        if (dialogShown) {
            reportFileError(error, path);
            return 0;
        }
        showDialog = true;
    }

    std::int64_t total = 0;
    EditStream stream;
    stream.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        const int error = file.write(buffer, size);
        *transferred = error == 0 ? size : 0;
        if (error == 0) total += size;
        return std::uint32_t(error);
    };
    int error = 0;
    {
        WaitCursor wait;
        m_engine->streamOut(format, stream);
        error = stream.error != 0 ? int(stream.error) : file.commit();
    }
    if (error != 0) {
        // The old file is untouched; the temporary one goes with the writer.
        reportFileError(error, path);
        return 0;
    }
    if (Kind() == DocumentKind::Variable) m_fileName = path;
    return int(std::min<std::int64_t>(total, INT_MAX));
}

// ---- the factory ------------------------------------------------------------------------------

std::unique_ptr<IRichTextDocument> makeRichTextDocument(DocumentKind kind, IRichTextControl& control,
                                                        const platform::BoundVariable& variable,
                                                        richedit::IRichEditEngine* engine) {
    if (kind == DocumentKind::File) return std::make_unique<RichTextFileDocument>(control, variable, engine);
    return std::make_unique<RichTextVariableDocument>(control, variable, engine);
}

} // namespace richtext
