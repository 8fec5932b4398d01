#pragma once

#include <string>
#include <string_view>

namespace platform::foundation {

// A value from outside (a path, an error text, peer data) made safe for one log line: CR and LF
// become "\r" and "\n", and a backslash is doubled, so no value can forge a line of its own.
std::string logLineField(std::string_view value);

}  // namespace platform::foundation
