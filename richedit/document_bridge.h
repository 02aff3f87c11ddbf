// The bridge between the RTF document model (rtf::Document, plain C++) and the engine's
// QTextDocument: loading a whole model, inserting one at a cursor (paste, stream-in over a
// selection), and extracting a range back into a model for the RTF writer.
//
// Positions are QTextDocument positions, which are the engine's: UTF-16 code units, a paragraph
// break counts one, an embedded object counts one. A line break inside a paragraph is U+000B in the
// model and QChar::LineSeparator (U+2028) in the document; CR, LF and U+2029 inside a run's text
// load as line breaks as well.
#pragma once

#include "richedit/format_conversion.h"
#include "richedit/object_handler.h"
#include "richedit/rtf/rtf_document.h"

#include <QTextCursor>
#include <QTextDocument>

namespace richedit {

// Replaces the whole content with the model. Records nothing for undo and leaves the undo stack
// empty (the document's undo setting is restored afterwards); the modified flag is the caller's.
void loadDocument(QTextDocument& doc, const rtf::Document& model);

// Inserts the model at the cursor, replacing its selection, as one undo step. The first model
// paragraph's text joins the paragraph at the cursor and the last one's text joins what follows.
// Paragraph formats travel with paragraph marks: every paragraph whose mark comes from the model
// takes the model's format; the paragraph holding the text after the cursor keeps its own. The
// cursor ends after the inserted content.
void insertDocument(QTextCursor& cursor, const rtf::Document& model);

// The range [from, to) as a model, with formats and objects (to < 0: to the end). Positions out of
// range are clamped and a reversed range is put in order. The last paragraph has no mark: a range
// ending just after a paragraph mark gives an empty last paragraph with the next paragraph's format.
rtf::Document extractDocument(const QTextDocument& doc, int from = 0, int to = -1);

// Gives every paragraph touched by the cursor's selection the format, numbering included: numbered
// paragraphs join the list of the paragraph before them when it is numbered alike, else a new list.
void applyParaFormat(QTextCursor& cursor, const rtf::ParaFormat& format);

} // namespace richedit
