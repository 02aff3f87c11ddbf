// The text class of the utility family: line and word lists and the in-buffer Replace.
#pragma once

#include "util/kx_multi_select.h"

#include "platform/fixed_text.h"

struct KXStringLine {
    char OL[1025] = {};
    std::int32_t LEN = 0;
};

struct KXStringWord {
    char WORD[61] = {};
    std::uint8_t LEN = 0;
    std::int32_t COUNTER = 0;
};

class KXStringClass : public KXMultiSelectClass {
public:
    void Init();
    void Kill();
    ~KXStringClass() override;

    // Replaces every occurrence of `find` (letter case ignored) in the fixed-size buffer; the buffer
    // keeps its size, losing its end or gaining blanks. The search resumes after each inserted
    // replacement, so inserted text is never searched again. The number of replacements.
    int Replace(std::string_view find, std::string_view replacement, char* target, std::size_t size);
    int Replace(std::string_view find, std::string_view replacement, platform::FixedText& target);

    std::unique_ptr<std::vector<KXStringLine>> LINES;
    std::unique_ptr<std::vector<KXStringWord>> WORDS;
};
