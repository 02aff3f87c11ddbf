// rtfpipe: streams a document into the engine's document and out again, for whole-process comparisons.
//
//   rtfpipe [--to rtf|text] INPUT OUTPUT
//
// The input format comes from its first bytes ("{\rtf" is RTF, anything else text). Exit codes:
// 0 done, 1 bad arguments, 2 a stream error (one line on stderr).
//
// It goes through the engine window's own stream code on a bare document: nothing is shown, so it
// links Qt Gui only (no widgets) and runs on the minimal platform, which loads no font configuration
// or display libraries at start.
#include "richedit/document_stream.h"
#include "richedit/engine_document.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fputs("usage: rtfpipe [--to rtf|text] INPUT OUTPUT\n", stderr);
    return 1;
}

// Nothing is shown here, so nothing is laid out. The engine window lays out only what it shows; a
// whole-document layout at the end of the load would cost more than the load, and with thousands
// of fonts far more (Qt's font cache sweeps all its entries for each new one).
class NoLayout : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

} // namespace

int main(int argc, char** argv) {
    std::uint32_t outFormat = richedit::SF_RTF;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--to") == 0) {
        if (arg + 1 >= argc) return usage();
        const std::string to = argv[arg + 1];
        if (to == "rtf")
            outFormat = richedit::SF_RTF;
        else if (to == "text")
            outFormat = richedit::SF_TEXT;
        else
            return usage();
        arg += 2;
    }
    if (argc - arg != 2) return usage();
    const char* inputName = argv[arg];
    const char* outputName = argv[arg + 1];

    std::FILE* in = std::fopen(inputName, "rb");
    if (!in) {
        std::fprintf(stderr, "rtfpipe: cannot open %s: %s\n", inputName, std::strerror(errno));
        return 2;
    }
    char head[5] = {};
    const std::size_t headLength = std::fread(head, 1, sizeof head, in);
    const bool isRtf = headLength == 5 && std::memcmp(head, "{\\rtf", 5) == 0;
    std::rewind(in);

    // Fonts are looked up only when the document's layout needs them, from the platform's own
    // database: the minimal platform's needs no font configuration.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "minimal");
    // No event loop ever runs here, so the plain dispatcher does: setting up GLib's costs more.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    QGuiApplication app(argc, argv);

    // What a new engine window holds: its default format, and no undo for a load.
    const rtf::CharFormat defaultFormat;
    richedit::EngineDocument document;
    document.setUndoRedoEnabled(false);
    document.setDocumentLayout(new NoLayout(&document));
    richedit::prepareEngineDocument(document, defaultFormat);

    richedit::EditStream input;
    input.callback = [in](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        const std::size_t n = std::fread(buffer, 1, std::size_t(size), in);
        *transferred = std::int32_t(n);
        return std::ferror(in) ? std::uint32_t(errno ? errno : EIO) : 0;
    };
    QTextCursor cursor(&document);
    richedit::streamIntoDocument(cursor, richedit::DocumentSink::Mode::Load,
                                 isRtf ? richedit::SF_RTF : richedit::SF_TEXT, defaultFormat,
                                 rtf::ParaFormat{}, richedit::DocumentSink::Options{}, input);
    std::fclose(in);
    if (input.error) {
        std::fprintf(stderr, "rtfpipe: reading %s failed: %s\n", inputName, std::strerror(int(input.error)));
        return 2;
    }

    std::FILE* out = std::fopen(outputName, "wb");
    if (!out) {
        std::fprintf(stderr, "rtfpipe: cannot create %s: %s\n", outputName, std::strerror(errno));
        return 2;
    }
    richedit::EditStream output;
    output.callback = [out](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        const std::size_t n = std::fwrite(buffer, 1, std::size_t(size), out);
        *transferred = std::int32_t(n);
        return n == std::size_t(size) ? 0 : std::uint32_t(errno ? errno : EIO);
    };
    richedit::streamOutOfDocument(document, 0, document.characterCount() - 1, outFormat, output);
    const bool closed = std::fclose(out) == 0;
    if (output.error || !closed) {
        std::fprintf(stderr, "rtfpipe: writing %s failed: %s\n", outputName,
                     std::strerror(output.error ? int(output.error) : errno));
        return 2;
    }
    // Everything is written and closed. The document's memory goes back with the process: taking
    // millions of paragraphs apart one by one would cost as much as reading them did.
    std::fflush(nullptr);
    std::_Exit(0);
}
