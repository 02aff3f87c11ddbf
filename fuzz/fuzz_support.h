// What the engine's fuzz targets share: a QApplication on the offscreen platform, streaming to and
// from strings through an engine window, and the heap as the sanitizer's allocator counts it.
#pragma once

#include "richedit/rich_edit_window.h"

#include <QApplication>
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace fuzzsupport {

inline void startApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "scrivlet_fuzzer";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

inline std::size_t heapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}

// Streams the bytes in, in the engine's pieces; `between` runs before every piece.
inline void streamIn(richedit::RichEditWindow& w, std::uint32_t format, std::string_view bytes,
                     const std::function<void()>& between = {}) {
    std::size_t pos = 0;
    richedit::EditStream s;
    s.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        if (between) between();
        const std::size_t n = std::min(std::size_t(size), bytes.size() - pos);
        std::copy_n(bytes.data() + pos, n, buffer);
        pos += n;
        *transferred = std::int32_t(n);
        return 0;
    };
    w.streamIn(format, s);
}

inline std::string streamOut(richedit::RichEditWindow& w, std::uint32_t format,
                             const std::function<void()>& between = {}) {
    std::string out;
    richedit::EditStream s;
    s.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        if (between) between();
        out.append(buffer, std::size_t(size));
        *transferred = size;
        return 0;
    };
    w.streamOut(format, s);
    return out;
}

} // namespace fuzzsupport

// Every engine target needs the application before its first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::startApplication();
    return 0;
}
