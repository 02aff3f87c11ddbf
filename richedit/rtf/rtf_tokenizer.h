// Splits RTF bytes into tokens. Fed chunk by chunk: a chunk may end anywhere (inside a control word,
// its number, a \'xx escape or \bin data) and the token completes with the next chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rtf {

enum class TokenType : std::uint8_t {
    GroupOpen,
    GroupClose,
    ControlWord,   // name (letters only) in text; param valid when hasParam
    ControlSymbol, // the symbol character in symbol (e.g. '*', '~', '\\', '{', '\n' for "\<newline>")
    Text,          // a run of literal bytes (never braces, backslashes, CR or LF)
    HexByte,       // \'xx; the byte in byte
    Binary,        // a piece of \binN data (one \bin may arrive in several pieces across chunks)
};

struct Token {
    TokenType type = TokenType::Text;
    bool hasParam = false;
    char symbol = 0;
    std::uint8_t byte = 0;
    std::int32_t param = 0;
    std::string_view text; // valid until the next call of next() or feed()
};

class Tokenizer {
public:
    static constexpr std::size_t kMaxWordLength = 32;

    // Starts reading a new chunk; the previous chunk must have been used up (next() returned false).
    void feed(std::string_view chunk);
    // Marks the end of input: a control word cut off by the end still completes.
    void finish();
    // The next token, or false when the chunk is used up (or, after finish(), the input).
    bool next(Token& token);

    // Bytes consumed so far over all chunks (for error messages).
    std::uint64_t offset() const { return m_consumed + std::uint64_t(m_pos); }

private:
    enum class State : std::uint8_t { Normal, Backslash, Word, Sign, Digits, Hex1, Hex2, Binary };

    bool finishWord(Token& token);
    // A control word that ends inside the chunk, read in one pass; false (nothing read) when the
    // chunk ends first and the word goes through the states instead.
    bool wholeWord(Token& token);

    const char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    std::uint64_t m_consumed = 0;
    bool m_atEnd = false;

    State m_state = State::Normal;
    char m_word[kMaxWordLength];
    std::size_t m_wordLength = 0;
    bool m_negative = false;
    bool m_hasDigits = false;
    std::int64_t m_number = 0;
    std::uint8_t m_hexHigh = 0;
    std::uint64_t m_binaryLeft = 0;
};

} // namespace rtf
