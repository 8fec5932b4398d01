#pragma once
// How accessibility texts are put together, so a label written by hand reads like the label a
// combined element makes of its parts.
#include <string>
#include <string_view>

namespace platform::ui {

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

}  // namespace platform::ui
