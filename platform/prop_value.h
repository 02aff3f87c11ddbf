// The value of a control property: a text (UTF-8 bytes) or an integer. Reading converts as the
// runtime does: a number reads as its decimal text, a text reads as the number it starts with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class PropValue {
public:
    PropValue() : m_value(std::int64_t(0)) {}
    PropValue(int value) : m_value(std::int64_t(value)) {}
    PropValue(std::int64_t value) : m_value(value) {}
    PropValue(bool value) : m_value(std::int64_t(value ? 1 : 0)) {}
    PropValue(std::string value) : m_value(std::move(value)) {}
    PropValue(std::string_view value) : m_value(std::string(value)) {}
    PropValue(const char* value) : m_value(std::string(value ? value : "")) {}

    bool isText() const { return std::holds_alternative<std::string>(m_value); }
    std::string toText() const;
    std::int64_t toInt() const;
    int toInt32() const { return static_cast<int>(toInt()); }
    bool toBool() const { return toInt() != 0; }

    bool operator==(const PropValue& other) const = default;

private:
    std::variant<std::int64_t, std::string> m_value;
};

} // namespace platform
