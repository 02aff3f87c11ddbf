// The control's object commands on its embedded-object callback: Insert Object, Paste Special and
// an object's verbs, done by the object work (object_commands.h, object_verbs.h). The copies a verb
// opened belong to the engine window and go with it.
#include "richtext/ole_callback.h"

#include "richtext/object_commands.h"
#include "richtext/object_verbs.h"
#include "richtext/rich_text_control.h"

#include <QMimeDatabase>

namespace richtext {

bool RichTextOleCallback::InsertObjectDialog() {
    return hasWindow() && m_control->GetEdit() && insertObjectWithDialog(*m_control);
}

bool RichTextOleCallback::PasteSpecialDialog() {
    return hasWindow() && m_control->GetEdit() && pasteSpecialWithDialog(*m_control);
}

HResult RichTextOleCallback::RunObjectVerb(int verb) {
    if (!hasWindow() || !m_control->GetEdit()) return E_POINTER;
    return runSelectedObjectVerb(*m_control, verb);
}

void RichTextOleCallback::CloseOpenedObjects() {}

ObjectVerbs objectVerbsOf(IRichTextControl& control, const richedit::ObjectInfo& object) {
    ObjectVerbs verbs;
    const QString type = QString::fromStdString(object.objectClass);
    const QString comment = type.isEmpty() ? QString() : QMimeDatabase().mimeTypeForName(type).comment();
    verbs.typeName = comment.isEmpty() ? object.objectClass : comment.toStdString();
    verbs.verbs = selectedObjectVerbs(control);
    return verbs;
}

} // namespace richtext
