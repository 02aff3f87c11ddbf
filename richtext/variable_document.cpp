// The document whose text lives in the control's bound variable, as RTF or plain text.
#include "richtext/control_runtime.h"
#include "richtext/rich_text_control.h"
#include "richtext/rich_text_document.h"

#include "platform/error_manager.h"
#include "platform/fixed_text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace richtext {

namespace {

constexpr int kMaxPStringLength = 255;

} // namespace

RichTextVariableDocument::RichTextVariableDocument(IRichTextControl& control,
                                                   const platform::BoundVariable& binding,
                                                   EngineHandle engine)
    : RichTextDocument(control, binding, engine) {
    if (m_binding.isBound()) {
        const auto size = std::int32_t(std::min<std::size_t>(m_binding.size(), INT32_MAX));
        char* bytes = static_cast<char*>(m_binding.address());
        switch (m_binding.type()) {
        case platform::VarType::String:
            m_data = bytes;
            m_capacity = size;
            break;
        case platform::VarType::CString:
            m_data = bytes;
            m_capacity = std::max(size - 1, 0);
            break;
        case platform::VarType::PString:
            // The length byte counts no further than 255, whatever the variable's size.
            m_data = bytes + 1;
            m_capacity = std::clamp(size - 1, 0, kMaxPStringLength);
            break;
        default:
            break;
        }
        if (size == 0) m_data = nullptr;
    }
    if (!m_data) m_binding = platform::BoundVariable{};
    passDocumentName();
}

void RichTextVariableDocument::SetFileName(const char* name) {
    if (!name) return;
    m_fileName = name;
    passDocumentName();
}

void RichTextVariableDocument::GrowTextLimit(std::int32_t by) {
    // A bound variable's capacity is the limit: more text would not fit into it.
    if (!bound()) RichTextDocument::GrowTextLimit(by);
}

int RichTextVariableDocument::Load() {
    if (!bound()) return streamInMemory(0, nullptr, 0);
    std::size_t length = 0;
    switch (m_binding.type()) {
    case platform::VarType::String:
        length = std::size_t(m_capacity);
        break;
    case platform::VarType::CString:
        length = strnlen(m_data, std::size_t(m_capacity));
        break;
    case platform::VarType::PString:
        length = std::min<std::size_t>(static_cast<unsigned char>(m_data[-1]), std::size_t(m_capacity));
        break;
    default:
        break;
    }
    while (length > 0 && m_data[length - 1] == ' ')
        --length;
    return streamInMemory(m_capacity, m_data, length);
}

int RichTextVariableDocument::Save() {
    IRichTextEdit* e = edit();
    if (!bound()) {
        if (e) e->SetModified(false);
        return 0;
    }
    if (platform::errorCode() == platform::kFileSystemError) platform::clearError();
    std::string text(std::size_t(m_capacity), '\0');
    // The control's own kind (RTF for rich text) unless the program chose a save format: the
    // variable is no file the user chose a format for, and nothing is asked.
    const int n = streamToBuffer(text.size(), text.data(), 0);
    // The text did not fit (or the stream failed): the variable keeps its value and the control
    // stays modified, so nothing is lost.
    if (platform::errorCode() == platform::kFileSystemError) return 0;
    text.resize(std::size_t(n));
    switch (m_binding.type()) {
    case platform::VarType::String:
        platform::assignPadded(m_data, std::size_t(m_capacity), text);
        break;
    case platform::VarType::CString:
        platform::assignCString(m_data, std::size_t(m_capacity) + 1, text);
        break;
    case platform::VarType::PString:
        platform::assignPString(m_data - 1, std::size_t(m_capacity) + 1, text);
        break;
    default:
        break;
    }
    if (IControlRuntime* runtime = controlRuntime(m_control)) runtime->VariableChanged();
    if (e) e->SetModified(false);
    return n;
}

bool RichTextVariableDocument::CommitOnFocusLoss() {
    if (!bound()) return false;
    Save();
    return true;
}

} // namespace richtext
