// The document object of a rich-text control: it moves the text between the engine and a file or the
// control's bound variable, buffers and runtime strings, and decides stream formats, text limits and
// the modified flag around loads and saves. Two kinds, switched with IRichTextControl::SetFileMode.
#pragma once

#include "richtext/host_types.h"

#include "platform/bound_variable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace richedit {
class IRichEditEngine;
}

namespace richtext {

class IRichTextControl;

// The text lives in the bound variable (Variable) or in a file whose name the variable holds (File).
enum class DocumentKind : std::uint8_t { Variable = 0, File = 1 };

// Stream formats: kTextFormat, kRtfFormat, or kChosenFormat to let the document choose; other bits
// pass through to the engine. File and stream errors set the runtime's error 97.
class IRichTextDocument {
public:
    // Load and save in the document's own place (file or variable).
    virtual int Load() = 0;
    virtual int Save() = 0;
    virtual void SaveIfModified() = 0;
    virtual bool CommitOnFocusLoss() = 0;

    // Other sources and destinations; results are byte counts.
    virtual int LoadFromString(const std::string& text) = 0;
    virtual int SaveToString(std::uint32_t format, std::string& result) = 0;
    virtual int SaveToFile(const char* name, std::uint32_t format) = 0;
    virtual int SaveToBuffer(int size, char* buffer, std::uint32_t format) = 0;

    // Limits, formats and state.
    virtual void SetTextLimit(std::int32_t limit) = 0;
    virtual void GrowTextLimit(std::int32_t by) = 0;
    virtual void SetSaveFormat(std::uint32_t format) = 0;
    virtual std::uint32_t GetSaveFormat() = 0;
    virtual bool IsRichText() = 0;
    virtual bool IsModified() = 0;
    virtual const char* FileName() = 0;

    // Not slots; what the control itself asks of its document.
    virtual DocumentKind Kind() const = 0;
    // A non-null name is stored (and assigned to the bound variable); null re-reads it from there.
    virtual void SetFileName(const char* name) = 0;
    // Loads a file (an empty name opens the dialog when allowed); returns the bytes read.
    virtual int LoadFromFile(const char* name, bool dialogAllowed) = 0;
    // Streams in nothing: an empty document with the engine's default text limit.
    virtual int LoadEmpty() = 0;

    virtual ~IRichTextDocument() = default;
};

// A document of the given kind for the control's bound variable (unbound when the variable is not).
// Never null.
std::unique_ptr<IRichTextDocument> makeRichTextDocument(DocumentKind kind, IRichTextControl& control,
                                                        const platform::BoundVariable& variable,
                                                        richedit::IRichEditEngine* engine);

} // namespace richtext
