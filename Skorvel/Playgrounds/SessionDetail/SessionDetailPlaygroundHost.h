#pragma once
// The session-detail design playground as a program of its own ("sessionDetail"): one window,
// "Session Detail — Design Playground", over the demo fleet; no application state.
#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel {

struct SessionDetailPlaygroundHost {
  SessionDetailPlaygroundHost() = delete;
  static const playgrounds::PlaygroundDescriptor& descriptor();
  static int run(int argc, char** argv);
};

}  // namespace skorvel
