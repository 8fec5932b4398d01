#pragma once
// The dashboard design playground: the window "Dashboard — Design Playground" showing one
// dashboard design at a time over fixed demo data, switched by pills, digits and arrows.
#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel {

namespace DashboardPlaygroundHost {
const playgrounds::PlaygroundDescriptor& descriptor();
// Starts an application object of its own and runs until the window closes.
int run(int argc, char** argv);
}  // namespace DashboardPlaygroundHost

}  // namespace skorvel
