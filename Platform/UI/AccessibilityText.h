#pragma once
// How accessibility texts are put together, so a label written by hand reads like the label a
// combined element makes of its parts.
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

struct AccessibilityInfo;

// The parts of a combined element, joined as they are read.
inline constexpr std::string_view kAccessibilityPartSeparator = ", ";

// The label of a control that shows a count beside its title: both, as the control shows them
// ("Err, 1"). An empty count leaves the title alone.
inline std::string accessibilityCountedLabel(std::string_view title, std::string_view count) {
  std::string out(title);
  if (!count.empty()) {
    out += kAccessibilityPartSeparator;
    out += count;
  }
  return out;
}

// What a symbol says inside a combined label: its meaning where it has one ("xmark" says
// "Close"); nothing for a decorative one (arrows, chevrons, dots), so a label never reads a
// symbol's name aloud.
std::optional<std::string_view> spokenSymbolMeaning(std::string_view symbolName);

// For a symbol image labelled by its name, what it says inside a combined label: its meaning, or
// "" for a decorative one. Nothing for any other element, whose label speaks as it is.
std::optional<std::string_view> spokenSymbolPart(const AccessibilityInfo& info);

}  // namespace platform::ui
