#pragma once
// Every design playground by name.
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

// A name that is none of the playgrounds'.
struct PlaygroundLookupError {
  std::string name;
  // `unknown playground "x" (playgrounds: dashboard, ...)`.
  std::string description() const;
};

std::expected<const PlaygroundDescriptor*, PlaygroundLookupError> findPlayground(std::string_view name);

// "Flux" among the descriptor's designs, or an error naming them (a playground without designs
// takes none).
std::expected<void, std::string> checkPlaygroundVariant(const PlaygroundDescriptor& playground, std::string_view rawValue);

}  // namespace skorvel::playgrounds
