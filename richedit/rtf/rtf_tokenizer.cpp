/*
 * Splits RTF bytes into tokens: braces, text runs, control words and symbols, \'xx bytes and \bin
 * data. It works incrementally over the chunks given to feed. next returns false when a chunk runs
 * out mid-token, and m_state, together with m_word, m_number and m_hexHigh, carries the partial
 * token over to the next chunk. After finish, a word cut off by the end is still emitted. Text and
 * binary tokens view the chunk's bytes, while control words view the tokenizer's own m_word
 * buffer.
 */
#include "richedit/rtf/rtf_tokenizer.h"

#include "richedit/rtf/byte_scan.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rtf {

namespace {

inline bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Larger values are no longer accumulated; they clamp to 32 bits anyway.
constexpr std::int64_t kNumberCeiling = std::int64_t(1) << 40;

} // namespace

void Tokenizer::feed(std::string_view chunk) {
    // m_consumed adds the position reached in the previous chunk, so it counts input bytes before
    // the current chunk.
    m_consumed += m_pos;
    m_data = chunk.data();
    m_size = chunk.size();
    m_pos = 0;
}

void Tokenizer::finish() {
    m_atEnd = true;
}

// The parameter is clamped to 32 bits, so \fs99999999999 gives 2147483647. Only \bin with a
// positive parameter switches to Binary; \bin0 and \bin-5 leave the tokenizer in Normal.
bool Tokenizer::finishWord(Token& token) {
    token.type = TokenType::ControlWord;
    token.text = std::string_view(m_word, m_wordLength);
    token.hasParam = m_hasDigits;
    std::int64_t value = m_negative ? -m_number : m_number;
    if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) value = std::numeric_limits<std::int32_t>::min();
    token.param = m_hasDigits ? std::int32_t(value) : 0;
    m_state = State::Normal;
    if (m_hasDigits && value > 0 && token.text == "bin") {
        m_binaryLeft = std::uint64_t(value);
        m_state = State::Binary;
    }
    return true;
}

// Fast path for a word whose end is inside this chunk. It returns false without moving m_pos when
// the word, its sign, its digits or the delimiter after them reaches the chunk end, so the
// stateful Word path takes over.
bool Tokenizer::wholeWord(Token& token) {
    const char* d = m_data;
    const std::size_t n = m_size;
    std::size_t i = m_pos;
    while (i < n && isLetter(d[i]))
        ++i;
    if (i >= n) return false;
    const std::size_t letters = i - m_pos;
    bool negative = false;
    bool hasDigits = false;
    std::int64_t number = 0;
    bool spaceEnds = true;
    // A hyphen is a sign only before a digit. Otherwise, as in the Sign state, the word has no
    // parameter and the byte after the hyphen, even a space, is not consumed.
    if (d[i] == '-') {
        if (i + 1 >= n) return false;
        ++i;
        if (isDigit(d[i]))
            negative = true;
        else
            spaceEnds = false; // the hyphen is dropped and what follows it is read as usual
    }
    if (spaceEnds && isDigit(d[i])) {
        for (; i < n && isDigit(d[i]); ++i)
            if (number < kNumberCeiling) number = number * 10 + (d[i] - '0');
        if (i >= n) return false;
        hasDigits = true;
    }
    if (spaceEnds && d[i] == ' ') ++i;
    // Letters past kMaxWordLength are dropped, but m_pos still moves past all of them.
    m_wordLength = std::min(letters, kMaxWordLength);
    std::memcpy(m_word, d + m_pos, m_wordLength);
    m_negative = negative;
    m_hasDigits = hasDigits;
    m_number = number;
    m_pos = i;
    return finishWord(token);
}

bool Tokenizer::next(Token& token) {
    for (;;) {
        if (m_pos >= m_size) {
            // The chunk is used up. Until finish is called, a half-read token waits in m_state for
            // the next feed.
            if (!m_atEnd) return false;
            // The input ended: a word cut off by the end is still a word; anything else half-read
            // (a lone backslash, half an escape, missing \bin bytes) is dropped.
            const State state = m_state;
            m_state = State::Normal;
            if (state == State::Word || state == State::Sign || state == State::Digits) {
                finishWord(token);
                m_state = State::Normal;
                return true;
            }
            return false;
        }
        switch (m_state) {
        case State::Normal: {
            const char c = m_data[m_pos];
            switch (c) {
            case '{':
                ++m_pos;
                token.type = TokenType::GroupOpen;
                return true;
            case '}':
                ++m_pos;
                token.type = TokenType::GroupClose;
                return true;
            case '\\':
                ++m_pos;
                m_state = State::Backslash;
                continue;
            // Bare CR and LF outside an escape are skipped and never reach the text.
            case '\r':
            case '\n':
                ++m_pos;
                continue;
            default: {
                const std::size_t start = m_pos;
                // The byte at m_pos is known to be ordinary, so the search starts one byte later
                // and a text token always holds at least one byte.
                const std::size_t i =
                    findTextStop(reinterpret_cast<const unsigned char*>(m_data), m_pos + 1, m_size);
                m_pos = i;
                token.type = TokenType::Text;
                token.text = std::string_view(m_data + start, i - start);
                return true;
            }
            }
        }
        case State::Backslash: {
            // If wholeWord gives up, m_pos has not moved, so the first letter is read again here
            // and the Word state collects the rest across chunks.
            if (isLetter(m_data[m_pos]) && wholeWord(token)) return true;
            const char c = m_data[m_pos++];
            if (isLetter(c)) {
                m_word[0] = c;
                m_wordLength = 1;
                m_negative = false;
                m_hasDigits = false;
                m_number = 0;
                m_state = State::Word;
                continue;
            }
            if (c == '\'') {
                m_state = State::Hex1;
                continue;
            }
            m_state = State::Normal;
            token.type = TokenType::ControlSymbol;
            // A backslash before CR yields the same symbol as one before LF.
            token.symbol = c == '\r' ? '\n' : c;
            return true;
        }
        case State::Word: {
            while (m_pos < m_size && isLetter(m_data[m_pos])) {
                // Letters past the longest legal word are dropped; the word still ends at the first
                // non-letter, so an overlong word cannot swallow the text after it.
                if (m_wordLength < kMaxWordLength) m_word[m_wordLength++] = m_data[m_pos];
                ++m_pos;
            }
            // The word may go on in the next chunk; the loop top then returns false, or emits the
            // word once finish was called.
            if (m_pos >= m_size) continue;
            const char c = m_data[m_pos];
            if (c == '-') {
                ++m_pos;
                m_state = State::Sign;
                continue;
            }
            if (isDigit(c)) {
                m_state = State::Digits;
                continue;
            }
            // A single space after the word belongs to it and is consumed; any other delimiter is
            // left for the next token.
            if (c == ' ') ++m_pos;
            return finishWord(token);
        }
        case State::Sign:
            // m_pos is in range here because the loop top returns first when the chunk is used up.
            if (isDigit(m_data[m_pos])) {
                m_negative = true;
                m_state = State::Digits;
                continue;
            }
            // A hyphen with no digits after it: the word has no parameter and the hyphen is dropped.
            return finishWord(token);
        case State::Digits: {
            while (m_pos < m_size && isDigit(m_data[m_pos])) {
                m_hasDigits = true;
                if (m_number < kNumberCeiling) m_number = m_number * 10 + (m_data[m_pos] - '0');
                ++m_pos;
            }
            if (m_pos >= m_size) continue;
            if (m_data[m_pos] == ' ') ++m_pos;
            return finishWord(token);
        }
        // Example: \'zq is no escape, so z and q are read as text.
        case State::Hex1: {
            const int v = hexValue(m_data[m_pos]);
            if (v < 0) {
                // Not an escape after all: the \' is dropped and the byte is read as usual.
                m_state = State::Normal;
                continue;
            }
            ++m_pos;
            m_hexHigh = std::uint8_t(v);
            m_state = State::Hex2;
            continue;
        }
        case State::Hex2: {
            const int v = hexValue(m_data[m_pos]);
            m_state = State::Normal;
            token.type = TokenType::HexByte;
            // Example: \'4g gives byte 0x04 and then the text g; \'41 gives 0x41.
            if (v < 0) {
                // One digit only: its value is the byte; the other byte is read as usual.
                token.byte = m_hexHigh;
                return true;
            }
            ++m_pos;
            token.byte = std::uint8_t(m_hexHigh << 4 | v);
            return true;
        }
        case State::Binary: {
            // Binary data can span chunks. With \bin10 and 4 bytes left in this chunk, the
            // tokenizer yields a 4-byte token now and a 6-byte token from the next chunk.
            std::size_t n = m_size - m_pos;
            if (std::uint64_t(n) > m_binaryLeft) n = std::size_t(m_binaryLeft);
            token.type = TokenType::Binary;
            token.text = std::string_view(m_data + m_pos, n);
            m_pos += n;
            m_binaryLeft -= n;
            if (m_binaryLeft == 0) m_state = State::Normal;
            return true;
        }
        }
    }
}

} // namespace rtf
