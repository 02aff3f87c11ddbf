// What both document kinds share: every way text moves between the engine and the outside
// (files, memory, caller buffers, strings), the stream format a save uses, the text limit and the
// document's file name.
#include "richtext/rich_text_document.h"

#include "richtext/control_runtime.h"
#include "richtext/document_files.h"
#include "richtext/document_formats.h"
#include "richtext/rich_text_control.h"

#include "platform/error_manager.h"
#include "platform/progress.h"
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
    if (m_fileName != m_diskPath) forgetDiskFile();
    passDocumentName();
}

std::uint32_t RichTextDocument::preferredFormat(std::uint32_t format) {
    if ((format & 3) != 0) return format;
    std::uint32_t preferred = m_saveFormat;
    if ((preferred & 3) == 0) preferred = m_loadedFormat;
    if ((preferred & 3) == 0) preferred = IsRichText() ? SF_RTF : SF_TEXT;
    return format | preferred;
}

std::uint32_t RichTextDocument::formatForProgram(std::uint32_t format) {
    if ((format & 3) != 0) return format;
    if ((m_saveFormat & 3) != 0) return format | m_saveFormat;
    return format | (IsRichText() ? SF_RTF : SF_TEXT);
}

bool RichTextDocument::plainTextAgreed(std::uint32_t format) {
    if ((format & SF_RTF) || !IsRichText()) return true;
    return m_control.QuerySink(QueryCode::SaveRichAsText) != 0;
}

bool RichTextDocument::overwriteAgreed(const std::string& path) {
    if (!m_diskStamp.known || path != m_diskPath) return true;
    // A file deleted meanwhile is simply written anew: nothing of anybody's is lost.
    const FileStamp now = FileStamp::of(path);
    if (!now.known || now == m_diskStamp) return true;
    return m_control.QuerySink(QueryCode::FileChangedOnDisk) != 0;
}

void RichTextDocument::forgetDiskFile() {
    m_diskPath.clear();
    m_diskStamp = {};
}

// ---- in -----------------------------------------------------------------------------------------

int RichTextDocument::streamInMemory(std::int32_t limit, const char* data, std::size_t length) {
    if (!hasWindow()) return 0;
    m_fileName.clear();
    forgetDiskFile();
    m_textEncoding = TextEncoding::Plain;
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
    m_lastLoadCancelled = false;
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
    // A load the user cancels leaves everything as it was: the engine keeps its document, and
    // what is set up here for the new one goes back.
    const std::string fileNameBefore = m_fileName;
    const std::uint32_t loadedFormatBefore = m_loadedFormat;
    const std::int32_t textLimitBefore = m_textLimit;
    const int engineLimitBefore = m_engine->getLimitText();
    const CharRange selectionBefore = m_engine->exGetSel();
    CharFormat2 defaultBefore;
    m_engine->getCharFormat(SCF_DEFAULT, defaultBefore);
    // The control's font goes to the insertion point, not to text the user may still keep.
    m_engine->exSetSel(CharRange{selectionBefore.cpMax, selectionBefore.cpMax});
    if (Kind() == DocumentKind::Variable) {
        m_fileName = path;
        passDocumentName();
    }
    m_loadedFormat = detectStreamFormat(head, std::size_t(headBytes));
    std::size_t markLength = 0;
    const TextEncoding encoding = m_loadedFormat == SF_TEXT
                                      ? detectByteOrderMark(head, std::size_t(headBytes), &markLength)
                                      : TextEncoding::Plain;
    m_control.ResetFormatsToFont();
    SetTextLimit(std::int32_t(std::min<std::int64_t>(file.size() + kLoadHeadroom, INT_MAX)));

    // The mark is no text; UTF-16 goes to the engine in its own byte order (little-endian).
    std::int64_t total = 0;
    if (markLength > 0) {
        error = file.skip(int(markLength));
        if (error != 0) {
            reportFileError(error, path);
            return 0;
        }
        total = std::int64_t(markLength);
    }
    std::uint32_t format = streamInFormat(m_loadedFormat);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) format |= SF_UNICODE;
    Utf16Swapper swapper;
    EditStream stream;
    stream.cancellable = true;
    bool cancelled = false;
    stream.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        *transferred = 0;
        if (platform::reportProgress(total, file.size()) == platform::ProgressAnswer::Cancel) {
            cancelled = true;
            return kStreamCancelled;
        }
        if (encoding != TextEncoding::Utf16BE) {
            int got = 0;
            const int readError = file.read(buffer, size, &got);
            *transferred = got;
            total += got;
            return std::uint32_t(readError);
        }
        // Big-endian: whole pairs turned round; an odd byte at the end of a piece waits for its
        // partner, and one at the end of the file goes as it is (no character).
        int filled = 0;
        if (swapper.waiting()) {
            buffer[filled++] = swapper.carry();
            swapper.clearCarry();
        }
        bool atEnd = false;
        while (filled < 2 && !atEnd && filled < size) {
            int got = 0;
            if (const int readError = file.read(buffer + filled, size - filled, &got))
                return std::uint32_t(readError);
            total += got;
            filled += got;
            atEnd = got == 0;
        }
        if (!atEnd) {
            // Whatever else came with the first pair joins this piece.
            if (filled % 2 != 0) swapper.setCarry(buffer[--filled]);
        }
        Utf16Swapper::swapPairs(buffer, std::size_t(filled - filled % 2));
        *transferred = filled;
        return 0;
    };
    {
        WaitCursor wait;
        m_engine->streamIn(format, stream);
    }
    if (cancelled) {
        m_fileName = fileNameBefore;
        m_loadedFormat = loadedFormatBefore;
        m_textLimit = textLimitBefore;
        m_engine->exLimitText(engineLimitBefore);
        m_engine->setCharFormat(SCF_DEFAULT, defaultBefore);
        m_engine->exSetSel(selectionBefore);
        passDocumentName();
        m_lastLoadCancelled = true;
        return 0;
    }
    if (stream.error != 0) {
        reportFileError(int(stream.error), path);
    } else if (IRichTextEdit* e = edit()) {
        if (ITabStops* tabs = e->GetTabStops()) tabs->Read();
    }
    m_lastLoadRead = stream.error == 0;
    m_textEncoding = encoding;
    forgetDiskFile();
    if (m_lastLoadRead) {
        m_diskPath = path;
        m_diskStamp = file.stamp();
    }
    return int(std::min<std::int64_t>(total, INT_MAX));
}

// ---- out ----------------------------------------------------------------------------------------

int RichTextDocument::SaveToString(std::uint32_t format, std::string& result) {
    result.clear();
    if (!hasWindow()) return 0;
    format = formatForProgram(format);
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
    format = formatForProgram(format);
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
    m_lastSaveWrote = false;
    if (!hasWindow()) return 0;
    // Callers judge the save by error 97; an earlier failure must not speak for this one.
    if (platform::errorCode() == platform::kFileSystemError) platform::clearError();
    std::string path = name ? name : "";
    bool showDialog = path.empty();
    if (showDialog) path = m_fileName;
    format = preferredFormat(format);
    // Without the dialog the format comes from the document: rich text saved as plain is asked
    // about first. Refused, it stays RTF, and a file that was another format gets its name
    // confirmed in the dialog.
    if (!showDialog && !plainTextAgreed(format)) {
        format = (format & ~3u) | SF_RTF;
        if (m_loadedFormat != 0 && m_loadedFormat != SF_RTF) showDialog = true;
    }

    // What runs while a dialog or question is up (the variable written when the focus leaves the
    // text) may set error 97; a save that ends without a failure of its own reports none.
    const auto nothingToReport = [] {
        if (platform::errorCode() == platform::kFileSystemError) platform::clearError();
    };
    ReplacingFileWriter file;
    bool dialogShown = false;
    while (true) {
        if (showDialog) {
            const std::uint32_t chosen = runFileDialog(kSaveDialog, path, format);
            if (chosen == 0) {
                nothingToReport();
                return 0;
            }
            format = chosen;
            // The user's choice stands, or goes back to the user: never changed silently.
            if (!plainTextAgreed(format)) {
                format = (format & ~3u) | SF_RTF;
                continue;
            }
            dialogShown = true;
        }
        if (!overwriteAgreed(path)) {
            nothingToReport();
            return 0;
        }
        const int error = file.open(path);
        if (error == 0) break;
        if (dialogShown) {
            reportFileError(error, path);
            return 0;
        }
        showDialog = true;
    }

    const TextEncoding encoding = (format & 3) == SF_TEXT ? m_textEncoding : TextEncoding::Plain;
    std::uint32_t streamFormat = format;
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) streamFormat |= SF_UNICODE;
    const std::string_view mark = byteOrderMark(encoding);
    std::int64_t total = 0;
    Utf16Swapper swapper;
    EditStream stream;
    stream.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        int error = 0;
        if (encoding == TextEncoding::Utf16BE) {
            const std::string swapped =
                swapper.swap(std::string_view(buffer, std::size_t(std::max(size, 0))));
            error = file.write(swapped.data(), int(swapped.size()));
        } else {
            error = file.write(buffer, size);
        }
        *transferred = error == 0 ? size : 0;
        if (error == 0) total += size;
        // A save is not stopped half-way (the old file stays until it is done): only shown.
        platform::reportProgress(total, 0);
        return std::uint32_t(error);
    };
    int error = 0;
    {
        WaitCursor wait;
        error = file.write(mark.data(), int(mark.size()));
        if (error == 0) {
            total += std::int64_t(mark.size());
            m_engine->streamOut(streamFormat, stream);
            error = int(stream.error);
        }
        if (error == 0) error = file.commit();
    }
    if (error != 0) {
        // The old file is untouched; the temporary one goes with the writer.
        reportFileError(error, path);
        return 0;
    }
    nothingToReport();
    m_lastSaveWrote = true;
    if (Kind() == DocumentKind::Variable) m_fileName = path;
    // The file is the document's own now: in this format, and as this program left it.
    m_loadedFormat = format & 3;
    m_diskPath = path;
    m_diskStamp = file.stamp();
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
