#pragma once

// The options skorvel takes, read before anything starts: --help and --version answer and end the
// process without a window or a port; an option it does not know ends it with status 2.

#include <optional>
#include <span>
#include <string>

namespace skorvel {

// The exit status of an argument the program does not take.
inline constexpr int kBadCommandLine = 2;

// What `--help` prints.
std::string usageText();
// What `--version` prints: "Skorvel 0.1.0".
std::string versionText();

// The exit status when the arguments (without the program's name) are answered here, having
// printed the usage, the version or what is wrong; nothing when the program is to start.
std::optional<int> answerCommandLine(std::span<const std::string> arguments);

}  // namespace skorvel
