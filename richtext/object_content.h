// Making embedded objects: a new empty object of a type, an object from a file's content (its MIME
// type from the content is its class), and the pictures that show them: a picture's own preview,
// or the type's icon with a label when an object is shown as an icon or has no preview.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace richtext {

// Larger files are refused rather than read: the document keeps an object's bytes in memory.
inline constexpr qint64 kMaxObjectFileBytes = 256LL * 1024 * 1024;

// The types Insert Object can create empty: a name to show and the class.
struct NewObjectKind {
    std::string name;
    std::string mimeType;
};
std::vector<NewObjectKind> newObjectKinds();

// A new, empty object of one of those types (REO_BLANK among its flags).
rtf::EmbeddedObject newObject(const std::string& mimeType);

// An object holding a file's bytes; on failure `error` says why in words for the user and the
// object is empty. Directories, missing files (a broken link among them), unreadable and too large
// files fail.
rtf::EmbeddedObject objectFromFile(const std::string& path, std::string& error);

// The class a file's content gives (an empty file: its name's type).
std::string mimeTypeOfFile(const std::string& path, const QByteArray& head);

// Shows `object` as an icon: aspect DVASPECT_ICON and the type's icon with `label` under it as
// its picture.
void showAsIcon(rtf::EmbeddedObject& object, const std::string& label);

// Sets the picture that shows the object's content: its own image when its class is a picture Qt
// can read, else its type's icon labelled with the type's name.
void setContentPicture(rtf::EmbeddedObject& object);

// The description the desktop gives a MIME type ("PNG image"), or the type itself.
std::string typeDescription(const std::string& mimeType);

} // namespace richtext
