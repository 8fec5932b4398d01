#pragma once
// The workspace design playground: the window "Workspace — Design Playground" with the eight
// designs of the workspace screen, opening on the Workspace page's own view.
#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel {

namespace WorkspacePlaygroundHost {
const playgrounds::PlaygroundDescriptor& descriptor();
// Starts an application object of its own and runs until the window closes.
int run(int argc, char** argv);
}  // namespace WorkspacePlaygroundHost

}  // namespace skorvel
