#pragma once
// Small pieces the Flywheel screens share: plain buttons, hairlines, the "Retry" button and the
// loading and failure placeholders, and the relative-time subscription.
#include <functional>
#include <optional>
#include <string>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Component.h"

namespace skorvel::flywheelview {

platform::ui::View plain(platform::ui::View button);
platform::ui::View hairline(platform::ui::Color color);          // horizontal, 1 point
platform::ui::View verticalHairline(platform::ui::Color color);  // vertical, 1 point
// Starts `load` as a new main-thread task on each press.
platform::ui::View retryButton(std::function<platform::concurrency::Task<void>()> load);
platform::ui::View loadingPlaceholder(const std::string& message, bool small);
platform::ui::View errorPlaceholder(const std::string& message, std::function<platform::concurrency::Task<void>()> retry);
// A table cell: `width` points wide, or the rest of the row when none, content at `align`.
platform::ui::View columnCell(platform::ui::View content, std::optional<double> width, platform::ui::HAlign align);
struct TableColumn {
  const char* title;
  std::optional<double> width;  // none: the rest of the row
  platform::ui::HAlign align;
};
inline platform::ui::View inColumn(platform::ui::View content, const TableColumn& column) {
  return columnCell(std::move(content), column.width, column.align);
}
// An upper-cased word on a tinted, outlined rounded rectangle (outcome and severity badges).
platform::ui::View outlinedBadge(const std::string& word, platform::ui::Color color, double horizontal, double vertical);
// The person symbol and the name of whoever owns a remediation.
platform::ui::View assigneeLabel(const std::string& assignee);
// Reads the shared relative clock (when there is one), so relative times are redrawn as it ticks.
void followRelativeClock(platform::ui::Context& ctx);

}  // namespace skorvel::flywheelview
