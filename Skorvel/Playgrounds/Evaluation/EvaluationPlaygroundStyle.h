#pragma once
// The panel look of the classic and refined evaluation designs: `surface0` clipped to a rounded
// rectangle, with a hairline of `border` centred on its outline (half of it outside).
#include "Platform/UI/UI.h"

namespace skorvel {

struct EvaluationPanel {
  double radius;
  platform::ui::View apply(platform::ui::View content) const;
};

}  // namespace skorvel
