#pragma once
// The desktop's "reduce motion" accessibility setting, with an override for tests and for the
// user. Sources in order: the override, SKORVEL_REDUCE_MOTION=1/0, the GTK setting
// gtk-enable-animations (settings.ini), else off.
#include <functional>
#include <optional>

namespace platform::host {

class ReduceMotion {
 public:
  static bool isOn();
  static void setOverride(std::optional<bool> value);  // notifies when the effective value changes
  // Re-reads the environment and the desktop setting (e.g. when the application regains focus).
  static void refresh();
  using Observer = std::function<void(bool)>;
  static int observe(Observer observer);
  static void unobserve(int token);
};

}  // namespace platform::host
