// libFuzzer entry for the whole import path: the input streamed into an engine window (offscreen,
// detecting addresses as the host control does), as RTF or, when it does not begin as RTF, as text,
// and streamed out again as RTF and as text. An input whose heap at its peak grows by more than
// kHeapPerInputByte times its size plus kHeapConstant is a finding (the process aborts), as is one
// that runs longer than run.sh's limit.
#include "fuzz_support.h"

#include <cstdio>

namespace {

// An empty line of text costs the document about 110 bytes (Qt's block and fragment), the most any
// one input byte costs; this leaves room for the arrays Qt doubles as they grow.
constexpr double kHeapPerInputByte = 300;
constexpr std::size_t kHeapConstant = std::size_t(64) << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t before = fuzzsupport::heapInUse();
    std::size_t peak = before;
    const auto sample = [&] { peak = std::max(peak, fuzzsupport::heapInUse()); };
    {
        richedit::RichEditWindow window;
        window.exLimitText(-1);
        window.autoUrlDetect(true); // as the host control has it
        fuzzsupport::streamIn(window, richedit::SF_RTF, input, sample);
        sample();
        (void)fuzzsupport::streamOut(window, richedit::SF_RTF, sample);
        (void)fuzzsupport::streamOut(window, richedit::SF_TEXT, sample);
        sample();
    }
    const double allowed = kHeapPerInputByte * double(size) + double(kHeapConstant);
    if (double(peak - before) > allowed) {
        std::fprintf(stderr, "document_fuzzer: %zu input bytes took %zu bytes of heap at the peak\n", size,
                     peak - before);
        std::abort();
    }
    return 0;
}
