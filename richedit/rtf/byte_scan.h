// Finding the first byte of a kind in a run of bytes, sixteen at a time where the machine allows:
// the reader's text runs are long and mostly plain ASCII, and a byte-at-a-time loop over them is a
// visible share of a load.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf {

// The index of the first byte from `i` on that is 0x80 or above, or `n`.
inline std::size_t findNonAscii(const unsigned char* bytes, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if (const int mask = _mm_movemask_epi8(v)) return i + std::size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    while (i < n && bytes[i] < 0x80)
        ++i;
    return i;
}

// The index of the first byte from `i` on that is below 0x20 (a control byte), or `n`.
inline std::size_t findControl(const unsigned char* bytes, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // max(v, 0x20) == v exactly for the bytes at or above 0x20.
        const __m128i printable = _mm_cmpeq_epi8(_mm_max_epu8(v, space), v);
        const int mask = ~_mm_movemask_epi8(printable) & 0xFFFF;
        if (mask) return i + std::size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    while (i < n && bytes[i] >= 0x20)
        ++i;
    return i;
}

} // namespace rtf
