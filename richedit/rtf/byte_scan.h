// Finding the first byte of a kind in a run of bytes, sixteen at a time where the machine allows:
// the reader's text runs are long and mostly plain ASCII, and a byte-at-a-time loop over them is a
// visible share of a load. The tokenizer, the reader and the paragraph writer scan with these.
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

// The index of the first byte from `i` on that ends a run of RTF text ('{', '}', '\\', CR or LF),
// or `n`.
inline std::size_t findTextStop(const unsigned char* bytes, std::size_t i, std::size_t n) {
    const auto stop = [](unsigned char b) {
        return b == '{' || b == '}' || b == '\\' || b == '\r' || b == '\n';
    };
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i braces = _mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
        const __m128i stops = _mm_or_si128(_mm_or_si128(braces, breaks), _mm_cmpeq_epi8(v, backslash));
        if (const int mask = _mm_movemask_epi8(stops)) return i + std::size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    while (i < n && !stop(bytes[i]))
        ++i;
    return i;
}

} // namespace rtf
