#pragma once
// The trace viewer design playground: the window "ZolvaViewer — Design Playground" with the
// event-stream screen over the trace viewer's sample data. It has no designs to choose between;
// closing the window ends the program.
#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel {

namespace TraceViewerPlaygroundHost {
const playgrounds::PlaygroundDescriptor& descriptor();
// Starts an application object of its own and runs until the window closes.
int run(int argc, char** argv);
}  // namespace TraceViewerPlaygroundHost

}  // namespace skorvel
