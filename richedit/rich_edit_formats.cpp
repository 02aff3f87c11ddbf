// The engine window's character and paragraph formats, and automatic URL detection.
#include "richedit/rich_edit_window.h"

#include "richedit/document_bridge.h"
#include "richedit/rich_edit_internal.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace richedit {
namespace {

// A piece of one fragment inside a range: [from, to) with the fragment's format.
struct Piece {
    int from;
    int to;
    int formatIndex;
    QTextCharFormat format;
};

// Calls f(piece) for every fragment piece inside [from, to), in order; f returns false to stop.
template <typename F> void forEachPiece(const QTextDocument* doc, int from, int to, F f) {
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int a = std::max(from, frag.position());
            const int e = std::min(to, frag.position() + frag.length());
            if (a >= e) continue;
            if (!f(Piece{a, e, frag.charFormatIndex(), frag.charFormat()})) return;
        }
    }
}

// The attributes a record of that size can carry; 0 for a size the engine does not know.
std::uint32_t charMaskForSize(std::uint32_t cbSize) {
    if (cbSize == kCharFormat2Size) return CFM_ALL2;
    if (cbSize == kCharFormatSize) return CFM_ALL;
    return 0;
}

std::uint32_t paraMaskForSize(std::uint32_t cbSize) {
    if (cbSize == kParaFormat2Size) return PFM_ALL2;
    if (cbSize == kParaFormatSize) return PFM_ALL;
    return 0;
}

} // namespace

// The caret's current Qt character format, converted to an rtf format.
rtf::CharFormat RichEditWindow::insertionFormat() const {
    return fromQtCharFormat(textCursor().charFormat());
}

// A record of unknown size gets 0 back and is left untouched; otherwise the attributes found
// uniform are cut down to what this record size can carry, and that mask is both stored in dwMask
// and returned.
std::uint32_t RichEditWindow::getCharFormat(std::uint32_t scope, CharFormat2& format) const {
    const std::uint32_t sizeMask = charMaskForSize(format.cbSize);
    if (sizeMask == 0) return 0;
    const std::uint32_t mask = readCharFormat(scope, format) & sizeMask;
    format.dwMask = mask;
    return mask;
}

std::uint32_t RichEditWindow::readCharFormat(std::uint32_t scope, CharFormat2& format) const {
    // The default format is read from the stored default alone, whatever the selection.
    if (scope == SCF_DEFAULT) {
        toCharFormat2(m_defaultFormat, format);
        return format.dwMask;
    }
    const QTextCursor c = textCursor();
    const Selection sel = selection();
    TextPos from = sel.first();
    TextPos to = sel.last();
    if (scope & SCF_ALL) {
        from = 0;
        to = textLength();
    }
    // With no range, the caret's format is reported, and it counts as a link when the character
    // just before the caret lies in a detected address.
    if (from == to) {
        toCharFormat2(fromQtCharFormat(c.charFormat()), format);
        if (m_urlHighlighter && from > 0 && UrlHighlighter::isUrlAt(document(), from - 1))
            format.dwEffects |= CFE_LINK;
        return format.dwMask;
    }
    // Every attribute starts out uniform; each later piece clears the bits where it differs from
    // the first piece, whose values become the answer.
    std::uint32_t mask = CFM_ALL2;
    bool first = true;
    int lastIndex = -1;
    CharFormat2 base;
    CharFormat2 current;
    const UrlHighlighter* urls = m_urlHighlighter;
    forEachPiece(document(), from, to, [&](const Piece& p) {
        // Conversion is reused while the format index stays the same, but not under URL detection,
        // because the link effect depends on position rather than on the stored format.
        if (p.formatIndex != lastIndex || urls) {
            toCharFormat2(fromQtCharFormat(p.format), current);
            // Only the piece's first position is tested, so a piece that merely ends inside an
            // address reads as plain.
            if (urls && UrlHighlighter::isUrlAt(document(), p.from)) current.dwEffects |= CFE_LINK;
            lastIndex = p.formatIndex;
        }
        if (first) {
            base = current;
            first = false;
        } else {
            mask = uniformCharMask(base, current, mask);
        }
        return true;
    });
    // The caller's cbSize survives the copy of base; the returned mask is still the full one, and
    // getCharFormat cuts it to the record's size.
    const std::uint32_t cbSize = format.cbSize;
    format = base;
    format.cbSize = cbSize;
    format.dwMask = mask;
    return mask;
}

bool RichEditWindow::setCharFormat(std::uint32_t scope, const CharFormat2& incoming) {
    const std::uint32_t sizeMask = charMaskForSize(incoming.cbSize);
    // An unknown record size fails; a known one with nothing left to set succeeds without making
    // an edit.
    if (sizeMask == 0) return false;
    CharFormat2 format = incoming;
    format.dwMask &= sizeMask;
    if (format.dwMask == 0) return true;
    if (scope == SCF_DEFAULT) {
        // The default scope changes the stored default and the document's default font; existing
        // text keeps its formats unless the document is empty.
        applyCharFormat2(format, m_defaultFormat);
        const QTextCharFormat q = toQtCharFormat(m_defaultFormat);
        document()->setDefaultFont(q.font());
        if (textLength() == 0) {
            // An empty document takes the default as its insertion format: setting it up, not an
            // edit to undo or one that modifies the text.
            EditScope edit(*this, Edit::Setup);
            QTextCursor c(document());
            c.select(QTextCursor::Document);
            c.setBlockCharFormat(q);
            QTextCursor caret = textCursor();
            caret.setCharFormat(q);
            setTextCursor(caret);
        }
        return true;
    }
    QTextCursor c = textCursor();
    const Selection sel = selection();
    TextPos from = sel.first();
    TextPos to = sel.last();
    if (scope & SCF_ALL) {
        from = 0;
        to = textLength();
    } else if ((scope & SCF_WORD) && from == to) {
        QTextCursor word = c;
        word.select(QTextCursor::WordUnderCursor);
        from = word.selectionStart();
        to = word.selectionEnd();
    }
    // An empty range changes the caret's insertion format, not the text, so no edit scope is
    // opened.
    if (from == to) {
        rtf::CharFormat f = fromQtCharFormat(c.charFormat());
        applyCharFormat2(format, f);
        setCurrentCharFormat(toQtCharFormat(f));
        return true;
    }

    // Pieces are gathered before any change, since setting formats splits and merges the very
    // fragments the walk goes through.
    std::vector<Piece> pieces;
    forEachPiece(document(), from, to, [&](const Piece& p) {
        pieces.push_back(p);
        return true;
    });
    EditScope edit(*this, Edit::Format);
    QTextCursor piece(document());
    int lastIndex = -1;
    QTextCharFormat converted;
    for (const Piece& p : pieces) {
        // Neighbouring pieces with the same format index share one conversion, the mask's changes
        // being applied over each piece's own attributes.
        if (p.formatIndex != lastIndex) {
            rtf::CharFormat f = fromQtCharFormat(p.format);
            applyCharFormat2(format, f);
            converted = toQtCharFormat(f);
            // A fragment holding an embedded object keeps that object in its new format.
            if (EmbeddedObjectPtr object = embeddedObjectOf(p.format))
                converted = makeObjectFormat(converted, object);
            lastIndex = p.formatIndex;
        }
        // Anchor at the piece's start and extend to its end, so exactly [from, to) is reformatted.
        piece.setPosition(p.from);
        piece.setPosition(p.to, QTextCursor::KeepAnchor);
        piece.setCharFormat(converted);
    }
    return true;
}

std::uint32_t RichEditWindow::getParaFormat(ParaFormat2& format) const {
    const std::uint32_t sizeMask = paraMaskForSize(format.cbSize);
    if (sizeMask == 0) return 0;
    const Selection sel = selection();
    const QTextDocument* doc = document();
    // The paragraph holding the selection's end; the walk below stops after it, inclusive.
    const QTextBlock last = doc->findBlock(sel.last());
    std::uint32_t mask = PFM_ALL2;
    ParaFormat2 base;
    ParaFormat2 current;
    bool first = true;
    for (QTextBlock b = doc->findBlock(sel.first()); b.isValid(); b = b.next()) {
        toParaFormat2(fromQtBlockFormat(b), current);
        if (first) {
            base = current;
            first = false;
        } else {
            mask = uniformParaMask(base, current, mask);
        }
        if (b == last) break;
    }
    const std::uint32_t cbSize = format.cbSize;
    format = base;
    format.cbSize = cbSize;
    // Unlike getCharFormat, the size cut is applied here after the walk.
    format.dwMask = mask & sizeMask;
    return format.dwMask;
}

bool RichEditWindow::setParaFormat(const ParaFormat2& incoming) {
    const std::uint32_t sizeMask = paraMaskForSize(incoming.cbSize);
    if (sizeMask == 0) return false;
    ParaFormat2 format = incoming;
    format.dwMask &= sizeMask;
    const std::uint32_t m = format.dwMask;
    // An out-of-range alignment, numbering or tab count rejects the whole call before any
    // paragraph changes.
    if ((m & PFM_ALIGNMENT) && (format.wAlignment < PFA_LEFT || format.wAlignment > PFA_JUSTIFY))
        return false;
    if ((m & PFM_NUMBERING) && format.wNumbering > PFN_UCROMAN) return false;
    if ((m & PFM_TABSTOPS) && (format.cTabCount < 0 || format.cTabCount > MAX_TAB_STOPS)) return false;
    // The empty-mask check comes after validation, so a valid record that sets nothing succeeds
    // without an edit.
    if (m == 0) return true;

    const Selection sel = selection();
    QTextDocument* doc = document();
    const QTextBlock last = doc->findBlock(sel.last());
    // If several paragraphs change direction, the notification reports the last one's new
    // direction.
    bool directionChanged = false;
    bool rightToLeft = false;

    EditScope edit(*this, Edit::Format);
    QTextCursor paragraph(doc);
    for (QTextBlock b = doc->findBlock(sel.first()); b.isValid(); b = b.next()) {
        const bool isLast = b == last;
        rtf::ParaFormat p = fromQtBlockFormat(b);
        const bool wasRtl = p.rightToLeft;
        applyParaFormat2(format, p);
        if (p.rightToLeft != wasRtl) {
            directionChanged = true;
            rightToLeft = p.rightToLeft;
        }
        // Place the cursor at the paragraph's start so applyParaFormat reaches that paragraph
        // only.
        paragraph.setPosition(b.position());
        applyParaFormat(paragraph, p);
        if (isLast) break;
    }
    // One notification after the whole walk, only when some paragraph's direction actually
    // changed.
    if (directionChanged) notify(rightToLeft ? EN_ALIGNRTL : EN_ALIGNLTR);
    return true;
}

// ---- automatic URL detection ----------------------------------------------------------------

namespace {

const QRegularExpression& urlPattern() {
    static const QRegularExpression re(
        QStringLiteral("(?:\\b(?:https?|ftp|file|news|nntp|telnet|gopher|wais|prospero)://|"
                       "\\bmailto:|\\bwww\\.)[^\\s<>\"]+"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Where text that may hold an address starts: a colon (every scheme ends with one) or "www.".
qsizetype nextUrlHint(QStringView text, qsizetype from) {
    const char16_t* data = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = data[i];
        if (c == u':') return i;
        if ((c | 0x20) == u'w' && i + 3 < text.size() && (data[i + 1] | 0x20) == u'w' &&
            (data[i + 2] | 0x20) == u'w' && data[i + 3] == u'.')
            return i;
    }
    return -1;
}

bool mayHoldUrl(const QString& text) {
    return nextUrlHint(text, 0) >= 0;
}

// Matches with trailing sentence punctuation left out, as "see http://x.org." means.
template <typename F> void forEachUrl(const QString& text, F f) {
    if (!mayHoldUrl(text)) return;
    auto it = urlPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int start = int(m.capturedStart());
        int length = int(m.capturedLength());
        while (length > 0 && QStringLiteral(".,;:!?)]}'").contains(text.at(start + length - 1)))
            --length;
        if (length > 0) f(start, length);
    }
}

} // namespace

UrlHighlighter::UrlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

// The blue underline is a highlighter overlay, not a change to the document's own formats.
void UrlHighlighter::highlightBlock(const QString& text) {
    forEachUrl(text, [&](int start, int length) {
        QTextCharFormat link;
        link.setFontUnderline(true);
        link.setForeground(QColor(0, 0, 255));
        setFormat(start, length, link);
    });
}

// Qt's highlighter follows the document through this private slot of its own.
bool UrlHighlighter::quiet() {
    // True only when the connection existed and was removed; QuietUrlHighlighter wakes the
    // highlighter only in that case.
    return document() && disconnect(document(), SIGNAL(contentsChange(int, int, int)), this,
                                    SLOT(_q_reformatBlocks(int, int, int)));
}

void UrlHighlighter::wake() {
    if (document())
        connect(document(), SIGNAL(contentsChange(int, int, int)), this,
                SLOT(_q_reformatBlocks(int, int, int)));
}

void UrlHighlighter::highlightCandidates() {
    QTextDocument* doc = document();
    if (!doc) return;
    // Positions in the raw text are document positions. Paragraphs that follow each other are
    // highlighted in one pass, as Qt's own slot does after a change (a pass per paragraph costs a
    // cursor and an edit block each).
    const QString text = doc->toRawText();
    // The slot is called with the range as added text (0 removed, to - 1 - from added); if it
    // cannot be invoked, each paragraph in the range is rehighlighted on its own.
    const auto highlight = [&](int from, int to) {
        // The range ends on the last paragraph's mark, so that the next paragraph is not taken in.
        if (!QMetaObject::invokeMethod(this, "_q_reformatBlocks", Qt::DirectConnection, Q_ARG(int, from),
                                       Q_ARG(int, 0), Q_ARG(int, to - 1 - from)))
            for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next())
                rehighlightBlock(b);
    };
    int runStart = -1;
    int runEnd = -1;
    // Each hint maps to its paragraph, and the next search starts after that paragraph, so a
    // paragraph with many hints is visited once. For example, hints in paragraphs [0,10) and
    // [10,25) form one run [0,25), while a hint in [40,50) starts another.
    for (qsizetype at = nextUrlHint(text, 0); at >= 0;) {
        const QTextBlock block = doc->findBlock(int(at));
        // A hint beyond the last paragraph ends the walk.
        if (!block.isValid()) break;
        if (block.position() != runEnd) {
            // The paragraph does not follow the current run, so that run is highlighted and a new
            // one begins.
            if (runStart >= 0) highlight(runStart, runEnd);
            runStart = block.position();
        }
        runEnd = block.position() + block.length();
        at = nextUrlHint(text, runEnd);
    }
    if (runStart >= 0) highlight(runStart, runEnd);
}

bool UrlHighlighter::isUrlAt(const QTextDocument* document, int position) {
    int start = 0;
    int end = 0;
    return urlSpanAt(document, position, start, end);
}

bool UrlHighlighter::urlSpanAt(const QTextDocument* document, int position, int& start, int& end) {
    const QTextBlock b = document->findBlock(position);
    if (!b.isValid()) return false;
    const int offset = position - b.position();
    bool inside = false;
    forEachUrl(b.text(), [&](int urlStart, int length) {
        // The offset is relative to the paragraph and the span is half-open; the first address
        // that covers it wins.
        if (inside || offset < urlStart || offset >= urlStart + length) return;
        inside = true;
        start = b.position() + urlStart;
        end = start + length;
    });
    return inside;
}

// Turning detection on attaches a highlighter to the document, and turning it off deletes it,
// which drops its overlay; asking for the state already in force does nothing, and the call always
// reports success.
bool RichEditWindow::autoUrlDetect(bool on) {
    if (on && !m_urlHighlighter) {
        m_urlHighlighter = new UrlHighlighter(document());
    } else if (!on && m_urlHighlighter) {
        delete m_urlHighlighter;
        m_urlHighlighter = nullptr;
    }
    return true;
}

} // namespace richedit
