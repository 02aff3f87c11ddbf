// The engine's object interface and model insertion at the selection (used by paste, stream-in
// over the selection and object insertion), with the text limit applied.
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

// UTF-16 length of UTF-8 text.
int utf16Length(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

int modelLength(const rtf::Document& model) {
    int n = int(model.paragraphs.size()) - 1;
    for (const rtf::Paragraph& p : model.paragraphs)
        for (const rtf::Run& r : p.runs)
            n += utf16Length(r.text);
    return n;
}

// Cuts a model down to at most `room` characters, at a character boundary.
void truncateModel(rtf::Document& model, int room) {
    int used = 0;
    for (std::size_t pi = 0; pi < model.paragraphs.size(); ++pi) {
        if (pi > 0) {
            if (used + 1 > room) {
                model.paragraphs.resize(pi);
                return;
            }
            ++used;
        }
        std::vector<rtf::Run>& runs = model.paragraphs[pi].runs;
        for (std::size_t ri = 0; ri < runs.size(); ++ri) {
            std::string& text = runs[ri].text;
            std::size_t i = 0;
            while (i < text.size()) {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                const int units = c >= 0xF0 ? 2 : 1;
                const std::size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                if (used + units > room) break;
                used += units;
                i += bytes;
            }
            if (i < text.size()) {
                text.resize(i);
                runs.resize(text.empty() ? ri : ri + 1);
                model.paragraphs.resize(pi + 1);
                return;
            }
        }
    }
}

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

bool RichEditWindow::insertAtSelection(const rtf::Document& document, int undoKind) {
    ChangeBatch batch(*this);
    UndoKindScope kind(*this, undoKind);
    QTextCursor c = textCursor();
    const int wanted = modelLength(document);
    const int room = roomFor(wanted, c.selectionEnd() - c.selectionStart());
    bool complete = true;
    if (room < wanted) {
        rtf::Document cut = document;
        truncateModel(cut, room);
        insertDocument(c, cut);
        complete = false;
    } else {
        insertDocument(c, document);
    }
    setTextCursor(c);
    if (!complete) notify(EN_MAXTEXT);
    return complete;
}

IRichEditOle* RichEditWindow::getOleInterface() {
    if (!m_ole) m_ole = std::make_unique<RichEditOle>(*this);
    return m_ole.get();
}

int RichEditOle::positionOf(int index) const {
    const QTextDocument* doc = m_window.document();
    if (index == REO_IOB_SELECTION) {
        const QTextCursor c = m_window.textCursor();
        if (c.selectionEnd() - c.selectionStart() != 1) return -1;
        QTextCursor probe(const_cast<QTextDocument*>(doc));
        probe.setPosition(c.selectionEnd());
        return embeddedObjectOf(probe.charFormat()) ? c.selectionStart() : -1;
    }
    if (index < 0) return -1;
    int found = -1;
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
    const int position = positionOf(index);
    if (position < 0) return false;
    const EmbeddedObjectPtr object = objectAt(m_window.document(), position);
    if (!object) return false;
    info.cp = position;
    info.objectClass = pictureClass(*object);
    info.aspect = object->aspect;
    info.isPicture = object->isPicture;
    const QSizeF size = objectSizePixels(*object);
    info.widthTwips =
        object->widthTwips > 0 ? object->widthTwips : int(std::lround(size.width() * kTwipsPerPixel));
    info.heightTwips =
        object->heightTwips > 0 ? object->heightTwips : int(std::lround(size.height() * kTwipsPerPixel));
    return true;
}

bool RichEditOle::getObjectData(int index, rtf::EmbeddedObject& out) const {
    const int position = positionOf(index);
    if (position < 0) return false;
    const EmbeddedObjectPtr object = objectAt(m_window.document(), position);
    if (!object) return false;
    out = *object;
    return true;
}

bool RichEditWindow::insertObjectAtSelection(const rtf::EmbeddedObject& object, int undoKind) {
    if (QTextEdit::isReadOnly()) return false;
    if (m_oleCallback && !m_oleCallback->queryInsertObject(pictureClass(object))) return false;
    rtf::Document model;
    rtf::Run run;
    run.text = "\xEF\xBF\xBC"; // U+FFFC
    run.format = insertionFormat();
    run.object = 0;
    model.paragraphs.front().runs.push_back(std::move(run));
    model.paragraphs.front().format = fromQtBlockFormat(textCursor().block());
    model.objects.push_back(object);
    return insertAtSelection(model, undoKind);
}

bool RichEditOle::insertObject(const rtf::EmbeddedObject& object) {
    return m_window.insertObjectAtSelection(object, UID_UNKNOWN);
}

void RichEditOle::setHostNames(const std::string& application, const std::string& document) {
    m_application = application;
    m_document = document;
}

} // namespace richedit
