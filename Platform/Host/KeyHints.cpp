#include "Platform/Host/KeyHints.h"

namespace platform::host {

std::string_view commandModifierName() {
#ifdef __APPLE__
  return "\u2318";
#else
  return "Ctrl";
#endif
}

std::string_view optionModifierName() {
#ifdef __APPLE__
  return "\u2325";
#else
  return "Alt";
#endif
}

std::string_view returnKeyName() {
#ifdef __APPLE__
  return "\u21B5";
#else
  return "Enter";
#endif
}

std::string commandKeyHint(std::string_view key) {
#ifdef __APPLE__
  return std::string(commandModifierName()) + std::string(key);
#else
  return std::string(commandModifierName()) + "+" + std::string(key);
#endif
}

std::string commandShiftKeyHint(std::string_view key) {
#ifdef __APPLE__
  return "\u21e7" + std::string(commandModifierName()) + std::string(key);
#else
  return std::string(commandModifierName()) + "+Shift+" + std::string(key);
#endif
}

}  // namespace platform::host
