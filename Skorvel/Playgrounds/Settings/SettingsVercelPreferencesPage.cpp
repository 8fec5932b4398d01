// The mock's preferences page: theme chips, density, accent swatches, editor and motion toggles.
// Every selection is drawn fixed; nothing recolours anything.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::Font;
using ui::FontDesign;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;
using V = SettingsVercelVariant;

namespace {

// Selection shows in three places: a brighter caption, a green check mark and a border of 2 points
// instead of 1. The fill is passed in separately, so "System" is simply a mid grey and does not
// follow the computer's appearance.
ui::View themeChip(std::string label, ui::Color color, bool selected) {
  auto swatch = ui::RoundedRectangle(6);
  ui::Views caption{ui::Text(std::move(label))
                        .font(Font::system(11, FontWeight::medium, FontDesign::monospaced))
                        .foreground(selected ? V::v_text : V::v_textMuted)
                        .lineLimit(1)};
  if (selected)
    caption.push_back(ui::Image("checkmark.circle.fill").font(Font::system(10)).foreground(V::v_green));
  // Keeps the label and the optional check mark together at the leading edge, whatever the width
  // of the chip.
  caption.push_back(ui::Spacer());
  // Only the height of the swatch is fixed, at 70 points. With the unlimited maximum width, the
  // four chips divide the card's row between them.
  return ui::VStack(HAlign::leading, 6, {
                        swatch.fill(color)
                            .frame(std::nullopt, 70)
                            .overlay(swatch.strokeBorder(selected ? V::v_text : V::v_hairlineHi, selected ? 2 : 1)),
                        ui::HStack(VAlign::center, 4, std::move(caption)),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

// The outer frame stays at 24 points, so the ring takes no room in the layout and the swatches
// stay evenly spaced whether it is visible or clear. The 2-point stroke lies inside the 30-point
// circle, leaving an inner width of 26 and thus a 1-point gap around the colour.
ui::View accentSwatch(ui::Color color) {
  // The ring reaches 3 points past the 24-point swatch; only blue, the chosen accent, shows it.
  return ui::ZStack({
                        ui::Circle().fill(color).frame(24, 24),
                        ui::Circle().strokeBorder(color == V::v_blue ? ui::Color::white() : ui::Color::clear(), 2).frame(30, 30),
                    })
      .frame(24, 24);
}

}  // namespace

// Exactly one theme chip is passed as selected, by hand; nothing here enforces it, so moving the
// selection means changing two flags.
ui::View V::preferencesBody() {
  ui::Views swatches;
  // The list sets the order on screen. The chosen accent is recognised by its colour, not its
  // place, so the list can be reordered without moving the ring to another colour.
  for (ui::Color color : {v_blue, v_violet, v_green, v_amber, v_red}) swatches.push_back(accentSwatch(color));
  // Takes up the rest of the row, so the swatches gather at the leading edge.
  swatches.push_back(ui::Spacer());
  // The swatches are built beforehand because they come from a loop, and then moved into the
  // accent card, after which the list must not be used again. The chips and rows of the other
  // cards are written in place.
  return ui::VStack(HAlign::center, 24, {
      vCard(CardSpec::primaryAction("Theme", "How VORQ looks on this Mac. Saved per device \u2014 your other devices keep their own theme.",
                                    "OLED black saves a few watts on M-series and AMOLED displays."),
            {ui::HStack(VAlign::center, 10, {
                 themeChip("OLED black", ui::Color::black(), true),
                 themeChip("Dim", ui::Color::white(0.1), false),
                 themeChip("Light", ui::Color::white(0.97), false),
                 themeChip("System", ui::Color::white(0.4), false),
             })}),
      vCard(CardSpec::primaryAction("Density", "Spacing between rows in trace lists and the span tree.",
                                    "Compact when you need to see more, Cozy when you want to read."),
            {vLabel("DENSITY"), vSelect("Comfortable")}),
      vCard(CardSpec::primaryAction("Accent", "Highlight color for selection, focus rings, and links.", "Affects only this device."),
            {ui::HStack(VAlign::center, 12, std::move(swatches))}),
      vCard(CardSpec::primaryAction("Editor", "Keybindings and detail view behaviour for the trace inspector.",
                                    "Vim mode honors j/k/gg/G/G across the entire app."),
            {vToggleRow("USE VIM KEYBINDINGS", false), vToggleRow("SPAN DETAIL IN MODAL", false),
             vToggleRow("SHOW TIMESTAMPS AS RELATIVE", true)}),
      vCard(CardSpec::primaryAction("Motion", "Honors the system Reduce Motion preference and tunes VORQ-specific animations.",
                                    "Respects the Accessibility setting in System Settings."),
            {vToggleRow("REDUCE MOTION", false), vToggleRow("CURSOR SPOTLIGHT", true)}),
  });
}

}  // namespace skorvel
