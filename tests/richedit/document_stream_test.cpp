// Streaming a bare document (what the rtfpipe harness measures) must give the engine window's bytes:
// the harness's figures are only worth something if it runs the engine's own path.
#include "richedit/document_stream.h"
#include "tests/richedit/engine_fixture.h"
#include "tests/support/test_support.h"

#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>

namespace enginetest {
namespace {

// Gathers every buffer that streamOutOfDocument passes to the callback into one string, so the
// bare document's output can be compared byte for byte with the window's own stream-out.
std::string bareStreamOut(const QTextDocument& doc, std::uint32_t format) {
    std::string out;
    EditStream s;
    // The callback takes each buffer whole. It reports all `size` bytes as transferred and returns
    // 0 for no error, so the writer is never asked to resend or stop early.
    s.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        out.append(buffer, std::size_t(size));
        *transferred = size;
        return 0;
    };
    // The end is characterCount() - 1 because QTextDocument counts one closing paragraph separator
    // past the text. For a document holding "ab", characterCount() is 3 and the streamed range is
    // 0..2.
    streamOutOfDocument(doc, 0, doc.characterCount() - 1, format, s);
    return out;
}

// Loads the bytes into a bare document the way rtfpipe does and into a new engine window, and
// compares every output format.
void expectSameAsWindow(std::uint32_t inFormat, const std::string& bytes) {
    // Both sides start from a default-constructed character format, so any difference in output
    // comes from the streaming path and not from the starting attributes.
    const rtf::CharFormat defaultFormat;
    QTextDocument doc;
    // With undo recording off, the load builds no QTextDocument undo stack. This matches a window
    // load, which the engine contract tests show leaves nothing to undo.
    doc.setUndoRedoEnabled(false);
    prepareEngineDocument(doc, defaultFormat);
    QTextCursor cursor(&doc);
    EditStream in = readerOf(bytes, 1000);
    // Load mode with default paragraph format and default options is the bare path that the file's
    // header comment says the harness takes.
    streamIntoDocument(cursor, DocumentSink::Mode::Load, inFormat, defaultFormat, rtf::ParaFormat{},
                       DocumentSink::Options{}, in);

    RichEditWindow window;
    // The window's text limit is set before any bytes arrive, because stream-in truncates at the
    // limit. The bare document is given no limit at all.
    window.exLimitText(-1);
    streamInString(window, inFormat, bytes);
    // Four writers are checked against the same load: RTF, RTF without objects, plain text and
    // UTF-16 plain text. SCOPED_TRACE labels a failure with the numeric format value.
    for (std::uint32_t out : {SF_RTF, SF_RTFNOOBJS, SF_TEXT, SF_TEXT | SF_UNICODE}) {
        SCOPED_TRACE(out);
        EXPECT_EQ(bareStreamOut(doc, out), streamOutString(window, out));
    }
}

TEST(DocumentStream, BareDocumentGivesTheWindowsBytes) {
    const struct {
        const char* name;
        std::uint32_t format;
        // A std::string lets the UTF-16 row carry zero bytes. Its constructor is given length 8 so
        // the zeros are kept, where a plain C string would end at the first one.
        std::string bytes;
    } rows[] = {
        {"formats, list, tabs", SF_RTF,
         R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;})"
         R"(\deftab360\pard\qc\b Title\b0\par\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec{\pntxta.}}\fi-360\li720 )"
         R"(one\par{\pntext 2.\tab}two\par\pard\tx1440\f1\cf1 a\tab b\line c\par})"},
        {"link and picture", SF_RTF,
         R"({\rtf1\ansi Visit {\field{\*\fldinst HYPERLINK "https://example.com/"}{\*\fldrslt example}} )"
         R"(now {\pict\pngblip\picw1\pich1 89504e47}\par})"},
        {"empty paragraphs at the end", SF_RTF, R"({\rtf1\ansi a\par\par})"},
        {"text with every break", SF_TEXT, "one\r\ntwo\rthree\nfour caf\xC3\xA9"},
        {"UTF-16 text", SF_TEXT | SF_UNICODE, std::string("a\0\r\0\n\0b\0", 8)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expectSameAsWindow(row.format, row.bytes);
    }
}

TEST(DocumentStream, BareDocumentGivesTheWindowsBytesForTheCorpus) {
    // Skips rather than fails when no corpus directory is configured, so the test still runs in
    // trees without the corpus.
    if (testsupport::corpusDir().empty()) GTEST_SKIP() << "no corpus";
    int documents = 0;
    for (const std::filesystem::path& file : testsupport::corpusRtfFiles()) {
        SCOPED_TRACE(file.string());
        expectSameAsWindow(SF_RTF, testsupport::readFile(file));
        ++documents;
    }
    // Makes a configured corpus directory that yields no RTF files fail, instead of passing with
    // nothing checked.
    EXPECT_GT(documents, 0);
}

} // namespace
} // namespace enginetest
