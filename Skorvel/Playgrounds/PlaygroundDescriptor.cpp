#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel::playgrounds {

int runPlayground(int argc, char** argv, const PlaygroundDescriptor& playground) {
  return runPlaygroundApplication(argc, argv, playground.window,
                                  [&playground] { return playground.makeRoot(std::nullopt); });
}

const PlaygroundStartOption* findStartOption(const PlaygroundDescriptor& playground, std::string_view option) {
  for (const auto& candidate : playground.startOptions)
    if (candidate.option == option) return &candidate;
  return nullptr;
}

}  // namespace skorvel::playgrounds
