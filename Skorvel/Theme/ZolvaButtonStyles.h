#pragma once
// The filled teal primary action and the outlined secondary action. Fixed tokens: the same in
// every theme mode.
#include "Platform/UI/Controls.h"

namespace skorvel {

class ZolvaPrimaryButtonStyle : public platform::ui::ButtonStyle {
 public:
  platform::ui::View makeBody(const platform::ui::ButtonStyleConfiguration& configuration) const override;
};

class ZolvaSecondaryButtonStyle : public platform::ui::ButtonStyle {
 public:
  platform::ui::View makeBody(const platform::ui::ButtonStyleConfiguration& configuration) const override;
};

}  // namespace skorvel
