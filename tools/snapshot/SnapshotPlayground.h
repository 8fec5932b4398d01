#pragma once
// A design playground's window as a snapshot: its root view offscreen at the options' size, on
// the chosen design, driven by the keys and clicks, then written like a page.
#include <string>

#include "Platform/Host/Content.h"
#include "Platform/UI/ViewHost.h"
#include "tools/snapshot/SnapshotOptions.h"

namespace skorvel::snapshot {

int runPlaygroundSnapshot(const char* programPath, const SnapshotOptions& options);

// Clicks the centre of what shows `text` (see platform::ui::clickPointOf); false when nothing
// reachable shows it.
bool clickText(platform::host::Content& content, platform::ui::ViewHost& host, const std::string& text);

// "nothing to click shows \"TEXT\"".
std::string nothingToClick(const std::string& text);

}  // namespace skorvel::snapshot
