#pragma once
// The stateless chrome of the production pages drawn in the dark Linear colours: the page canvas
// (optionally grained), the centred empty state with its ghost action button, the inspector
// card, the table-row background, the toolbar pill and the toast. Hover and selection come from
// the caller; none of these tracks the pointer, starts a timer or animates by itself.
#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/View.h"

namespace skorvel {

// The page's content in the top leading corner over the canvas colour; grain, when on, touches
// only the colour layer.
struct LinearRouteCanvas {
  platform::ui::Color canvas;
  bool usesGrain = false;
  double grainIntensity = 0.012;
  platform::ui::View content;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// An icon, an eyebrow, a title, a wrapped detail and, when both a title and an action are given,
// a ghost button; centred on the Linear canvas.
struct LinearRouteEmptyState {
  std::string icon;
  std::string eyebrow;
  std::string title;
  std::string detail;
  std::optional<std::string> actionTitle;
  std::function<void()> action;
  static constexpr double kDetailMaxWidth = 460;
  bool showsAction() const { return actionTitle.has_value() && bool(action); }
  platform::ui::View body(platform::ui::Context& ctx) const;
};

class LinearGhostButtonStyle : public platform::ui::ButtonStyle {
 public:
  platform::ui::View makeBody(const platform::ui::ButtonStyleConfiguration& configuration) const override;
};

struct LinearInspectorCard {
  double padding = 16;
  platform::ui::View content;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The full-width background of a table row: the selected fill and accent bar, or the hover fill.
struct LinearTableRow {
  bool isSelected = false;
  bool isHovered = false;
  platform::ui::Color accent;
  platform::ui::View content;
  static platform::ui::Color fill(bool isSelected, bool isHovered);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A capsule label; the caller wraps it in a button and keeps the selection.
struct LinearToolbarPill {
  bool isSelected = false;
  platform::ui::View content;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct LinearToast {
  std::string systemImage;
  std::string title;
  platform::ui::Color tint;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
