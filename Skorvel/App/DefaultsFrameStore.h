#pragma once

// Keeps window frames in the application's user defaults, under "NSWindow Frame <name>".

#include "Platform/Host/FrameStore.h"
#include "Platform/Services/UserDefaults.h"

namespace skorvel {

class DefaultsFrameStore final : public platform::host::FrameStore {
public:
  explicit DefaultsFrameStore(platform::services::UserDefaults& defaults) : defaults_(defaults) {}
  std::optional<QRect> load(const std::string& name) override;
  void save(const std::string& name, const QRect& frame) override;
  static std::string key(const std::string& name) { return "NSWindow Frame " + name; }

private:
  platform::services::UserDefaults& defaults_;
};

}  // namespace skorvel
