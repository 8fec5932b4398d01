/*
 * Composes shared view pieces from platform UI primitives and theme values, keeping no state of
 * its own. The failure placeholder hands its retry callback to the retry button, so a press there
 * ends in the caller's load.
 */
#include "Skorvel/Flywheel/Views/FlywheelViewPieces.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/RelativeClock.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::flywheelview {

namespace ui = platform::ui;
namespace pc = platform::concurrency;

ui::View plain(ui::View button) { return button.buttonStyle(ui::PlainButtonStyle{}); }

// The width is left to the layout and only the height is fixed; the vertical variant swaps the
// two.
ui::View hairline(ui::Color color) { return ui::Rectangle().fill(color).frame(std::nullopt, 1); }

ui::View verticalHairline(ui::Color color) { return ui::Rectangle().fill(color).frame(1, std::nullopt); }

ui::View retryButton(std::function<pc::Task<void>()> load) {
  ui::View label = ui::Text("Retry")
                       .font(Zolva::Font::badge)
                       .foreground(Zolva::Color::accent)
                       .padding(10, 4)
                       .background(Zolva::Color::accent.opacity(0.12), ui::RoundedRectangle(4));
  // The press handler owns `load`, so whatever it captures must stay valid as long as the button
  // does. A press does not wait for an earlier one, so `load` must cope with overlapping runs.
  return plain(ui::Button(label, [load = std::move(load)] { pc::spawnOnMain(load()); }));
}

// `small` shrinks the spinner to 0.6 of its size; the message keeps its font.
ui::View loadingPlaceholder(const std::string& message, bool small) {
  return ui::VStack(ui::HAlign::center, 6,
                    {ui::ProgressView().scaleEffect(small ? 0.6 : 1.0),
                     ui::Text(message).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View errorPlaceholder(const std::string& message, std::function<pc::Task<void>()> retry) {
  return ui::VStack(ui::HAlign::center, 6,
                    {ui::Image("exclamationmark.triangle").font(ui::Font::system(20)).foreground(Zolva::Color::error),
                     ui::Text(message)
                         .font(Zolva::Font::caption)
                         .foreground(Zolva::Color::textMuted)
                         .multilineTextAlignment(ui::TextAlignment::center),
                     retryButton(std::move(retry))})
      .padding(16)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

void followRelativeClock(ui::Context& ctx) {
  // The tick value is dropped on purpose: the read itself makes the subscription, so this line
  // must stay.
  if (auto* clock = ctx.environmentIfPresent<RelativeClock>()) (void)clock->tick();
}

}  // namespace skorvel::flywheelview
