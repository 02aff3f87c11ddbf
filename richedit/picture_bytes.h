// Pictures as the bytes they are kept, offered and written in.
#pragma once

#include <QByteArray>

class QImage;

namespace richedit {

// The image as PNG bytes, the form pictures made here are kept and offered in.
QByteArray encodePng(const QImage& image);

} // namespace richedit
