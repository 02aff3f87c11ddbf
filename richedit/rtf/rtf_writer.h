// The RTF writer: turns an rtf::Document into compact, deterministic, 7-bit clean RTF.
//
// Only the fonts and colours the document uses go into the tables (in order of first use), character
// formats are written as changes from the previous run, and paragraph formats after \pard whenever
// they change. Every paragraph ends with \par and CRLF, the last one too, and the output with "}\r\n":
// readers take a final \par as the end of the last paragraph, not as the start of another, and it is
// the only way an empty last paragraph survives the trip.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <string>

namespace rtf {

struct WriteOptions {
    // Write embedded objects as their pictures only (the "without objects" clipboard flavour).
    bool objectsAsPictures = false;
};

// The whole document as RTF. The same document always gives the same bytes.
std::string writeRtf(const Document& document, const WriteOptions& options = {});

// The same, appended to out (which keeps what it held), for callers that reuse one buffer.
void appendRtf(std::string& out, const Document& document, const WriteOptions& options = {});

} // namespace rtf
