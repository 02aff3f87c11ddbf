// The two document kinds behind IRichTextDocument: what they share (streaming between the engine
// and files, memory, buffers and strings; stream formats; text limits; the file name) and how they
// differ (the bound variable holds the text itself, or the name of the file that does).
#pragma once

#include "richtext/document_files.h"
#include "richtext/document_kinds.h"
#include "richtext/rich_text_edit.h"

#include "platform/bound_variable.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace richtext {

class RichTextDocument : public IRichTextDocument {
public:
    void SaveIfModified() override;
    int LoadFromString(const std::string& text) override;
    int SaveToString(std::uint32_t format, std::string& result) override;
    int SaveToFile(const char* name, std::uint32_t format) override;
    int SaveToBuffer(int size, char* buffer, std::uint32_t format) override;
    void SetTextLimit(std::int32_t limit) override;
    void GrowTextLimit(std::int32_t by) override;
    void SetSaveFormat(std::uint32_t format) override { m_saveFormat = format; }
    std::uint32_t GetSaveFormat() override { return m_saveFormat; }
    bool IsRichText() override;
    bool IsModified() override;
    const char* FileName() override { return m_fileName.c_str(); }
    void SetFileName(const char* name) override;
    int LoadFromFile(const char* name, bool dialogAllowed) override;
    int LoadEmpty() override;

    // Whether the last LoadFromFile read a file (an empty one too): false when it failed, was
    // cancelled or had nothing to load.
    bool lastLoadRead() const { return m_lastLoadRead; }
    // Whether the user stopped the last LoadFromFile (platform/progress.h): the document, its
    // name and its formats are as they were before it.
    bool lastLoadCancelled() const { return m_lastLoadCancelled; }
    // Whether the last SaveToFile wrote its file (an empty text too): false when it failed, was
    // cancelled or was refused.
    bool lastSaveWrote() const { return m_lastSaveWrote; }
    // How the text file last read stores its characters (its byte-order mark); saving as text
    // stores them the same way.
    TextEncoding textEncoding() const { return m_textEncoding; }
    std::uint32_t loadedFormat() const { return m_loadedFormat; }
    std::int32_t textLimit() const { return m_textLimit; }

protected:
    RichTextDocument(IRichTextControl& control, const platform::BoundVariable& binding, EngineHandle engine);

    bool hasWindow() const;
    IRichTextEdit* edit() const;
    // Replaces the text with `length` bytes of `data` (none: an empty document), then leaves the
    // control unmodified with empty undo and tells the sink.
    int streamInMemory(std::int32_t limit, const char* data, std::size_t length);
    // The text in the chosen format into `buffer`, cut at `size` bytes (a stream error when it did
    // not fit). A size of 0 takes nothing.
    int streamToBuffer(std::size_t size, char* buffer, std::uint32_t format);
    // The format a save prefers before anything is asked: the caller's, else the preferred save
    // format, else the format of the document's file, else the control's own.
    std::uint32_t preferredFormat(std::uint32_t format);
    // The format of text handed to the program (strings, buffers, the bound variable): the caller's,
    // else the preferred save format, else the control's own. Nothing is asked: the control keeps
    // its formatting whatever the program reads.
    std::uint32_t formatForProgram(std::uint32_t format);
    // False when rich text would be written as plain text and the sink does not agree (Query 2).
    bool plainTextAgreed(std::uint32_t format);
    // False when the file the document last read or wrote as `path` was changed since by another
    // program and the sink does not agree to overwrite it.
    bool overwriteAgreed(const std::string& path);
    // The document is no longer tied to what it last read or wrote on disk.
    void forgetDiskFile();
    // Tells the engine's embedded objects what the document is called.
    void passDocumentName();

    IRichTextControl& m_control;
    EngineHandle m_engine;
    platform::BoundVariable m_binding;
    std::int32_t m_textLimit = 0;
    std::uint32_t m_loadedFormat = 0;
    std::uint32_t m_saveFormat = 0;
    std::string m_fileName;
    bool m_lastLoadRead = false;
    bool m_lastLoadCancelled = false;
    bool m_lastSaveWrote = false;
    TextEncoding m_textEncoding = TextEncoding::Plain;
    // The file last read or written, and what it was then.
    std::string m_diskPath;
    FileStamp m_diskStamp;
};

// The text lives in the bound variable: fixed-length (18), zero-terminated (19) or length-prefixed
// (20) text. A variable of any other kind is not used and the document works as unbound.
class RichTextVariableDocument final : public RichTextDocument {
public:
    RichTextVariableDocument(IRichTextControl& control, const platform::BoundVariable& binding,
                             EngineHandle engine);

    int Load() override;
    int Save() override;
    bool CommitOnFocusLoss() override;
    void GrowTextLimit(std::int32_t by) override;
    DocumentKind Kind() const override { return DocumentKind::Variable; }
    // The variable holds the text, never a name: a name only becomes the document's.
    void SetFileName(const char* name) override;

    std::int32_t capacity() const { return m_capacity; }

private:
    bool bound() const { return m_data != nullptr; }

    char* m_data = nullptr;
    std::int32_t m_capacity = 0;
};

// The text lives in a file whose name the bound variable holds.
class RichTextFileDocument final : public RichTextDocument {
public:
    RichTextFileDocument(IRichTextControl& control, const platform::BoundVariable& binding,
                         EngineHandle engine);

    int Load() override;
    int Save() override;
    bool CommitOnFocusLoss() override;
    DocumentKind Kind() const override { return DocumentKind::File; }
};

} // namespace richtext
