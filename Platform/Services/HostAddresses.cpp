/*
 * Walks the system's interface list for the first usable IPv4 address and returns it as dotted
 * text, unless an installed lookup answers instead. That lookup is shared by all threads, so a
 * mutex guards both reading and replacing it.
 */
#include "Platform/Services/HostAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <mutex>

namespace platform::services {

namespace {
std::mutex lookupMutex;
std::function<std::optional<std::string>()>& lookupOverride() {
  static std::function<std::optional<std::string>()> f;
  return f;
}

std::optional<std::string> systemLookup() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) found = text;
  }
  freeifaddrs(list);
  return found;
}
}  // namespace

std::optional<std::string> firstNonLoopbackIPv4Address() {
  // Copied under the lock but called after its release, so a lookup may install another without
  // deadlocking.
  std::function<std::optional<std::string>()> f;
  {
    std::lock_guard lock(lookupMutex);
    f = lookupOverride();
  }
  return f ? f() : systemLookup();
}

void setHostAddressLookupForTesting(std::function<std::optional<std::string>()> lookup) {
  std::lock_guard lock(lookupMutex);
  lookupOverride() = std::move(lookup);
}

}  // namespace platform::services
