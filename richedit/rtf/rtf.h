// The RTF library's chief header: the document model, the reader (incremental, into a sink or a
// document) and its tokenizer, the writer, plain text in and out, and the code pages. Plain C++: no Qt.
#pragma once

#include "richedit/rtf/plain_text.h"
#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_codepage.h"
#include "richedit/rtf/rtf_document.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_sink.h"
#include "richedit/rtf/rtf_tokenizer.h"
#include "richedit/rtf/rtf_writer.h"
