// libFuzzer entry for "saving never changes the text": whatever the input, reading it, saving it as
// RTF, reading that and saving again gives the same text after both readings and the same bytes from
// both saves. Checked on the reader and writer alone (the document model) and through the engine's
// document (an engine window, offscreen).
#include "fuzz_support.h"

#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"

#include <cstdio>

namespace {

[[noreturn]] void differs(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "roundtrip_fuzzer: %s differs after saving (%zu bytes, then %zu)\n", what, first.size(),
                 second.size());
    std::abort();
}

void modelRoundTrip(std::string_view input) {
    const rtf::Document read = rtf::readRtf(input);
    const std::string saved = rtf::writeRtf(read);
    const rtf::Document again = rtf::readRtf(saved);
    if (read.plainText() != again.plainText()) differs("the model's text", read.plainText(), again.plainText());
    const std::string savedAgain = rtf::writeRtf(again);
    if (saved != savedAgain) differs("the model's RTF", saved, savedAgain);
}

void engineRoundTrip(std::string_view input) {
    richedit::RichEditWindow first;
    first.exLimitText(-1);
    fuzzsupport::streamIn(first, richedit::SF_RTF, input);
    const std::string text = first.getTextRange(0, -1);
    const std::string saved = fuzzsupport::streamOut(first, richedit::SF_RTF);

    richedit::RichEditWindow second;
    second.exLimitText(-1);
    fuzzsupport::streamIn(second, richedit::SF_RTF, saved);
    const std::string textAgain = second.getTextRange(0, -1);
    if (text != textAgain) differs("the engine's text", text, textAgain);
    const std::string savedAgain = fuzzsupport::streamOut(second, richedit::SF_RTF);
    if (saved != savedAgain) differs("the engine's RTF", saved, savedAgain);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    modelRoundTrip(input);
    engineRoundTrip(input);
    return 0;
}
