#pragma once
// `skorvel --playground NAME`: main() asks before it makes its application object, and runs the
// playground instead (which makes its own).
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace skorvel::playgrounds {

// The exit status of a bad `--playground` (unknown, not built, no name).
inline constexpr int kPlaygroundBadArguments = 2;

// The name after `--playground` (or in `--playground=NAME`), nothing without the option, an error
// line when the name is missing or unknown.
std::expected<std::optional<std::string>, std::string> requestedPlayground(std::span<const std::string> arguments);

// Runs the playground the arguments ask for and returns its exit status (2 with a line on
// standard error for a bad name); nothing when no playground is asked for.
std::optional<int> runRequestedPlayground(int argc, char** argv);

}  // namespace skorvel::playgrounds
