#pragma once
// The small controls of the dark Linear style: eyebrow labels, section headers, status pills,
// deltas, key caps, icon buttons, dividers, sparklines and the page background. Each is a value a
// page builds anew at every render from its inputs; only the icon button keeps state (hover).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

// A small upper-case label with wide letter spacing.
struct LinearEyebrow {
  std::string text;
  platform::ui::Color color = LinearPalette::textFaint;
  static std::string displayText(std::string_view text);  // the text in upper case
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A title with an optional subtitle below it and a trailing view kept at least 16 points away.
struct LinearSectionHeader {
  std::string title;
  std::optional<std::string> subtitle;
  platform::ui::View trailing = platform::ui::EmptyView();
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A tone dot and a label in a hairline outline; nothing fills it.
struct LinearStatusPill {
  enum class Tone { nominal, warning, danger, info, neutral };
  std::string label;
  Tone tone = Tone::neutral;
  static platform::ui::Color color(Tone t);
  // The room a pill of this label takes: its dot, the label and their padding.
  static double idealWidth(const std::string& label);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// An arrow that follows the sign of `value` and the magnitude in `format` (printf style, one
// double). The colour follows `good` alone.
struct LinearDelta {
  double value = 0;
  bool good = true;
  std::string format = "%.1f";
  static std::string_view symbolName(double value);
  static platform::ui::Color color(bool good);
  // The magnitude of `value` in `format`; a format that does not take one number falls back to
  // one decimal place rather than reading arguments that are not there.
  static std::string text(double value, std::string_view format);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// One outlined cap per key, 2 points apart.
struct LinearKeyCap {
  std::vector<std::string> keys;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A symbol in a fixed 26 x 26 plain button that lights up under the pointer.
struct LinearIconButton {
  std::string systemName;
  double size = 12;
  bool isEnabled = true;
  std::function<void()> action;
  struct State {
    bool hovered = false;
  };
  static constexpr double kSide = 26;
  static platform::ui::Color glyphColor(bool isEnabled, bool hovered);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// A 1-point line across the space offered.
struct LinearDivider {
  platform::ui::Axis axis = platform::ui::Axis::horizontal;
  platform::ui::Color color = LinearPalette::hairline;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A line through the values scaled to the space offered, with a dot on the last value.
struct LinearSparkline {
  std::vector<double> values;
  platform::ui::Color color = LinearPalette::accent;
  double lineWidth = 1.5;
  // The points the line runs through in a space of `size` (empty below two values).
  static std::vector<platform::ui::Point> points(const std::vector<double>& values, platform::ui::Size size);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The Linear page background: the canvas colour, a faint accent glow from above the top edge,
// and film grain.
struct LinearCanvas {
  static constexpr double kGrainIntensity = 0.018;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
