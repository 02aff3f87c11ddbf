// Find and replace-all of the engine window. A search reads the text a piece at a time from its
// start towards its limit and stops at the first match, so Find Next costs what lies between the
// caret and the match, not the whole document; replace-all reads its span once and makes all its
// replacements in one edit.
#include "richedit/rich_edit_window.h"

#include "richedit/table_text.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace richedit {

namespace {

constexpr char16_t kCellStart = 0xFDD0; // QTextBeginningOfFrame
constexpr char16_t kFrameEnd = 0xFDD1;  // QTextEndOfFrame

// Characters read per piece: large enough that the per-piece work is noise, small enough that a
// match near the caret is found without reading far past it.
constexpr int kPiece = 32 * 1024;

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark();
}

// The text as find sees it, position for position: a cell mark followed by another cell of its row
// reads as a tab, every other mark as U+2029.
class SearchedText {
public:
    explicit SearchedText(const QTextDocument& doc)
        : m_doc(doc), m_breaks(doc), m_length(doc.characterCount() - 1) {}

    int length() const { return m_length; }

    // Appends the text of [from, to) to `out`, a block at a time. A block's position is counted on
    // from the one before: asking Qt for it searches its tree each time.
    void read(int from, int to, QString& out) {
        if (from >= to) return;
        QTextBlock b = m_doc.findBlock(from);
        for (int start = b.isValid() ? b.position() : to; b.isValid() && start < to; b = b.next()) {
            const int mark = start + b.length() - 1;
            const int first = std::max(from, start);
            const int last = std::min(to, mark);
            if (first < last) out += QStringView(b.text()).mid(first - start, last - first);
            if (mark >= from && mark < to) out += markOf(b, mark);
            start = mark + 1;
        }
    }

    // The character at `pos`, or a null character outside the text.
    QChar at(int pos) {
        if (pos < 0 || pos >= m_length) return QChar();
        const QChar c = m_doc.characterAt(pos);
        const QTextBlock b = m_doc.findBlock(pos);
        return pos == b.position() + b.length() - 1 ? markOf(b, pos) : c;
    }

private:
    QChar markOf(const QTextBlock& b, int mark) {
        // Without tables every mark is a paragraph's.
        if (!m_breaks.any()) return QChar(QChar::ParagraphSeparator);
        const char16_t c = m_doc.characterAt(mark).unicode();
        if (c != kCellStart && c != kFrameEnd) return QChar(c);
        return m_breaks.endsCell(b) ? QChar(u'\t') : QChar(QChar::ParagraphSeparator);
    }

    const QTextDocument& m_doc;
    TableBreaks m_breaks;
    const int m_length;
};

// The matches of a needle in [from, to), one after another in the search's direction: down, each
// starts at or past the end of the one before; up, each ends at or before the start of the one
// before. Only the text the scan has reached is read.
class MatchScanner {
public:
    MatchScanner(const QTextDocument& doc, QString needle, std::uint32_t flags, int from, int to)
        : m_text(doc), m_needle(std::move(needle)), m_down(flags & FR_DOWN),
          m_wholeWord(flags & FR_WHOLEWORD),
          m_cs((flags & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive), m_from(from), m_to(to) {
        m_bufStart = m_down ? from : to;
        m_cursor = m_bufStart;
    }

    TextPos next() { return m_down ? nextDown() : nextUp(); }

private:
    int n() const { return int(m_needle.size()); }
    int bufEnd() const { return m_bufStart + int(m_buf.size()); }

    QChar charAt(int pos) {
        if (pos >= m_bufStart && pos < bufEnd()) return m_buf.at(pos - m_bufStart);
        return m_text.at(pos);
    }

    bool wholeWordAt(int at) {
        if (!m_wholeWord) return true;
        const QChar before = charAt(at - 1);
        const QChar after = charAt(at + n());
        const bool leftOk = before.isNull() || !isWordChar(before) || !isWordChar(m_needle.front());
        const bool rightOk = after.isNull() || !isWordChar(after) || !isWordChar(m_needle.back());
        return leftOk && rightOk;
    }

    TextPos nextDown() {
        while (true) {
            if (m_cursor - m_bufStart <= m_buf.size()) {
                const qsizetype i = m_buf.indexOf(m_needle, m_cursor - m_bufStart, m_cs);
                if (i >= 0) {
                    const int at = m_bufStart + int(i);
                    if (wholeWordAt(at)) {
                        m_cursor = at + n();
                        return at;
                    }
                    m_cursor = at + 1;
                    continue;
                }
            }
            if (bufEnd() >= m_to) return kNoPos;
            // Only the last n-1 characters (and none before the cursor) can still start a match.
            const int keep = std::max(m_cursor, bufEnd() - (n() - 1));
            m_buf.remove(0, std::min<qsizetype>(keep - m_bufStart, m_buf.size()));
            m_bufStart = keep;
            m_cursor = keep; // an index before the buffer would count from its end
            const int end = bufEnd();
            m_text.read(end, std::min(m_to, end + std::max(kPiece, 4 * n())), m_buf);
        }
    }

    TextPos nextUp() {
        while (true) {
            const int lastStart = m_cursor - n() - m_bufStart;
            if (lastStart >= 0) {
                const qsizetype i = m_buf.lastIndexOf(m_needle, lastStart, m_cs);
                if (i >= 0) {
                    const int at = m_bufStart + int(i);
                    if (wholeWordAt(at)) {
                        m_cursor = at;
                        return at;
                    }
                    m_cursor = at + n() - 1;
                    continue;
                }
            }
            if (m_bufStart <= m_from) return kNoPos;
            // Only the first n-1 characters (and none past the cursor) can still end a match.
            m_buf.truncate(std::min(std::max(0, m_cursor - m_bufStart), n() - 1));
            m_cursor = std::min(m_cursor, bufEnd()); // no match ends past what is kept
            const int start = std::max(m_from, m_bufStart - std::max(kPiece, 4 * n()));
            QString piece;
            m_text.read(start, m_bufStart, piece);
            m_buf.prepend(piece);
            m_bufStart = start;
        }
    }

    SearchedText m_text;
    const QString m_needle;
    const bool m_down;
    const bool m_wholeWord;
    const Qt::CaseSensitivity m_cs;
    const int m_from, m_to; // the searched span: every match lies wholly inside
    QString m_buf;          // the text of [m_bufStart, m_bufStart + size) read so far
    int m_bufStart = 0;
    int m_cursor = 0; // down: where the next match may start at the earliest; up: where it must end by
};

QString needleOf(const std::string& text) {
    QString needle = QString::fromUtf8(text.data(), qsizetype(text.size()));
    needle.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
    needle.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    needle.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    return needle;
}

} // namespace

static_assert(kNoPos == -1, "findTextEx answers the message's -1 for nothing found");

int RichEditWindow::findTextEx(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                               CharRange* found) const {
    if (found) *found = CharRange{kNoPos, kNoPos};
    if (text.empty()) return kNoPos;
    const QString needle = needleOf(text);
    const bool down = flags & FR_DOWN;
    // cpMax -1 is as far as the search can go: the end of the text down, its start up.
    const TextPos start = clampCp(cpMin);
    const TextPos limit = clampCp(cpMax < 0 ? (down ? kTextEnd : 0) : cpMax);
    // The searched span: [from, to) with the match wholly inside.
    const TextPos from = down ? start : limit;
    const TextPos to = down ? limit : start;
    if (to - from < needle.size()) return kNoPos;

    MatchScanner scanner(*document(), needle, flags, from, to);
    const TextPos at = scanner.next();
    if (at == kNoPos) return kNoPos;
    Q_ASSERT(at >= from && at + needle.size() <= to);
    if (found) *found = CharRange{at, at + int(needle.size())};
    return at;
}

int RichEditWindow::replaceAll(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                               const std::string& replacement, CharRange* last) {
    if (last) *last = CharRange{kNoPos, kNoPos};
    if (text.empty() || refuses(Edit::Replace)) return 0;
    const QString needle = needleOf(text);
    QString inserted = QString::fromUtf8(replacement.data(), qsizetype(replacement.size()));
    inserted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    inserted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    inserted = enteredText(std::move(inserted));
    const bool down = flags & FR_DOWN;
    const TextPos start = clampCp(cpMin);
    const TextPos limit = clampCp(cpMax < 0 ? (down ? kTextEnd : 0) : cpMax);
    const TextPos from = down ? start : limit;
    const TextPos to = down ? limit : start;
    if (to - from < needle.size()) return 0;

    std::vector<TextPos> matches; // in search order
    {
        MatchScanner scanner(*document(), needle, flags, from, to);
        for (TextPos at = scanner.next(); at != kNoPos; at = scanner.next())
            matches.push_back(at);
    }
    if (matches.empty()) return 0;
    // The text limit: replacements that grow the text go in, in search order, while they fit.
    const int growth = int(inserted.size()) - int(needle.size());
    bool cut = false;
    if (growth > 0) {
        const std::size_t room = std::size_t(textRoom(0) / growth);
        if (room < matches.size()) {
            matches.resize(room);
            cut = true;
        }
    }
    if (matches.empty()) {
        notify(EN_MAXTEXT);
        return 0;
    }

    EditScope scope(*this, Edit::Replace);
    if (!scope.allowed()) return 0;
    // From the end of the text backwards, so that every position still to replace stays where it was.
    std::vector<TextPos> ordered = matches;
    std::sort(ordered.begin(), ordered.end(), std::greater<>());
    QTextCursor c(document());
    for (TextPos at : ordered) {
        c.setPosition(at);
        c.setPosition(at + int(needle.size()), QTextCursor::KeepAnchor);
        c.insertText(inserted);
    }
    // The last replacement in search order, where it stands now: down, after every earlier one.
    const TextPos lastAt = down ? matches.back() + growth * int(matches.size() - 1) : matches.back();
    const TextPos lastEnd = lastAt + int(inserted.size());
    QTextCursor caret = textCursor();
    caret.setPosition(lastEnd);
    setTextCursor(caret);
    if (cut) scope.limitReached();
    if (last) *last = CharRange{lastAt, lastEnd};
    return int(matches.size());
}

} // namespace richedit
