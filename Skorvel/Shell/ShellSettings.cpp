/*
 * Derives the receiver's host and port, calling the settings' functions anew each time.
 */
#include "Skorvel/Shell/ShellSettings.h"

namespace skorvel::shell {

std::string ShellSettings::receiverHost() const { return receiverBindAll() ? "0.0.0.0" : "localhost"; }

std::uint16_t ShellSettings::clampedReceiverPort() const {
  std::int64_t p = receiverPort();
  if (p < 1) return 4318;
  if (p > 65535) return 65535;
  // The checks above keep this cast from wrapping.
  return static_cast<std::uint16_t>(p);
}

}  // namespace skorvel::shell
