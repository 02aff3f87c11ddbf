#include "richedit/rich_edit_text.h"

#include <QString>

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

} // namespace richedit
