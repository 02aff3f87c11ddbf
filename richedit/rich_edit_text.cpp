#include "richedit/rich_edit_text.h"

#include <algorithm>
#include <vector>

#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include "richedit/format_properties.h"
#include "richedit/table_text.h"

#include "richedit/rtf/plain_text.h"

namespace richedit {
namespace {

// The bytes as valid UTF-8.
std::string utf16ToUtf8(const std::string& bytes) {
    const QString s =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), qsizetype(bytes.size() / 2));
    const QByteArray u = s.toUtf8();
    return std::string(u.constData(), std::size_t(u.size()));
}

} // namespace

void applyTextFormats(rtf::Document& model, const rtf::CharFormat& charFormat,
                      const rtf::ParaFormat& paraFormat) {
    model.defaultFormat = charFormat;
    for (rtf::Paragraph& p : model.paragraphs) {
        p.format = paraFormat;
        for (rtf::Run& r : p.runs)
            r.format = charFormat;
    }
}

rtf::Document plainTextModel(const std::string& bytes, bool utf16, const rtf::CharFormat& charFormat,
                             const rtf::ParaFormat& paraFormat) {
    rtf::Document model = utf16 ? rtf::readPlainText(utf16ToUtf8(bytes)) : rtf::readPlainText(bytes);
    applyTextFormats(model, charFormat, paraFormat);
    return model;
}

std::string plainTextBytes(const rtf::Document& model, bool utf16) {
    const std::string out = rtf::writePlainText(model);
    if (!utf16) return out;
    const QString s = QString::fromUtf8(out.data(), qsizetype(out.size()));
    return std::string(reinterpret_cast<const char*>(s.utf16()), std::size_t(s.size()) * 2);
}

namespace {

// Collects the text of a range and hands it on as UTF-8 or UTF-16LE once a piece is full. A piece
// never ends inside a surrogate pair, so converting piece by piece gives what converting the whole
// would.
class TextPieces {
public:
    TextPieces(bool utf16, const std::function<bool(std::string_view)>& sink) : m_utf16(utf16), m_sink(sink) {
        m_text.reserve(kPieceChars + 2);
    }
    QString& text() { return m_text; }
    bool full() const { return m_text.size() >= kPieceChars; }

    // False once the sink wants no more.
    bool deliver(bool all) {
        if (m_text.isEmpty()) return true;
        QString rest;
        if (!all && m_text.back().isHighSurrogate()) {
            rest = m_text.right(1);
            m_text.chop(1);
        }
        // Through UTF-8 in both cases, so a range that splits a surrogate pair gives the same
        // replacement either way.
        const QByteArray bytes = m_text.toUtf8();
        bool more;
        if (m_utf16) {
            const QString clean = QString::fromUtf8(bytes);
            more = m_sink(std::string_view(reinterpret_cast<const char*>(clean.utf16()), std::size_t(clean.size()) * 2));
        } else {
            more = m_sink(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        }
        m_text = rest;
        return more;
    }

private:
    static constexpr qsizetype kPieceChars = 32 * 1024;
    bool m_utf16;
    const std::function<bool(std::string_view)>& m_sink;
    QString m_text;
};

} // namespace

bool writePlainTextOfRange(const QTextDocument& doc, int from, int to, bool utf16,
                           const std::function<bool(std::string_view)>& sink) {
    const int end = std::max(0, doc.characterCount() - 1);
    from = std::clamp(from, 0, end);
    to = std::clamp(to, from, end);
    TextPieces pieces(utf16, sink);
    // Whether each format index of the document is an object's, looked up once.
    std::vector<signed char> objectFormats;
    const auto isObjectFormat = [&objectFormats](int index, const QTextFragment& fragment) {
        if (index < 0) return false;
        if (std::size_t(index) >= objectFormats.size()) objectFormats.resize(std::size_t(index) + 1, -1);
        signed char& known = objectFormats[std::size_t(index)];
        if (known < 0) known = fragment.charFormat().objectType() == kEmbeddedObjectType ? 1 : 0;
        return known == 1;
    };
    const QTextBlock first = doc.findBlock(from);
    const QTextBlock last = doc.findBlock(to);
    TableBreaks breaks(doc);
    bool afterCell = false; // the previous block's mark ends a cell that another cell follows
    int blockStart = first.position();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // Every block after the first follows a paragraph mark inside the range.
        if (block != first) pieces.text() += afterCell ? QLatin1String("\t") : QLatin1String("\r\n");
        afterCell = breaks.any() && breaks.endsCell(block);
        if (block.length() <= 1) { // nothing but its mark
            if (block == last) break;
            blockStart += block.length();
            continue;
        }
        // One copy of the block's text, and positions counted along instead of looked up.
        const QString blockText = block.text();
        int fragmentStart = blockStart;
        for (QTextBlock::iterator f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            const int fragmentEnd = fragmentStart + fragment.length();
            const int start = std::max(fragmentStart, from);
            const int stop = std::min(fragmentEnd, to);
            fragmentStart = fragmentEnd;
            if (start >= stop) continue;
            // An embedded object has no text; a U+FFFC the user typed does.
            if (isObjectFormat(fragment.charFormatIndex(), fragment)) continue;
            const QStringView text = QStringView(blockText).mid(start - blockStart, stop - start);
            if (text.contains(QChar::LineSeparator)) {
                QString replaced = text.toString();
                replaced.replace(QChar::LineSeparator, QLatin1String("\r\n"));
                pieces.text() += replaced;
            } else {
                pieces.text() += text;
            }
            if (pieces.full() && !pieces.deliver(false)) return false;
        }
        if (block == last) break;
        blockStart += block.length();
    }
    return pieces.deliver(true);
}

std::string plainTextOfRange(const QTextDocument& doc, int from, int to, bool utf16) {
    std::string out;
    writePlainTextOfRange(doc, from, to, utf16, [&out](std::string_view bytes) {
        out.append(bytes);
        return true;
    });
    return out;
}

} // namespace richedit
