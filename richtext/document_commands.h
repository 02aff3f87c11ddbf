// What the control's document operations do with its document object: new, load and save (the
// NewDocument, LoadFile and SaveFile slots), switching between a file and the variable
// (SetFileMode), and rebinding the variable (the `Use` property). RichTextControl calls these with
// its own StreamingFlag, which they hold while the host loads so that the engine's change
// notifications are not passed on; the runtime's own steps around them stay with the control.
#pragma once

#include "richtext/document_kinds.h"
#include "richtext/streaming_flag.h"

#include "platform/bound_variable.h"

#include <cstdint>
#include <memory>

namespace richtext {

class IRichTextControl;

// Offers to save a modified document, then loads the empty document.
void newDocument(IRichTextDocument& document, StreamingFlag& streaming);

// Offers to save a modified document, then loads `name` (empty: the Load dialog in variable mode,
// the current file in file mode). In variable mode the loaded text goes straight into the variable.
// A file that cannot be read, or a cancelled dialog, changes nothing but the runtime's error state.
// Returns the bytes read.
int loadFileCommand(IRichTextControl& control, IRichTextDocument& document, const char* name,
                    StreamingFlag& streaming);

// Saves to `name` (empty: the current file) in `format` (0: chosen); with kAskFileName in `format`
// the Save dialog asks for the name whatever the document has. A file document takes the name
// given (or kept), never one picked in the Save dialog. The control is unmodified afterwards
// only when the file was written. Returns the bytes written.
int saveFileCommand(IRichTextControl& control, IRichTextDocument& document, const char* name,
                    std::uint32_t format);

// Loads a freshly made document from its place: the bound variable when one is bound (for a file
// document, the file it names), else the empty document.
void loadFromPlace(IRichTextDocument& document, const platform::BoundVariable& variable,
                   StreamingFlag& streaming);

// SetFileMode: when the kind differs, the old document offers to save and is replaced by one of
// the other kind for the same variable, which loads.
void switchDocumentKind(std::unique_ptr<IRichTextDocument>& document, DocumentKind kind,
                        IRichTextControl& control, const platform::BoundVariable& variable,
                        richedit::IRichEditEngine* engine, StreamingFlag& streaming);

// Rebinding the variable: the old document offers to save and goes, the selection collapses, and a
// document of the same kind for `variable` loads. The control then tells the runtime, redraws,
// refreshes its standard actions and sends Notify(256).
void rebindDocument(std::unique_ptr<IRichTextDocument>& document, IRichTextControl& control,
                    const platform::BoundVariable& variable, richedit::IRichEditEngine* engine,
                    StreamingFlag& streaming);

} // namespace richtext
