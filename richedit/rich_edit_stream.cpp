// The engine window's streaming: RTF and plain text in (whole document or over the selection) and
// out (whole document or the selection), through the caller's buffer callback.
#include "richedit/rich_edit_window.h"

#include "richedit/document_stream.h"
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
