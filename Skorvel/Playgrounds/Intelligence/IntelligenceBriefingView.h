#pragma once
#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"

namespace skorvel::intelligenceplayground {

struct IntelligenceBriefingView {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::intelligenceplayground
