#pragma once
// Dims what lies beneath and shows a spinner with a message; never takes pointer input.
#include <string>

#include "Platform/UI/Component.h"

namespace skorvel {

struct LoadingOverlayView {
  std::string message;
  bool isVisible = false;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
