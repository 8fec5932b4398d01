#pragma once
// One snapshot: the real AppCoordinator under the offscreen Qt platform over the current home
// folder, driven to the state the options name, then the main window's root view written as a
// PNG (and its visible texts). Returns the exit status; what went wrong is on standard error.
#include "tools/snapshot/SnapshotOptions.h"

namespace skorvel::snapshot {

enum ExitStatus : int { written = 0, notWritten = 1, badArguments = 2, timedOut = 3, layoutFaults = 4 };

int runSnapshot(const char* programPath, const SnapshotOptions& options);

}  // namespace skorvel::snapshot
