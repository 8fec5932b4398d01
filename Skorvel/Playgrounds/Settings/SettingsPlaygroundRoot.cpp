/*
 * Shows one of two settings designs and changes it by switcher, digit or arrow key. All three work
 * on the same variant state through one binding, and that state decides both the design and the
 * backdrop behind it.
 */
#include "Skorvel/Playgrounds/Settings/SettingsPlaygroundRoot.h"

#include "Skorvel/Pages/Settings/SettingsLinearVariant.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"
#include "Skorvel/Playgrounds/Settings/SettingsPreviewData.h"
#include "Skorvel/Playgrounds/Settings/SettingsVariantSwitcher.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View SettingsPlaygroundRoot::body(State& s, ui::Context& ctx) const {
  ui::Binding<SettingsVariant> variant = ctx.binding(s, &State::variant);
  // Captures the binding by copy, since the key handling calls this after body has returned and a
  // reference to the local would dangle.
  auto select = [variant](std::size_t index) {
    // Drops an index past the last design before it can read outside the array.
    if (index >= allSettingsVariants.size()) return;
    withSettingsSwitchAnimation([&] { variant.set(allSettingsVariants[index]); });
  };
  // Arrow keys borrow the switcher's own step, so both move by one rule.
  auto step = [variant](int delta) { SettingsVariantSwitcher{variant}.step(delta); };

  // Built anew at every change of design, so neither keeps its state across a switch.
  ui::View design = s.variant == SettingsVariant::linear
                        ? ui::View(SettingsLinearVariant{SettingsLinearVariant::Mode::preview(SettingsPreviewData::sampleLinearState())})
                        : ui::View(vercel);
  // Repeats the test that picked the design; a third variant would get the mock and its background
  // until both tests are extended.
  const ui::Color backdrop = s.variant == SettingsVariant::linear ? LinearPalette::canvas : SettingsVercelVariant::v_bg;
  ui::View root = playgrounds::playgroundStage(playgrounds::crossFadedDesign(design, rawValue(s.variant)),
                                               ui::VerticalEdge::top, ui::View(SettingsVariantSwitcher{variant}), 40, 8,
                                               ui::Color_(backdrop))
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  return playgrounds::withPlaygroundKeys(
      root, {.count = allSettingsVariants.size(), .digitPositions = allSettingsVariants.size(), .select = select, .step = step});
}

}  // namespace skorvel
