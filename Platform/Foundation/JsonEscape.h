#pragma once
// Escaping for hand-built JSON text (lines of a document shown to the user): backslash, double
// quote and U+0000 to U+001F escaped, "\n", "\r", "\t" by name and the others as "\u00xx";
// everything else, '/' and non-ASCII included, as it is.
#include <string>
#include <string_view>

namespace platform::foundation {

void appendJsonEscaped(std::string& out, std::string_view text);
std::string jsonEscaped(std::string_view text);

}  // namespace platform::foundation
