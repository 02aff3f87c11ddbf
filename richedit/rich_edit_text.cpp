#include "richedit/rich_edit_text.h"

#include <algorithm>

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include "richedit/format_properties.h"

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

std::string plainTextOfRange(const QTextDocument& doc, int from, int to, bool utf16) {
    QTextCursor range(const_cast<QTextDocument*>(&doc));
    const int end = doc.characterCount() - 1;
    from = std::clamp(from, 0, end);
    to = std::clamp(to, from, end);
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    const QString selected = range.selectedText();
    QString text;
    text.reserve(selected.size() + selected.size() / 32);
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const QChar ch = selected.at(i);
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) {
            text += QLatin1String("\r\n");
        } else if (ch == QChar::ObjectReplacementCharacter) {
            // An embedded object has no text; a U+FFFC the user typed does.
            QTextCursor at(const_cast<QTextDocument*>(&doc));
            at.setPosition(from + int(i) + 1);
            if (at.charFormat().objectType() != kEmbeddedObjectType) text += ch;
        } else {
            text += ch;
        }
    }
    // Through UTF-8 in both cases, so a range that splits a surrogate pair gives "?" either way.
    const QByteArray bytes = text.toUtf8();
    if (utf16) {
        const QString clean = QString::fromUtf8(bytes);
        return std::string(reinterpret_cast<const char*>(clean.utf16()), std::size_t(clean.size()) * 2);
    }
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace richedit
