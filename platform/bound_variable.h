// A variable of a procedure bound to a control: the type code, the address of the procedure's own
// buffer and its size in bytes. The runtime copies between it and the control on display and on
// acceptance; it never owns the buffer.
#pragma once

#include "platform/fixed_text.h"
#include "platform/runtime_ids.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class BoundVariable {
public:
    BoundVariable() = default;
    BoundVariable(VarType type, void* address, std::size_t size)
        : m_type(type), m_address(address), m_size(address ? size : 0) {}

    static BoundVariable padded(FixedText& text) { return {VarType::String, text.data(), text.size()}; }
    static BoundVariable padded(char* buffer, std::size_t size) { return {VarType::String, buffer, size}; }
    static BoundVariable cstring(char* buffer, std::size_t size) { return {VarType::CString, buffer, size}; }
    static BoundVariable pstring(char* buffer, std::size_t size) { return {VarType::PString, buffer, size}; }
    static BoundVariable byte(std::uint8_t& value) { return {VarType::Byte, &value, 1}; }
    static BoundVariable longInt(std::int32_t& value) { return {VarType::Long, &value, 4}; }

    bool isBound() const { return m_address != nullptr && m_type != VarType::None; }
    VarType type() const { return m_type; }
    int typeCode() const { return static_cast<int>(m_type); }
    void* address() const { return m_address; }
    std::size_t size() const { return m_size; }
    bool isText() const;

    // The value as text: texts without padding or terminator, numbers in decimal.
    std::string text() const;
    // Stores a text: texts are cut at a character boundary and padded or terminated; numbers take
    // the number the text starts with.
    void setText(std::string_view value) const;
    std::int64_t integer() const;
    void setInteger(std::int64_t value) const;

    bool operator==(const BoundVariable& other) const = default;

private:
    VarType m_type = VarType::None;
    void* m_address = nullptr;
    std::size_t m_size = 0;
};

} // namespace platform
