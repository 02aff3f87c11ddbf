// Reads RTF into an RtfSink. Fed chunk by chunk, so a stream can be parsed as it arrives; groups are
// kept on an explicit stack (no recursion), and no input can make it crash, hang or grow without bound.
#pragma once

#include "richedit/rtf/rtf_document.h"
#include "richedit/rtf/rtf_sink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rtf {

enum class ReadError : std::uint8_t {
    None,
    NotRtf,         // fatal: the input does not begin with "{\rtf"
    TooDeep,        // groups nested deeper than kMaxDepth; the deeper ones were read flat
    Truncated,      // the input ended inside open groups; what was read is kept
    UnmatchedClose, // a '}' closed no group; it was ignored
};

// The first problem met while reading. Only a fatal error means nothing usable was read.
struct ReadStatus {
    ReadError error = ReadError::None;
    std::string message;
    bool fatal() const { return error == ReadError::NotRtf; }
};

class RtfReader {
public:
    // Groups nested deeper than this are read as if their braces were not there.
    static constexpr std::size_t kMaxDepth = 1000;

    explicit RtfReader(RtfSink& sink);
    ~RtfReader();
    RtfReader(const RtfReader&) = delete;
    RtfReader& operator=(const RtfReader&) = delete;

    // Reads the next piece of the document; false once a fatal error stopped the reading.
    bool feed(std::string_view chunk);
    // Ends the input: flushes pending text and calls the sink's finish(). False on a fatal error.
    bool finish();

    const ReadStatus& status() const;

private:
    std::unique_ptr<class ReaderImpl> m_impl;
};

// Reads a whole document; status (optional) receives the first problem met.
Document readRtf(std::string_view rtf, ReadStatus* status = nullptr);

} // namespace rtf
