// A document's streaming through the engine's buffer callback, without a window: what stream-in and
// stream-out do to the engine window's document, for callers that have a QTextDocument and no
// widgets (the rtfpipe harness links Qt Gui only, which keeps its start-up short).
#pragma once

#include "richedit/document_sink.h"
#include "richedit/rich_edit_engine.h"

#include <cstdint>
#include <functional>
#include <string_view>

class QTextCursor;
class QTextDocument;

namespace richedit {

// What the engine window gives its document before anything is loaded: no margin, the embedded
// object handler and the default format's font as the document's font.
void prepareEngineDocument(QTextDocument& doc, const rtf::CharFormat& defaultFormat);

// Hands the stream's data to `consume` chunk by chunk until the callback gives nothing more; false
// when the callback failed (its error is left in the record).
bool readEditStream(EditStream& stream, const std::function<void(std::string_view)>& consume);

// Reads the stream (SF_TEXT, SF_RTF, SF_RTFNOOBJS, SF_UNICODE) into the cursor's document as it
// arrives, through a DocumentSink of the given mode and options; text takes the formats given, RTF
// brings its own. On an error what arrived before it is kept. True when the limit cut something off.
bool streamIntoDocument(QTextCursor& cursor, DocumentSink::Mode mode, std::uint32_t format,
                        const rtf::CharFormat& textFormat, const rtf::ParaFormat& textParagraph,
                        DocumentSink::Options options, EditStream& stream);

// Writes [from, to) as text or RTF to the stream in pieces of the callback's buffer size. Returns
// the number of bytes the callback took.
int streamOutOfDocument(const QTextDocument& doc, int from, int to, std::uint32_t format, EditStream& stream);

} // namespace richedit
