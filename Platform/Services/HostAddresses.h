#pragma once
// The machine's own network addresses, for texts that tell another device where to connect.
#include <functional>
#include <optional>
#include <string>

namespace platform::services {

// The first IPv4 address of an interface that is up and not loopback ("192.168.1.20"); none
// when the machine has no such interface.
std::optional<std::string> firstNonLoopbackIPv4Address();

// Replaces the lookup above (tests); an empty function restores the system's.
void setHostAddressLookupForTesting(std::function<std::optional<std::string>()> lookup);

}  // namespace platform::services
