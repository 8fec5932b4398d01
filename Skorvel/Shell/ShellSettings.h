#pragma once
// The settings the shell reads at the moment it draws: the account gate and the receiver's
// address. The application fills them from its user defaults; tests set them directly.
#include <cstdint>
#include <functional>
#include <string>

namespace skorvel::shell {

struct ShellSettings {
  std::function<bool()> isAccountGateEnabled = [] { return true; };
  std::function<bool()> receiverBindAll = [] { return false; };
  std::function<std::int64_t()> receiverPort = [] { return std::int64_t(4318); };

  // "0.0.0.0" when bind-all is on, else "localhost".
  std::string receiverHost() const;
  // Below 1 → 4318, above 65535 → 65535.
  std::uint16_t clampedReceiverPort() const;
};

}  // namespace skorvel::shell
