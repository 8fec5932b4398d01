#pragma once
// The machine's own name as the system reports it ("studio.local"), for texts that say where
// something runs.
#include <functional>
#include <string>

namespace platform::services {

// The local host name; empty when the system gives none.
std::string localHostName();

// Replaces the lookup above (tests); an empty function restores the system's.
void setHostNameLookupForTesting(std::function<std::string()> lookup);

}  // namespace platform::services
