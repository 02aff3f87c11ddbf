// Stand-in document until the real file and variable documents land: it moves no text and answers
// neutrally. Delete this file when rich_text_document.cpp defines makeRichTextDocument.
#include "richtext/document_kinds.h"

namespace richtext {

namespace {

// Loads and saves return 0, queries answer false or empty, and no text is kept. The only state is
// the kind it was made with and the save format, which SetSaveFormat and GetSaveFormat round-trip.
class NeutralDocument final : public IRichTextDocument {
public:
    explicit NeutralDocument(DocumentKind kind) : m_kind(kind) {}
    int Load() override { return 0; }
    int Save() override { return 0; }
    void SaveIfModified() override {}
    bool CommitOnFocusLoss() override { return false; }
    int LoadFromString(const std::string&) override { return 0; }
    // Clears `result`, so a caller that reuses a string never reads its old text back as the
    // document.
    int SaveToString(std::uint32_t, std::string& result) override {
        result.clear();
        return 0;
    }
    int SaveToFile(const char*, std::uint32_t) override { return 0; }
    int SaveToBuffer(int, char*, std::uint32_t) override { return 0; }
    void SetTextLimit(std::int32_t) override {}
    void GrowTextLimit(std::int32_t) override {}
    void SetSaveFormat(std::uint32_t format) override { m_saveFormat = format; }
    std::uint32_t GetSaveFormat() override { return m_saveFormat; }
    bool IsRichText() override { return false; }
    bool IsModified() override { return false; }
    // Returns a string literal that stays valid for the program's whole run, since SetFileName
    // keeps no name.
    const char* FileName() override { return ""; }
    DocumentKind Kind() const override { return m_kind; }
    void SetFileName(const char*) override {}
    int LoadFromFile(const char*, bool) override { return 0; }
    int LoadEmpty() override { return 0; }

private:
    DocumentKind m_kind;
    std::uint32_t m_saveFormat = 0;
};

} // namespace

// Ignores the control, the bound variable and the engine. Only `kind` shapes the result, so Kind
// answers whatever was asked for.
std::unique_ptr<IRichTextDocument> makeRichTextDocument(DocumentKind kind, IRichTextControl&,
                                                        const platform::BoundVariable&,
                                                        richedit::IRichEditEngine*) {
    return std::make_unique<NeutralDocument>(kind);
}

} // namespace richtext
