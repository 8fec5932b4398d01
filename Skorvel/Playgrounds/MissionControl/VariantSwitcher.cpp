/*
 * Builds the floating row of design pills and two placeholder screens. The switcher's body splits
 * the available designs into Zones and the rest, picks one spacing form from the window width and
 * has variantPill build a button for each design shown, with that same form. A press only calls
 * the select callback with the pill's design; nothing here stores the choice, so the owner has to
 * pass the new variant back in for the highlight to move. The placeholders take their text colours
 * from the theme, while the switcher draws in fixed white, black and its accent.
 */
#include "Skorvel/Playgrounds/MissionControl/VariantSwitcher.h"

#include <algorithm>
#include <string>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Material.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::mcplayground {

namespace ui = platform::ui;
using V = MissionControlVariant;

namespace {

const ui::Color kWhite = ui::Color::white();

// The pill's spacings: as designed, tighter, and tighter without the key hints. The platform's
// "Ctrl+n" hints are wider than one glyph, so ten pills as designed outgrow a 1360-point window;
// each form is used from the window width where its ten pills fit.
struct PillMetrics {
  double itemSpacing;
  double horizontalPadding;
  bool showsHint;
  // Smallest window width, in points, at which this form may be used.
  double minimumWidth;
};
// Ordered from widest to narrowest, because body takes the first form whose minimum fits. The last
// minimum has to stay 0: it is what ends that search for a window width of 0 or more.
constexpr PillMetrics kPillForms[] = {{8, 12, true, 1540}, {5, 7, true, 1330}, {5, 7, false, 0}};

// Builds one pill as a button. Selection changes only colours and opacities, never texts, fonts or
// paddings, so a pill keeps its width when the choice moves.
ui::View variantPill(const VariantSwitcher& switcher, V variant, const PillMetrics& metrics) {
  const bool selected = switcher.variant == variant;
  const bool experimental = variant != V::zones;
  // The key hint follows the design's place in the whole available list, not its place in the row
  // after the split. The third entry passes index 2 to variantKeyHint even if Zones comes later in
  // the list and is drawn first. A design that isn't in the list gets an empty hint.
  auto position = std::find(switcher.available.begin(), switcher.available.end(), variant);
  const std::string hint = position == switcher.available.end()
                               ? std::string()
                               : playgrounds::variantKeyHint(std::size_t(position - switcher.available.begin()));
  ui::Views items{
      ui::Text(std::string(familyGlyph(family(variant))))
          .font(ui::Font::system(9, ui::FontWeight::semibold, ui::FontDesign::monospaced))
          .foreground(selected ? kWhite : kWhite.opacity(0.4)),
      ui::Text(std::string(shortTitle(variant)))
          .font(ui::Font::system(11, ui::FontWeight::medium))
          .foreground(selected ? kWhite : kWhite.opacity(0.55)),
  };
  if (experimental)
    items.push_back(ui::Text("EXP")
                        .font(ui::Font::system(8, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                        .tracking(0.6)
                        .foreground(VariantSwitcher::devAccent.opacity(selected ? 1.0 : 0.75))
                        .padding(4, 1)
                        .background(ui::Fill(VariantSwitcher::devAccent.opacity(0.15)))
                        .clipShape(ui::RoundedRectangle(2.5)));
  if (metrics.showsHint)
    items.push_back(ui::Text(hint)
                        .font(ui::Font::system(9, ui::FontWeight::medium, ui::FontDesign::monospaced))
                        .foreground(kWhite.opacity(0.25)));
  auto shape = ui::RoundedRectangle(6);
  auto label = ui::HStack(ui::VAlign::center, metrics.itemSpacing, std::move(items))
                   .lineLimit(1)
                   .fixedSize()
                   .padding(metrics.horizontalPadding, 8)
                   .background(ui::Fill(selected ? kWhite.opacity(0.08) : ui::Color::clear()))
                   .clipShape(shape)
                   .overlay(shape.strokeBorder(selected ? kWhite.opacity(0.18) : ui::Color::clear(), 1))
                   .contentShape(shape);
  // The callback and the variant are captured by value, so the button doesn't refer back to the
  // switcher, which may be gone by the time of the press. The test is needed because calling an
  // empty std::function throws.
  return ui::Button(std::move(label), [select = switcher.select, variant] {
           if (select) select(variant);
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .id(rawValue(variant));
}

}  // namespace

// Picks the form by window width alone, however many pills are shown, so turning developer mode on
// or off doesn't change their spacing.
ui::View VariantSwitcher::body(ui::Context&) const {
  std::vector<V> production, experimental;
  // Both halves keep the order of the available list.
  for (V v : available) (v == V::zones ? production : experimental).push_back(v);
  // Walks to the first form that fits: 1360 fails 1540 but meets 1330, giving the tighter pills
  // with hints, while 1200 goes on to the last form, without hints.
  const PillMetrics* metrics = &kPillForms[0];
  while (metrics->minimumWidth > windowWidth) ++metrics;
  ui::Views row;
  for (V v : production) row.push_back(variantPill(*this, v, *metrics));
  // The divider is added only when experimental pills follow it, so the row never ends in a stray
  // line.
  if (developerMode && !experimental.empty()) {
    row.push_back(ui::Fill(kWhite.opacity(0.1)).frame(1, 20).padding(ui::Edges::horizontal(), 2));
    for (V v : experimental) row.push_back(variantPill(*this, v, *metrics));
  }
  auto shape = ui::RoundedRectangle(10);
  return ui::HStack(ui::VAlign::center, 6, std::move(row))
      .padding(5)
      .background(ui::ZStack({
          ui::Fill(ui::Color::black().opacity(0.75)).clipShape(shape),
          ui::materialFill(shape, ui::Material::ultraThin, 0.6),
      }))
      .overlay(shape.strokeBorder(kWhite.opacity(0.1), 1))
      .shadow(ui::Color::black().opacity(0.5), 20, 0, 8);
}

// The outer frame grows without limit to fill the space offered, while the explanation is held to
// 540 points so its lines stay readable on a wide window.
ui::View ZonesPreviewPlaceholder::body(ui::Context& ctx) const {
  const auto& palette = ctx.environment<ZolvaThemeManager>().palette();
  return ui::VStack(ui::HAlign::center, 10, {
                        ui::Spacer(),
                        ui::Text("Zones layout")
                            .font(ui::Font::system(48, ui::FontWeight::semibold, ui::FontDesign::serif))
                            .foreground(palette.text),
                        ui::Text("The locked v6 Mission Control. Run the full app to preview live \u2014 this playground "
                                 "focuses on the Linear / Vercel redesigns.")
                            .font(Zolva::Font::body)
                            .foreground(palette.textMuted)
                            .multilineTextAlignment(ui::TextAlignment::center)
                            .frame(ui::FrameBounds{.maxWidth = 540}),
                        ui::Spacer(),
                    })
      .padding(ui::Edges::horizontal(), 16)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View GalleryDesignPlaceholder::body(ui::Context& ctx) const {
  const auto& palette = ctx.environment<ZolvaThemeManager>().palette();
  // Observatory stands under its own name; any other variant, the default one included, gets its
  // short title with "Vercel " in front.
  return ui::VStack(ui::HAlign::center, 8, {
                        ui::Text(variant == MissionControlVariant::observatory
                                     ? std::string("Observatory")
                                     : "Vercel " + std::string(shortTitle(variant)))
                            .font(ui::Font::system(32, ui::FontWeight::semibold))
                            .foreground(palette.text),
                        ui::Text("This gallery design joins the playground with the Mission Control gallery.")
                            .font(Zolva::Font::body)
                            .foreground(palette.textMuted),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace skorvel::mcplayground
