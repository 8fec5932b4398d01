/*
 * Draws the floating bar that moves the settings playground from one design to another. The bar
 * writes to one binding, which `body` reads for the title and each pill reads to decide whether it
 * is lit. Prev and Next go through `step`, which works out the neighbour from the current value,
 * while a pill sets its own design directly. Both routes end in `withSettingsSwitchAnimation`, so
 * a new way of switching should go through it too.
 */
#include "Skorvel/Playgrounds/Settings/SettingsVariantSwitcher.h"

#include <string>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Material.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::Font;
using ui::FontDesign;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;

SettingsVariant steppedSettingsVariant(SettingsVariant variant, int delta) {
  // Works on positions in `allSettingsVariants`, so the array's order is the stepping order. With
  // two designs, -1 from `linear` (position 0) wraps to 1, `vercel`, and +1 from there returns to
  // 0.
  const std::size_t next = playgrounds::steppedVariantIndex(position(variant), delta, allSettingsVariants.size());
  return allSettingsVariants[next];
}

// The duration is kept here alone, shared by stepping and by the pills.
void withSettingsSwitchAnimation(const std::function<void()>& change) { playgrounds::withVariantAnimation(0.18, change); }

void SettingsVariantSwitcher::step(int delta) const {
  // The value is read inside the animated closure, so a step starts from the design shown at that
  // moment. The closure holds this local by reference and must therefore run before `step`
  // returns.
  auto binding = variant;
  withSettingsSwitchAnimation([&] { binding.set(steppedSettingsVariant(binding.get(), delta)); });
}

// `trailing` puts the symbol after the title, so that both arrows point outwards from the bar's
// title block.
ui::View SettingsVariantSwitcher::navButton(std::string title, std::string system, bool trailing, std::string help,
                                            std::function<void()> action) const {
  auto icon = ui::Image(std::move(system)).font(Font::system(11, FontWeight::bold));
  auto text = ui::Text(std::move(title)).font(Font::system(12, FontWeight::semibold));
  auto shape = ui::RoundedRectangle(7);
  ui::View label = ui::HStack(VAlign::center, 6, trailing ? ui::Views{text, icon} : ui::Views{icon, text})
                       .foreground(LinearPalette::text)
                       .padding(12, 8)
                       .background(shape.fill(ui::Color::white(1, 0.1)))
                       .overlay(shape.strokeBorder(LinearPalette::hairlineHi, 1))
                       .contentShape(shape);
  // `help` serves as both tooltip and spoken label, which is why it is passed twice and not moved.
  return ui::Button(std::move(label), std::move(action)).buttonStyle(ui::PlainButtonStyle{}).help(help).accessibilityLabel(help);
}

// `shortcut` is only printed as a key hint; this method binds no key to it.
ui::View SettingsVariantSwitcher::pill(SettingsVariant design, std::size_t shortcut) const {
  const bool shown = rawValue(design) == rawValue(variant.get());
  auto shape = ui::RoundedRectangle(6);
  ui::View label = ui::HStack(VAlign::center, 7, {
                                  ui::Text(std::string(glyph(design)))
                                      .font(Font::system(10, FontWeight::semibold, FontDesign::monospaced))
                                      .foreground(shown ? LinearPalette::text : LinearPalette::textFaint),
                                  ui::Text(std::string(title(design)))
                                      .font(Font::system(11, FontWeight::medium))
                                      .foreground(shown ? LinearPalette::text : LinearPalette::textMuted),
                                  ui::Text(platform::host::commandKeyHint(std::to_string(shortcut)))
                                      .font(Font::system(9, FontWeight::medium, FontDesign::monospaced))
                                      .foreground(LinearPalette::textGhost),
                              })
                       .padding(10, 7)
                       .background(shape.fill(shown ? ui::Color::white(1, 0.08) : ui::Color::clear()))
                       .overlay(shape.strokeBorder(shown ? LinearPalette::hairlineHi : ui::Color::clear(), 1))
                       .contentShape(shape);
  // The action runs after this method has returned, so it captures the binding and the design by
  // value.
  auto binding = variant;
  return ui::Button(std::move(label), [binding, design] {
           withSettingsSwitchAnimation([&] { binding.set(design); });
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(std::string(title(design)))
      .id(rawValue(design));
}

ui::View SettingsVariantSwitcher::body(ui::Context&) const {
  const SettingsVariant shown = variant.get();
  ui::Views pills;
  // The hints count from one: position 0 shows 1 and position 1 shows 2.
  for (std::size_t i = 0; i < allSettingsVariants.size(); ++i) pills.push_back(pill(allSettingsVariants[i], i + 1));
  // The Prev and Next actions outlive this call, so they hold a copy of the switcher instead of
  // `this`.
  auto self = *this;
  // The minimum width keeps Prev and Next in place when a longer or shorter title appears, as long
  // as the title fits in 160 points.
  ui::View titleBlock = ui::VStack(HAlign::center, 2, {
                                       ui::Text(std::string(title(shown))).font(Font::system(12, FontWeight::semibold)).foreground(LinearPalette::text),
                                       ui::Text(playgrounds::variantCounterText(position(shown), allSettingsVariants.size()))
                                           .font(Font::system(9, FontWeight::medium, FontDesign::monospaced))
                                           .foreground(LinearPalette::textFaint),
                                   })
                            .frame(ui::FrameBounds{.minWidth = 160});
  auto shape = ui::RoundedRectangle(10);
  return ui::HStack(VAlign::center, 8, {
                        navButton("Prev", "chevron.left", false, "Previous (\u2190)", [self] { self.step(-1); }),
                        titleBlock,
                        navButton("Next", "chevron.right", true, "Next (\u2192)", [self] { self.step(1); }),
                        ui::Fill(LinearPalette::hairlineMd).frame(1, 22),
                        ui::HStack(VAlign::center, 4, std::move(pills)).padding(ui::Edges::horizontal(), 4),
                    })
      .padding(7)
      .background(ui::ZStack({shape.fill(ui::Color::black().opacity(0.78)),
                              ui::materialFill(shape, ui::Material::ultraThin, 0.55)}))
      .overlay(shape.strokeBorder(LinearPalette::hairlineMd, 1));
}

}  // namespace skorvel
