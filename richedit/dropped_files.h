// Files dropped on the engine window: which a drop carries, and each one's content as an embedded
// object (a picture when it is one), read within the bounds every document is read in.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

namespace richedit {

// The local files a drop carries when it carries nothing else (no other address); else empty.
QStringList droppedFiles(const QMimeData* data);

// A regular, readable file as an object: its MIME type from its content is the class and its bytes
// the data; a picture Qt can read becomes a picture. Null for a directory, a device, a broken link
// or a file that cannot be read.
std::optional<rtf::EmbeddedObject> objectFromFile(const QString& fileName);

} // namespace richedit
