#pragma once
// Harness mode: a playground shows sample data and nothing else. The application state it may
// build starts no OTLP receiver, folder watcher, device discovery or network client, keeps
// secrets in memory and loads no traces from disk.
#include <functional>

#include "Platform/Foundation/Date.h"
#include "Skorvel/AppState/AppState.h"

namespace skorvel::playgrounds {

// The demo data made at `now` (the playground clock's), an in-memory secure store, no live
// sources and a device browser that never browses.
AppStateEnvironment harnessAppStateEnvironment(platform::foundation::Date now);

}  // namespace skorvel::playgrounds
