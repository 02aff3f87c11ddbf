// The engine window's clipboard: copy, cut, clear, paste, paste special and the formats it can
// paste, through the MIME types of rich_edit_clipboard.h.
#include "richedit/rich_edit_window.h"

#include "richedit/document_bridge.h"
#include "richedit/rich_edit_clipboard.h"
#include "richedit/rich_edit_internal.h"
#include "richedit/rich_edit_text.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace richedit {
namespace {

const QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

QByteArray firstData(const QMimeData* mime, const QStringList& types) {
    for (const QString& type : types)
        if (mime->hasFormat(type)) return mime->data(type);
    return {};
}

bool hasAny(const QMimeData* mime, const QStringList& types) {
    for (const QString& type : types)
        if (mime->hasFormat(type)) return true;
    return false;
}

QImage imageFrom(const QMimeData* mime) {
    if (mime->hasFormat(QString::fromLatin1(kMimePng))) {
        QImage image;
        if (image.loadFromData(mime->data(QString::fromLatin1(kMimePng)), "PNG")) return image;
    }
    if (mime->hasImage()) return qvariant_cast<QImage>(mime->imageData());
    return {};
}

// A picture object for a pasted bitmap, sized at the screen's 96 dpi.
rtf::EmbeddedObject pictureObject(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    rtf::EmbeddedObject object;
    object.isPicture = true;
    object.picture.kind = rtf::PictureKind::Png;
    object.picture.bytes.assign(png.begin(), png.end());
    object.picture.widthPixels = image.width();
    object.picture.heightPixels = image.height();
    object.picture.goalWidthTwips = image.width() * 15;
    object.picture.goalHeightTwips = image.height() * 15;
    return object;
}

// Objects reduced to their pictures (the "without objects" flavour).
void objectsToPictures(rtf::Document& model) {
    for (rtf::EmbeddedObject& object : model.objects) {
        if (object.isPicture) continue;
        object.isPicture = true;
        object.objectClass.clear();
        object.data.clear();
    }
}

// The object a model holds when it is nothing but that one object, else null.
const rtf::EmbeddedObject* soleObject(const rtf::Document& model) {
    if (model.objects.size() != 1) return nullptr;
    int objectRuns = 0;
    for (const rtf::Paragraph& p : model.paragraphs) {
        if (p.runs.empty()) continue;
        if (&p != &model.paragraphs.front()) return nullptr; // a paragraph mark came along
        for (const rtf::Run& r : p.runs) {
            if (r.object < 0 && !r.text.empty()) return nullptr;
            if (r.object >= 0) ++objectRuns;
        }
    }
    return objectRuns == 1 ? &model.objects.front() : nullptr;
}

// The "Embedded Object" flavour: a document of one paragraph holding just the object, so the RTF
// writer and reader carry its class, data and picture.
QByteArray embeddedObjectData(const rtf::EmbeddedObject& object) {
    rtf::Document model;
    rtf::Run run;
    run.text = "\xEF\xBF\xBC";
    run.object = 0;
    model.paragraphs.front().runs.push_back(std::move(run));
    model.objects.push_back(object);
    const std::string bytes = rtf::writeRtf(model);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

QMimeData* RichEditWindow::mimeDataForRange(int from, int to) const {
    const rtf::Document model = extractDocument(*document(), from, to);
    const std::string rtfBytes = rtf::writeRtf(model);
    const std::string text = plainTextBytes(model, false);
    auto* mime = new QMimeData;
    const QByteArray rtfData(rtfBytes.data(), qsizetype(rtfBytes.size()));
    mime->setData(QString::fromLatin1(kMimeRichEdit), rtfData);
    mime->setData(QString::fromLatin1(kMimeRtf), rtfData);
    mime->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    mime->setData(QString::fromLatin1(kMimePlainText), QByteArray(text.data(), qsizetype(text.size())));
    if (const rtf::EmbeddedObject* object = soleObject(model))
        mime->setData(QString::fromLatin1(kMimeEmbeddedObject), embeddedObjectData(*object));
    return mime;
}

QMimeData* RichEditWindow::createMimeDataFromSelection() const {
    const QTextCursor c = textCursor();
    return mimeDataForRange(c.selectionStart(), c.selectionEnd());
}

void RichEditWindow::copy() {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return;
    QGuiApplication::clipboard()->setMimeData(mimeDataForRange(c.selectionStart(), c.selectionEnd()));
}

void RichEditWindow::cut() {
    if (!textCursor().hasSelection()) return;
    EditScope scope(*this, Edit::Cut);
    if (!scope.allowed()) return;
    copy();
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
}

void RichEditWindow::clear() {
    if (!textCursor().hasSelection()) return;
    EditScope scope(*this, Edit::Clear);
    if (!scope.allowed()) return;
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
}

void RichEditWindow::paste() {
    pasteSpecial(0, DVASPECT_CONTENT);
}

std::uint32_t RichEditWindow::bestFormatIn(const QMimeData* mime) const {
    if (!mime) return 0;
    const std::uint32_t candidates[] = {registerClipboardFormat(kCfRichEdit), registerClipboardFormat(kCfRtf),
                                        CF_BITMAP, CF_TEXT};
    for (std::uint32_t format : candidates) {
        if (format == CF_BITMAP ? !imageFrom(mime).isNull() : hasAny(mime, mimeTypesForReading(format)))
            return format;
    }
    return 0;
}

bool RichEditWindow::canPaste(std::uint32_t clipboardFormat) const {
    const QMimeData* mime = clipboard()->mimeData();
    if (!mime) return false;
    if (clipboardFormat == 0) return bestFormatIn(mime) != 0;
    if (clipboardFormat == CF_BITMAP || clipboardFormat == CF_DIB)
        return mime->hasImage() || mime->hasFormat(QString::fromLatin1(kMimePng));
    return hasAny(mime, mimeTypesForReading(clipboardFormat));
}

bool RichEditWindow::pasteSpecial(std::uint32_t clipboardFormat, std::uint32_t) {
    EditScope scope(*this, Edit::Paste);
    if (!scope.allowed()) return false;
    const QMimeData* mime = clipboard()->mimeData();
    if (!mime) return false;
    if (clipboardFormat == 0) clipboardFormat = bestFormatIn(mime);
    if (clipboardFormat == 0 || !canPaste(clipboardFormat)) return false;
    if (m_oleCallback && !m_oleCallback->queryAcceptData(clipboardFormat, true)) return false;
    return pasteFromMime(scope, mime, clipboardFormat);
}

bool RichEditWindow::pasteFromMime(EditScope& scope, const QMimeData* mime, std::uint32_t format) {
    rtf::Document model;
    if (format == CF_BITMAP || format == CF_DIB) {
        const QImage image = imageFrom(mime);
        if (image.isNull()) return false;
        rtf::Run run;
        run.text = "\xEF\xBF\xBC";
        run.format = insertionFormat();
        run.object = 0;
        model.paragraphs.front().runs.push_back(std::move(run));
        model.objects.push_back(pictureObject(image));
        model.paragraphs.front().format = fromQtBlockFormat(textCursor().block());
    } else if (format == CF_TEXT || format == CF_UNICODETEXT) {
        QString text = mime->text();
        if (text.isEmpty()) text = QString::fromUtf8(firstData(mime, mimeTypesForReading(format)));
        const QByteArray utf8 = text.toUtf8();
        model = plainTextModel(std::string(utf8.constData(), std::size_t(utf8.size())), false,
                               insertionFormat(), fromQtBlockFormat(textCursor().block()));
    } else {
        const QByteArray data = firstData(mime, mimeTypesForReading(format));
        if (data.isEmpty()) return false;
        rtf::ReadStatus status;
        model = rtf::readRtf(std::string_view(data.constData(), std::size_t(data.size())), &status);
        if (status.fatal()) return false;
        if (format == registerClipboardFormat(kCfEmbeddedObject)) {
            // Only the object travels; it takes the formats of the place it is pasted into.
            const rtf::EmbeddedObject* object = soleObject(model);
            return object && insertObject(scope, *object);
        }
        if (clipboardFormatName(format) == kCfRtfNoObjects) objectsToPictures(model);
    }
    insertModel(scope, std::move(model));
    return true;
}

bool RichEditWindow::canInsertFromMimeData(const QMimeData* source) const {
    return bestFormatIn(source) != 0;
}

void RichEditWindow::insertFromMimeData(const QMimeData* source) {
    // Inside a drop, part of the drop's edit; on its own (the middle button's paste of the
    // selection), a paste.
    EditScope scope(*this, Edit::Paste);
    if (!scope.allowed()) return;
    const std::uint32_t format = bestFormatIn(source);
    if (format == 0) return;
    if (m_oleCallback && !m_oleCallback->queryAcceptData(format, true)) return;
    pasteFromMime(scope, source, format);
}

} // namespace richedit
