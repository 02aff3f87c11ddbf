// Fixed-length texts as the runtime keeps them: blank-padded (type 18), zero-terminated (type 19)
// and length-prefixed (type 20) byte buffers holding UTF-8. A cut never splits a UTF-8 sequence
// (base/utf8.h cuts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Blank-padded text of `size` bytes: the value cut to `size`, then blanks up to `size`.
void assignPadded(char* buffer, std::size_t size, std::string_view value);
// The value of a padded text: its bytes without trailing blanks.
std::string_view paddedValue(const char* buffer, std::size_t size);

// Zero-terminated text in `size` bytes: at most size-1 value bytes, then a zero byte. The rest of
// the buffer is zero-filled so that buffers compare byte for byte. Size 0 leaves the buffer alone.
void assignCString(char* buffer, std::size_t size, std::string_view value);
// The bytes before the first zero byte (all `size` bytes when there is none).
std::string_view cstringValue(const char* buffer, std::size_t size);

// Length-prefixed text in `size` bytes: first byte the length (at most 255 and size-1), then the
// bytes; the rest is zero-filled. Size 0 leaves the buffer alone.
void assignPString(char* buffer, std::size_t size, std::string_view value);
// The value of a length-prefixed text; a length byte beyond the buffer is clipped to it.
std::string_view pstringValue(const char* buffer, std::size_t size);

// Trailing blanks removed (the value of a padded text held in a std::string).
std::string_view trimTrailingBlanks(std::string_view text);

// A blank-padded text buffer of a fixed size, as a procedure declares it (e.g. 50000 bytes for a
// document). The buffer is always exactly size() bytes.
class FixedText {
public:
    explicit FixedText(std::size_t size) : m_bytes(size, ' ') {}

    std::size_t size() const { return m_bytes.size(); }
    char* data() { return m_bytes.data(); }
    const char* data() const { return m_bytes.data(); }

    void assign(std::string_view value) { assignPadded(m_bytes.data(), m_bytes.size(), value); }
    void clear() { m_bytes.assign(m_bytes.size(), ' '); }
    std::string_view value() const { return paddedValue(m_bytes.data(), m_bytes.size()); }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace platform
