/*
 * Answers with the installed lookup if there is one, otherwise with what gethostname reports,
 * turning a failure into an empty string.
 */
#include "Platform/Services/HostName.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>

namespace platform::services {

namespace {

std::function<std::string()>& lookupOverride() {
  static std::function<std::string()> lookup;
  return lookup;
}

std::string systemHostName() {
  // One byte is held back and stays zero, because a truncated name need not come back terminated.
  std::array<char, 256> buffer{};
  if (::gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
  buffer.back() = '\0';
  return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

}  // namespace

std::string localHostName() {
  if (const auto& lookup = lookupOverride()) return lookup();
  return systemHostName();
}

void setHostNameLookupForTesting(std::function<std::string()> lookup) { lookupOverride() = std::move(lookup); }

}  // namespace platform::services
