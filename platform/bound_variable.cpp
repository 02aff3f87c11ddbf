/*
 * Converts between a bound buffer and text or integers by its type code: text types go through the
 * padded, C-string and P-string helpers, Byte and Long are stored directly, and each side falls
 * back to the other for the types it does not hold directly. An unbound variable reads as empty
 * text or 0 and ignores writes.
 */
#include "platform/bound_variable.h"

#include "platform/prop_value.h"

#include <cstring>

namespace platform {

bool BoundVariable::isText() const {
    return m_type == VarType::String || m_type == VarType::CString || m_type == VarType::PString;
}

std::string BoundVariable::text() const {
    if (!isBound()) return {};
    const char* bytes = static_cast<const char*>(m_address);
    switch (m_type) {
    case VarType::String:
        return std::string(paddedValue(bytes, m_size));
    case VarType::CString:
        return std::string(cstringValue(bytes, m_size));
    case VarType::PString:
        return std::string(pstringValue(bytes, m_size));
    default:
        // A number type is shown in decimal, as its integer gives it.
        return std::to_string(integer());
    }
}

void BoundVariable::setText(std::string_view value) const {
    if (!isBound()) return;
    char* bytes = static_cast<char*>(m_address);
    switch (m_type) {
    case VarType::String:
        assignPadded(bytes, m_size, value);
        break;
    case VarType::CString:
        assignCString(bytes, m_size, value);
        break;
    case VarType::PString:
        assignPString(bytes, m_size, value);
        break;
    default:
        // The text is parsed by PropValue and stored through setInteger.
        setInteger(PropValue(value).toInt());
        break;
    }
}

std::int64_t BoundVariable::integer() const {
    if (!isBound()) return 0;
    switch (m_type) {
    case VarType::Byte:
        // A byte reads unsigned, from 0 to 255.
        return *static_cast<const std::uint8_t*>(m_address);
    case VarType::Long: {
        std::int32_t value;
        // memcpy reads the four bytes without assuming the buffer's alignment.
        std::memcpy(&value, m_address, sizeof value);
        return value;
    }
    default:
        // Any type other than Byte and Long is read through its text.
        return PropValue(text()).toInt();
    }
}

void BoundVariable::setInteger(std::int64_t value) const {
    if (!isBound()) return;
    switch (m_type) {
    case VarType::Byte:
        *static_cast<std::uint8_t*>(m_address) = static_cast<std::uint8_t>(value);
        break;
    case VarType::Long: {
        // Narrowed to 32 bits before the four bytes are copied into the buffer.
        auto narrow = static_cast<std::int32_t>(value);
        std::memcpy(m_address, &narrow, sizeof narrow);
        break;
    }
    default:
        // Other types store the decimal text through setText.
        setText(std::to_string(value));
        break;
    }
}

} // namespace platform
