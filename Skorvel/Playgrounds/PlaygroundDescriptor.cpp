#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel::playgrounds {

int runPlayground(int argc, char** argv, const PlaygroundDescriptor& playground) {
  return runPlaygroundApplication(argc, argv, playground.window,
                                  [&playground] { return playground.makeRoot(std::nullopt); });
}

}  // namespace skorvel::playgrounds
