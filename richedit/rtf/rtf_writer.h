// The RTF writer: turns an rtf::Document into compact, deterministic, 7-bit clean RTF.
//
// Only the fonts and colours the document uses go into the tables (in order of first use), character
// formats are written as changes from the previous run, and paragraph formats after \pard whenever
// they change. Every paragraph ends with \par and CRLF, the last one too, and the output with "}\r\n":
// readers take a final \par as the end of the last paragraph, not as the start of another, and it is
// the only way an empty last paragraph survives the trip.
#pragma once

#include "richedit/rtf/rtf_document.h"
#include "richedit/rtf/rtf_sink.h"

#include <functional>
#include <string>
#include <string_view>

namespace rtf {

struct WriteOptions {
    // Write embedded objects as their pictures only (the "without objects" clipboard flavour).
    bool objectsAsPictures = false;
};

// Where the writer takes a document from, so that a large one never has to exist as one model: the
// tables come from a first pass over the formats, the body from pieces of a few paragraphs each.
class WriterSource {
public:
    virtual ~WriterSource() = default;
    virtual DocumentInfo facts() = 0;
    // Calls `run` with the format of every run and `paragraph` with the format of every paragraph,
    // in document order. A run's format may be given as one object for runs that share it.
    virtual void scanFormats(const std::function<void(const CharFormat&)>& run,
                             const std::function<void(const ParaFormat&)>& paragraph) = 0;
    // The next paragraphs, with the objects their runs name (a run's object indexes the piece's
    // objects); null after the last. A piece stays valid until the next call.
    virtual const Document* nextPiece() = 0;
    // Calls `row` with the definition of every table row, in document order (for the colours of
    // their cells).
    virtual void scanRows(const std::function<void(const TableRow&)>& row) { (void)row; }
};

// The source's document as RTF, handed to the sink in pieces of some tens of kilobytes as it is
// made; the sink returns false to stop. False when the sink stopped the writing. The bytes are those
// writeRtf gives for the same document as one model.
bool writeRtf(WriterSource& source, const WriteOptions& options,
              const std::function<bool(std::string_view)>& sink);

// The whole document as RTF. The same document always gives the same bytes.
std::string writeRtf(const Document& document, const WriteOptions& options = {});

// The same, appended to out (which keeps what it held), for callers that reuse one buffer.
void appendRtf(std::string& out, const Document& document, const WriteOptions& options = {});

} // namespace rtf
