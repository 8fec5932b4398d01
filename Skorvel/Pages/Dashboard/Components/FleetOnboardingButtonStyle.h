#pragma once
// The setup screen's buttons: a filled cyan form and a quiet outlined form.
#include "Platform/UI/Controls.h"

namespace skorvel {

class FleetOnboardingButtonStyle : public platform::ui::ButtonStyle {
 public:
  explicit FleetOnboardingButtonStyle(bool prominent = false) : prominent(prominent) {}
  platform::ui::View makeBody(const platform::ui::ButtonStyleConfiguration& configuration) const override;
  bool prominent = false;
};

}  // namespace skorvel
