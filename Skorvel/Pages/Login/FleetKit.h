#pragma once
// The production onboarding's own small kit: six colours for a black screen, the accent carried
// through the environment (FleetAccent), the brand mark and the controls of the four steps. It is
// dark-only and fixed; its short hover, press and focus animations always run.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::fleet {

namespace FleetTheme {
inline constexpr platform::ui::Color canvas = platform::ui::Color::black();
inline constexpr platform::ui::Color rule = platform::ui::Color::white(1, 0.08);
inline constexpr platform::ui::Color ruleStrong = platform::ui::Color::white(1, 0.14);
inline constexpr platform::ui::Color surface = platform::ui::Color::white(1, 0.04);
inline constexpr platform::ui::Color surfaceHi = platform::ui::Color::white(1, 0.08);
inline constexpr platform::ui::Color cyan = colorFromHex(0x22D3EE);
}  // namespace FleetTheme

// The accent of every accented element under a container; FleetTheme::cyan when none is set.
struct FleetAccent {
  platform::ui::Color color = FleetTheme::cyan;
};
const FleetAccent& cyanAccent();
platform::ui::Color fleetAccent(const platform::ui::Context& ctx);

// A ring with a cross-hair of arms 0.42 of its radius, in the largest centred square 0.6 inside
// the rectangle. Only ever stroked.
QPainterPath fleetMarkPath(const platform::ui::Rect& r);
platform::ui::Shape FleetMark();

// Reports a press on the content (at pointer-down and on every move while held) and its end,
// wherever the pointer is then, beside the content's own click.
platform::ui::View pressEvents(platform::ui::View content, std::function<void()> onPress,
                               std::function<void()> onRelease);

struct FleetBulletLine {
  std::string text;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct FleetPrimaryButton {
  std::string title;
  std::optional<std::string> trailing;
  std::function<void()> action;
  struct State {
    bool hovering = false, pressed = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct FleetGhostButton {
  std::string title;
  std::optional<std::string> icon;
  std::function<void()> action;
  struct State {
    bool hovering = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct FleetSSOChip {
  std::string title;
  std::string systemImage;
  std::function<void()> action;
  struct State {
    bool hovering = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct FleetTextField {
  std::string label;
  std::string placeholder;
  platform::ui::Binding<std::string> text;
  std::optional<std::string> icon;
  struct State {
    bool focused = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct FleetLabeledDivider {
  std::string label;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// One pill per option in order; a click writes that option's value. Values must be distinct.
template <class T>
struct FleetPillPicker {
  std::vector<std::pair<T, std::string>> options;
  platform::ui::Binding<T> selection;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct FleetReadyRow {
  std::string title;
  std::string detail;
  bool checked = false;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// One pill of a picker (shared by every value type).
platform::ui::View fleetPill(const std::string& label, bool selected, platform::ui::Color accent,
                             std::function<void()> select);

template <class T>
platform::ui::View FleetPillPicker<T>::body(platform::ui::Context& ctx) const {
  const platform::ui::Color accent = fleetAccent(ctx);
  platform::ui::Views pills;
  const T current = selection.get ? selection.get() : T{};
  for (const auto& [value, label] : options) {
    auto set = selection.set;
    pills.push_back(fleetPill(label, value == current, accent, [set, value] {
      if (set) set(value);
    }));
  }
  if (pills.empty()) return platform::ui::EmptyView();
  return platform::ui::HStack(platform::ui::VAlign::center, 6, std::move(pills));
}

}  // namespace skorvel::fleet
