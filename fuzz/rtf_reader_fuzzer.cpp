// libFuzzer entry for the RTF reader and the plain-text reader: the input is read whole and in two or
// three pieces split at places taken from its own bytes, and both readings must agree.
#include "richedit/rtf/plain_text.h"
#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

rtf::Document readSplit(std::string_view data, std::size_t first, std::size_t second) {
    rtf::DocumentBuilder builder;
    rtf::RtfReader reader(builder);
    reader.feed(data.substr(0, first));
    reader.feed(data.substr(first, second - first));
    reader.feed(data.substr(second));
    reader.finish();
    return builder.takeDocument();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    rtf::ReadStatus status;
    const rtf::Document whole = rtf::readRtf(data, &status);
    if (size > 2) {
        std::size_t first = (bytes[0] * 131u + bytes[size - 1]) % size;
        std::size_t second = (bytes[1] * 257u + bytes[size / 2]) % size;
        if (first > second) std::swap(first, second);
        const rtf::Document split = readSplit(data, first, second);
        if (!(split.paragraphs == whole.paragraphs) || !(split.objects == whole.objects))
            std::abort(); // chunking must never change what is read
    }
    const rtf::Document text = rtf::readPlainText(data);
    (void)rtf::writePlainText(text);
    (void)rtf::writePlainText(whole);
    return 0;
}
