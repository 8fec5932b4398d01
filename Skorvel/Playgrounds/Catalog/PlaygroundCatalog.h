#pragma once
// Every design playground by name, built or not yet.
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel::playgrounds {

// The names `--playground` takes, in this order.
std::span<const std::string_view> playgroundNames();
// "dashboard, traceViewer, ..., onboarding".
std::string playgroundNameChoices();

struct PlaygroundLookupError {
  enum class Kind { unknownName, notBuiltYet };
  Kind kind;
  std::string name;
  // `unknown playground "x" (playgrounds: dashboard, ...)` or
  // `the playground "x" is not built yet (built: onboarding)`.
  std::string description() const;
};

std::expected<const PlaygroundDescriptor*, PlaygroundLookupError> findPlayground(std::string_view name);

// "Flux" among the descriptor's designs, or an error naming them (a playground without designs
// takes none).
std::expected<void, std::string> checkPlaygroundVariant(const PlaygroundDescriptor& playground, std::string_view rawValue);

}  // namespace skorvel::playgrounds
