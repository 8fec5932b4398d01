#pragma once
// Small pieces the Flywheel screens share: plain buttons, hairlines, the "Retry" button and the
// loading and failure placeholders, and the relative-time subscription.
#include <functional>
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
// Reads the shared relative clock (when there is one), so relative times are redrawn as it ticks.
void followRelativeClock(platform::ui::Context& ctx);

}  // namespace skorvel::flywheelview
