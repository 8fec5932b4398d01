#include "Skorvel/Playgrounds/Catalog/PlaygroundLauncher.h"

#include <cstdio>
#include <vector>

#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"

namespace skorvel::playgrounds {

std::expected<std::optional<std::string>, std::string> requestedPlayground(std::span<const std::string> arguments) {
  constexpr std::string_view option = "--playground";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::string name;
    if (argument == option) {
      if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))
        return std::unexpected("--playground needs a name (playgrounds: " + playgroundNameChoices() + ")");
      name = arguments[i + 1];
    } else if (argument.starts_with(option) && argument.size() > option.size() && argument[option.size()] == '=') {
      name = std::string(argument.substr(option.size() + 1));
    } else {
      continue;
    }
    if (auto found = findPlayground(name); !found) return std::unexpected(found.error().description());
    return std::optional<std::string>(std::move(name));
  }
  return std::optional<std::string>();
}

std::optional<int> runRequestedPlayground(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto requested = requestedPlayground(arguments);
  if (!requested) {
    std::fprintf(stderr, "skorvel: %s\n", requested.error().c_str());
    return kPlaygroundBadArguments;
  }
  if (!*requested) return std::nullopt;
  return runPlayground(argc, argv, **findPlayground(**requested));
}

}  // namespace skorvel::playgrounds
