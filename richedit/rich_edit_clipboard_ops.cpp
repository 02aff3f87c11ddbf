// The engine window's clipboard: copy, cut, clear, paste, paste special and the formats it can
// paste, with format numbers and MIME types from the process's clipboard-format registry.
#include "richedit/rich_edit_window.h"

#include "base/clipboard_offer.h"
#include "richedit/document_bridge.h"
#include "richedit/dropped_files.h"
#include "richedit/html_import.h"
#include "richedit/object_handler.h"
#include "richedit/rich_edit_clipboard.h"
#include "richedit/rich_edit_internal.h"
#include "richedit/rich_edit_text.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"
#include "richedit/text_fit.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTextDocumentFragment>

#include <cassert>

namespace richedit {
namespace {

const QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

QString toQString(const std::string& type) {
    return QString::fromLatin1(type.data(), qsizetype(type.size()));
}

// The offer's type a format is read from; empty when it holds none of the format's types.
QString offeredType(const QMimeData* mime, std::uint32_t format) {
    return toQString(base::offeredMimeType(
        format, [&](const std::string& type) { return mime->hasFormat(toQString(type)); }));
}

QString writeType(std::uint32_t format) {
    const QString type = toQString(base::clipboardMimeType(format));
    assert(!type.isEmpty()); // the engine writes only formats that have a type
    return type;
}

// What the engine reads: text, pictures, HTML, RTF in its three flavours and one embedded object. "Link
// Source" stays unreadable: an object here is a copy of a file's content, never a link to a
// document another program keeps open, so there is no source a paste could link to.
bool isPasteable(std::uint32_t format) {
    const base::ClipboardFormatRegistry& formats = base::clipboardFormats();
    return base::isTextFormat(format) || base::isBitmapFormat(format) ||
           formats.is(format, base::kFormatRtf) || formats.is(format, base::kFormatRtfNoObjects) ||
           formats.is(format, base::kFormatRichEdit) || formats.is(format, base::kFormatEmbeddedObject) ||
           formats.is(format, base::kFormatHtml);
}

// The data of the first of a format's types the offer holds; empty when it holds none.
QByteArray offeredData(const QMimeData* mime, std::uint32_t format) {
    const QString type = offeredType(mime, format);
    return type.isEmpty() ? QByteArray() : mime->data(type);
}

QImage imageFrom(const QMimeData* mime) {
    const QString png = QString::fromLatin1(base::kMimePng);
    if (mime->hasFormat(png)) {
        QImage image;
        if (image.loadFromData(mime->data(png), "PNG")) return image;
    }
    if (mime->hasImage()) return qvariant_cast<QImage>(mime->imageData());
    return {};
}

// A picture object for a pasted bitmap, sized at the screen's 96 dpi.
rtf::EmbeddedObject pictureObject(const QImage& image) {
    const QByteArray png = encodePng(image);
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

// A picture as PNG bytes: its own when it is PNG, else decoded and written anew; empty when Qt
// cannot read it.
QByteArray pngOf(const rtf::Picture& picture) {
    if (picture.kind == rtf::PictureKind::Png)
        return QByteArray(reinterpret_cast<const char*>(picture.bytes.data()),
                          qsizetype(picture.bytes.size()));
    const QImage image = decodePicture(picture);
    if (image.isNull()) return {};
    return encodePng(image);
}

} // namespace

QMimeData* RichEditWindow::mimeDataForRange(int from, int to) const {
    const rtf::Document model = extractDocument(*document(), from, to);
    const std::string rtfBytes = rtf::writeRtf(model);
    const std::string text = plainTextBytes(model, false);
    auto* mime = new QMimeData;
    const QByteArray rtfData(rtfBytes.data(), qsizetype(rtfBytes.size()));
    mime->setData(writeType(registerClipboardFormat(base::kFormatRichEdit)), rtfData);
    mime->setData(writeType(registerClipboardFormat(base::kFormatRtf)), rtfData);
    mime->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    mime->setData(writeType(CF_TEXT), QByteArray(text.data(), qsizetype(text.size())));
    // Other programs read HTML (browsers, mail, office programs) and pictures.
    QTextCursor range(document());
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    mime->setData(writeType(registerClipboardFormat(base::kFormatHtml)),
                  QTextDocumentFragment(range).toHtml().toUtf8());
    if (const rtf::EmbeddedObject* object = soleObject(model)) {
        mime->setData(writeType(registerClipboardFormat(base::kFormatEmbeddedObject)),
                      embeddedObjectData(*object));
        if (object->isPicture)
            if (const QByteArray png = pngOf(object->picture); !png.isEmpty())
                mime->setData(writeType(CF_BITMAP), png);
    }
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
    // Richest first. An object offered on its own (the runtime can put one there) is pasted as
    // that object; offered with RTF, the RTF carries it along with its surroundings. A picture
    // comes before HTML: a browser offers a copied image as a picture and as HTML that only
    // points at it.
    const std::uint32_t candidates[] = {
        registerClipboardFormat(base::kFormatRichEdit),       registerClipboardFormat(base::kFormatRtf),
        registerClipboardFormat(base::kFormatEmbeddedObject), CF_BITMAP,
        registerClipboardFormat(base::kFormatHtml),           CF_TEXT};
    for (std::uint32_t format : candidates) {
        assert(isPasteable(format));
        if (format == CF_BITMAP ? !imageFrom(mime).isNull() : !offeredType(mime, format).isEmpty())
            return format;
    }
    return 0;
}

bool RichEditWindow::canPaste(std::uint32_t clipboardFormat) const {
    const QMimeData* mime = clipboard()->mimeData();
    if (!mime) return false;
    if (clipboardFormat == 0) return bestFormatIn(mime) != 0;
    if (!isPasteable(clipboardFormat)) return false;
    if (base::isBitmapFormat(clipboardFormat))
        return mime->hasImage() || mime->hasFormat(QString::fromLatin1(base::kMimePng));
    return !offeredType(mime, clipboardFormat).isEmpty();
}

bool RichEditWindow::pasteSpecial(std::uint32_t clipboardFormat, std::uint32_t) {
    if (refuses(Edit::Paste)) return false;
    const QMimeData* mime = clipboard()->mimeData();
    if (!mime) return false;
    if (clipboardFormat == 0) clipboardFormat = bestFormatIn(mime);
    if (clipboardFormat == 0 || !canPaste(clipboardFormat)) return false;
    std::optional<Incoming> incoming = readIncoming(mime, clipboardFormat);
    if (!incoming || !admitIncoming(*incoming, TextLimitQuery::Source::Paste, selection().length()))
        return false;
    EditScope scope(*this, Edit::Paste);
    return scope.allowed() && insertIncoming(scope, *incoming);
}

std::optional<RichEditWindow::Incoming> RichEditWindow::readIncoming(const QMimeData* mime,
                                                                     std::uint32_t format) {
    assert(isPasteable(format));
    if (m_oleCallback && !m_oleCallback->queryAcceptData(format, true)) return std::nullopt;
    Incoming in;
    rtf::Document& model = in.model;
    if (base::isBitmapFormat(format)) {
        const QImage image = imageFrom(mime);
        if (image.isNull()) return std::nullopt;
        rtf::Run run;
        run.text = "\xEF\xBF\xBC";
        run.format = insertionFormat();
        run.object = 0;
        model.paragraphs.front().runs.push_back(std::move(run));
        model.objects.push_back(pictureObject(image));
        model.paragraphs.front().format = fromQtBlockFormat(textCursor().block());
        in.length = 1;
        in.takesPlaceFormats = true;
        return in;
    }
    if (base::isTextFormat(format)) {
        QString text = mime->text();
        if (text.isEmpty()) text = QString::fromUtf8(offeredData(mime, format));
        const QByteArray utf8 = text.toUtf8();
        model = plainTextModel(std::string(utf8.constData(), std::size_t(utf8.size())), false,
                               insertionFormat(), fromQtBlockFormat(textCursor().block()));
        in.takesPlaceFormats = true;
    } else if (base::clipboardFormats().is(format, base::kFormatHtml)) {
        // Qt finds the HTML's encoding (a byte-order mark, a meta charset, else UTF-8).
        const QByteArray utf8 = mime->html().toUtf8();
        if (utf8.isEmpty()) return std::nullopt;
        model = htmlModel(std::string_view(utf8.constData(), std::size_t(utf8.size())), insertionFormat(),
                          fromQtBlockFormat(textCursor().block()));
    } else {
        const QByteArray data = offeredData(mime, format);
        if (data.isEmpty()) return std::nullopt;
        rtf::ReadStatus status;
        model = rtf::readRtf(std::string_view(data.constData(), std::size_t(data.size())), &status);
        if (status.fatal()) return std::nullopt;
        const base::ClipboardFormatRegistry& formats = base::clipboardFormats();
        if (formats.is(format, base::kFormatEmbeddedObject)) {
            // Only the object travels; it takes the formats of the place it is pasted into.
            const rtf::EmbeddedObject* object = soleObject(model);
            if (!object) return std::nullopt;
            in.object = *object;
            in.model = rtf::Document();
            in.length = 1;
            return in;
        }
        if (formats.is(format, base::kFormatRtfNoObjects)) objectsToPictures(model);
    }
    enterModel(model);
    return in;
}

bool RichEditWindow::admitIncoming(Incoming& in, TextLimitQuery::Source source, int replaced) {
    const int room = textRoom(replaced);
    if (in.length < 0) {
        // Most pastes fit by the bytes bound alone; the others are counted once, here.
        if (modelBytes(in.model) <= room) return true;
        const ModelFit fit = measureModel(in.model, room);
        in.length = fit.wanted;
        if (!admit(source, fit.wanted, fit.fits)) return false;
        if (fit.fits < fit.wanted) {
            in.length = truncateModel(in.model, fit.fits);
            in.cut = true;
        }
        return true;
    }
    // A lone object or picture: one character, in or not.
    return admit(source, in.length, std::min(in.length, room));
}

bool RichEditWindow::insertIncoming(EditScope& scope, Incoming& in) {
    if (in.cut) scope.limitReached();
    if (in.object) return insertObject(scope, *in.object);
    scope.fitEntered(in.model, in.length);
    QTextCursor c = textCursor();
    insertDocument(c, in.model);
    setTextCursor(c);
    return true;
}

bool RichEditWindow::canInsertFromMimeData(const QMimeData* source) const {
    // Files dropped from a file manager go in as objects (rich_edit_window.cpp).
    return bestFormatIn(source) != 0 || !droppedFiles(source).isEmpty();
}

void RichEditWindow::insertFromMimeData(const QMimeData* source) {
    // Inside a drop, the data the drop has read and admitted; on its own (the middle button's
    // paste of the selection), a paste.
    if (m_dropIncoming && source == m_dropData) {
        EditScope scope(*this, Edit::Paste);
        if (!scope.allowed()) return;
        // Read where the caret was; it goes where it was dropped.
        if (m_dropIncoming->takesPlaceFormats)
            applyTextFormats(m_dropIncoming->model, insertionFormat(),
                             fromQtBlockFormat(textCursor().block()));
        insertIncoming(scope, *m_dropIncoming);
        return;
    }
    if (refuses(Edit::Paste)) return;
    const std::uint32_t format = bestFormatIn(source);
    if (format == 0) return;
    std::optional<Incoming> incoming = readIncoming(source, format);
    if (!incoming || !admitIncoming(*incoming, TextLimitQuery::Source::Paste, selection().length())) return;
    EditScope scope(*this, Edit::Paste);
    if (scope.allowed()) insertIncoming(scope, *incoming);
}

} // namespace richedit
