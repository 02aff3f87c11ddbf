// The engine's object interface: the objects of the text, their data, and object insertion.
#include "richedit/rich_edit_window.h"

#include "richedit/document_bridge.h"
#include "richedit/format_properties.h"
#include "richedit/rich_edit_internal.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

namespace richedit {
namespace {

std::string pictureClass(const rtf::EmbeddedObject& object) {
    if (!object.isPicture) return object.objectClass;
    switch (object.picture.kind) {
    case rtf::PictureKind::Png:
        return "image/png";
    case rtf::PictureKind::Jpeg:
        return "image/jpeg";
    default:
        return "application/octet-stream";
    }
}

// Calls f(position, object) for every object character in order; f returns false to stop.
template <typename F> void forEachObject(const QTextDocument* doc, F f) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const EmbeddedObjectPtr object = embeddedObjectOf(frag.charFormat());
            if (!object) continue;
            for (int i = 0; i < frag.length(); ++i)
                if (!f(frag.position() + i, object)) return;
        }
    }
}

} // namespace

IRichEditOle* RichEditWindow::getOleInterface() {
    if (!m_ole) m_ole = std::make_unique<RichEditOle>(*this);
    return m_ole.get();
}

TextPos RichEditOle::positionOf(int index) const {
    const QTextDocument* doc = m_window.document();
    if (index == REO_IOB_SELECTION) {
        const Selection sel = m_window.selection();
        if (sel.length() != 1) return kNoPos;
        QTextCursor probe(const_cast<QTextDocument*>(doc));
        probe.setPosition(sel.last());
        return embeddedObjectOf(probe.charFormat()) ? sel.first() : kNoPos;
    }
    if (index < 0) return kNoPos;
    TextPos found = kNoPos;
    int i = 0;
    forEachObject(doc, [&](int position, const EmbeddedObjectPtr&) {
        if (i++ == index) {
            found = position;
            return false;
        }
        return true;
    });
    return found;
}

int RichEditOle::getObjectCount() const {
    int n = 0;
    forEachObject(m_window.document(), [&](int, const EmbeddedObjectPtr&) {
        ++n;
        return true;
    });
    return n;
}

static EmbeddedObjectPtr objectAt(const QTextDocument* doc, int position) {
    QTextCursor probe(const_cast<QTextDocument*>(doc));
    probe.setPosition(position + 1);
    return embeddedObjectOf(probe.charFormat());
}

bool RichEditOle::getObject(int index, ObjectInfo& info) const {
    const TextPos position = positionOf(index);
    if (position == kNoPos) return false;
    const EmbeddedObjectPtr object = objectAt(m_window.document(), position);
    if (!object) return false;
    info.cp = position;
    info.objectClass = pictureClass(*object);
    info.aspect = object->aspect;
    info.flags = object->flags;
    info.isPicture = object->isPicture;
    const QSizeF size = objectSizePixels(*object);
    info.widthTwips =
        object->widthTwips > 0 ? object->widthTwips : int(std::lround(size.width() * kTwipsPerPixel));
    info.heightTwips =
        object->heightTwips > 0 ? object->heightTwips : int(std::lround(size.height() * kTwipsPerPixel));
    return true;
}

bool RichEditOle::getObjectData(int index, rtf::EmbeddedObject& out) const {
    const TextPos position = positionOf(index);
    if (position == kNoPos) return false;
    const EmbeddedObjectPtr object = objectAt(m_window.document(), position);
    if (!object) return false;
    out = *object;
    return true;
}

bool RichEditWindow::insertObjectAtSelection(const rtf::EmbeddedObject& object) {
    EditScope scope(*this, Edit::InsertObject);
    return scope.allowed() && insertObject(scope, object);
}

bool RichEditWindow::insertObject(EditScope& scope, const rtf::EmbeddedObject& object) {
    if (m_oleCallback && !m_oleCallback->queryInsertObject(pictureClass(object))) return false;
    rtf::Document model;
    rtf::Run run;
    run.text = "\xEF\xBF\xBC"; // U+FFFC
    run.format = insertionFormat();
    run.object = 0;
    model.paragraphs.front().runs.push_back(std::move(run));
    model.paragraphs.front().format = fromQtBlockFormat(textCursor().block());
    model.objects.push_back(object);
    return insertModel(scope, std::move(model));
}

bool RichEditOle::insertObject(const rtf::EmbeddedObject& object) {
    return m_window.insertObjectAtSelection(object);
}

void RichEditOle::setHostNames(const std::string& application, const std::string& document) {
    m_application = application;
    m_document = document;
}

} // namespace richedit
