// The code-text generator: derives the "RTF Code" and "Clarion Code" views from the RTF text. Pure
// text work, no user interface.
#pragma once

#include "platform/fixed_text.h"

#include <string>
#include <string_view>

namespace shell {

inline constexpr std::size_t kRtfBufferSize = 50000;   // LOC:RTF
inline constexpr std::size_t kTextBufferSize = 50000;  // LOC:TEXT
inline constexpr std::size_t kCodeBufferSize = 200000; // LOC:CLARIONCODE

// The source (its trailing blanks are not part of it) with every "{" written twice; nothing else
// changes. At most kCodeBufferSize bytes, which a source of kRtfBufferSize never reaches.
std::string MakeCodeText(std::string_view source);

// Copies the RTF into the "RTF Code" buffer unchanged and its code text into the "Clarion Code"
// buffer, each blank-filled to its size. The caller redisplays the views.
void RefreshCodeViews(const platform::FixedText& rtf, platform::FixedText& text, platform::FixedText& code);

} // namespace shell
