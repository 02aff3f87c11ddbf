/*
 * Converts a property value held as a text or an integer into either form; toInt32 and toBool
 * build on toInt.
 */
#include "platform/prop_value.h"

#include <charconv>

namespace platform {

std::string PropValue::toText() const {
    if (const auto* text = std::get_if<std::string>(&m_value)) return *text;
    return std::to_string(std::get<std::int64_t>(m_value));
}

std::int64_t PropValue::toInt() const {
    if (const auto* number = std::get_if<std::int64_t>(&m_value)) return *number;
    const std::string& text = std::get<std::string>(m_value);
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '+') ++i;
    std::int64_t value = 0;
    // from_chars accepts '-' and stops at the first non-digit: "  +7x" gives 7, and text without
    // digits or out of range gives 0.
    auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

} // namespace platform
