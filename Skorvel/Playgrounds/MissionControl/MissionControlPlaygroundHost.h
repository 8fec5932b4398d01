#pragma once
// The Mission Control design playground: the window "Mission Control — Design Playground" over the
// seeded demo fleet, one of ten designs at a time.
#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel {

namespace MissionControlPlaygroundHost {
const playgrounds::PlaygroundDescriptor& descriptor();
// Starts an application object of its own and runs until the window closes.
int run(int argc, char** argv);
}  // namespace MissionControlPlaygroundHost

}  // namespace skorvel
