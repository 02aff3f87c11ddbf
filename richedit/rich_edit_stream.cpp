// The engine window's streaming: RTF and plain text in (whole document or over the selection) and
// out (whole document or the selection), through the caller's buffer callback.
#include "richedit/rich_edit_window.h"

#include "richedit/document_stream.h"
#include "richedit/engine_document.h"
#include "richedit/format_conversion.h"
#include "richedit/rich_edit_internal.h"

#include <QTextBlock>
#include <QTextDocument>

#include <climits>
#include <string_view>

namespace richedit {

bool RichEditWindow::readStream(EditStream& stream, const std::function<void(std::string_view)>& consume) {
    return readEditStream(stream, consume);
}

rtf::ParaFormat RichEditWindow::plainParaFormat() const {
    rtf::ParaFormat para;
    if (m_styles & ES_CENTER)
        para.alignment = rtf::Alignment::Center;
    else if (m_styles & ES_RIGHT)
        para.alignment = rtf::Alignment::Right;
    return para;
}

void RichEditWindow::streamIntoDocument(EditScope& scope, std::uint32_t format, EditStream& stream,
                                        bool overSelection) {
    Q_ASSERT(m_scope && scope.allowed());
    // Text takes the formats of the place it goes to.
    const rtf::CharFormat charFormat = overSelection ? insertionFormat() : m_defaultFormat;
    const rtf::ParaFormat paraFormat =
        overSelection ? fromQtBlockFormat(textCursor().block()) : plainParaFormat();
    QTextCursor cursor = overSelection ? textCursor() : QTextCursor(document());
    DocumentSink::Options options;
    options.limit = scope.room(INT_MAX);
    if (scope.changesText())
        options.entered = [&scope](QString text) { return scope.entered(std::move(text)); };
    const DocumentSink::Mode mode = overSelection ? DocumentSink::Mode::Insert : DocumentSink::Mode::Load;
    const bool truncated =
        richedit::streamIntoDocument(cursor, mode, format, charFormat, paraFormat, options, stream);
    if (truncated) scope.limitReached();
    // A load leaves the caret at the start; an insertion after what it inserted.
    setTextCursor(overSelection ? cursor : QTextCursor(document()));
}

int RichEditWindow::streamIn(std::uint32_t format, EditStream& stream) {
    if ((format & 3) == 0) {
        stream.error = 0;
        return 0;
    }
    if (format & SFF_SELECTION) {
        const int kept = textLength() - selection().length();
        {
            EditScope scope(*this, Edit::StreamInSelection);
            if (scope.allowed()) streamIntoDocument(scope, format, stream, true);
        }
        return textLength() - kept;
    }
    if (stream.cancellable) return loadApart(format, stream);
    {
        // Declared first, it wakes the highlighter after the scope has reported the load.
        QuietUrlHighlighter quiet(m_urlHighlighter);
        EditScope scope(*this, Edit::Load);
        if (scope.allowed()) {
            streamIntoDocument(scope, format, stream, false);
            quiet.highlightCandidates();
        }
    }
    return textLength();
}

int RichEditWindow::loadApart(std::uint32_t format, EditStream& stream) {
    // Built where nothing lays it out or paints it: the window goes on showing (and painting) the
    // old text while the host runs events between the stream's pieces.
    auto* fresh = new EngineDocument(this);
    fresh->setPageSize(QSizeF(0, 0));
    prepareEngineDocument(*fresh, m_defaultFormat);
    fresh->setDefaultTextOption(document()->defaultTextOption());
    fresh->setUndoRedoEnabled(false);
    // Given while the document is empty, the highlighter has nothing to go over at once.
    UrlHighlighter* highlighter = m_urlHighlighter ? new UrlHighlighter(fresh) : nullptr;
    QuietUrlHighlighter quiet(highlighter);
    QTextCursor cursor(fresh);
    DocumentSink::Options options;
    options.limit = textRoom(textLength());
    if (m_styles & ES_UPPERCASE)
        options.entered = [this](QString text) { return enteredText(std::move(text)); };
    const bool truncated = richedit::streamIntoDocument(cursor, DocumentSink::Mode::Load, format,
                                                        m_defaultFormat, plainParaFormat(), options, stream);
    if (stream.error == kStreamCancelled) {
        quiet.forget();
        delete fresh; // the highlighter with it
        return textLength();
    }
    QTextDocument* old = document();
    {
        EditScope scope(*this, Edit::Load);
        adoptDocument(fresh);
        m_urlHighlighter = highlighter;
        m_contentChanged = true;
        if (truncated) scope.limitReached();
        quiet.highlightCandidates();
        setTextCursor(QTextCursor(fresh));
    }
    // The old highlighter goes with its document.
    delete old;
    return textLength();
}

void RichEditWindow::adoptDocument(QTextDocument* fresh) {
    QTextDocument* old = document();
    disconnect(old, nullptr, this, nullptr);
    disconnect(old->documentLayout(), nullptr, this, nullptr);
    m_formatCache.reset();
    setDocument(fresh);
    connect(fresh, &QTextDocument::contentsChange, this, &RichEditWindow::onContentsChange);
    connect(fresh, &QTextDocument::contentsChanged, this, &RichEditWindow::onContentsChanged);
    connect(fresh, &QTextDocument::undoCommandAdded, this, &RichEditWindow::onUndoCommandAdded);
    watchPageSize();
    m_hiddenLayout = HiddenLayoutKey{};
    if (isVisible())
        keepPagesFinite();
    else
        fresh->setPageSize(QSizeF(0, 0)); // laid out once the window has its size, as at the start
}

int RichEditWindow::streamOut(std::uint32_t format, EditStream& stream) {
    TextPos from = 0;
    TextPos to = textLength();
    if (format & SFF_SELECTION) {
        from = selection().first();
        to = selection().last();
    }
    return streamOutOfDocument(*document(), from, to, format, stream);
}

} // namespace richedit
