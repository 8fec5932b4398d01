#pragma once

// Quoting for a POSIX shell, for command lines shown to a user to copy: whatever the text holds, the
// shell reads it back as one word, exactly.

#include <string>
#include <string_view>

namespace platform::foundation {

// The text in single quotes, each ' in it written as '\''.
std::string shellQuoted(std::string_view text);

}  // namespace platform::foundation
