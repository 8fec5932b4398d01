/*
 * Runs the playground window: it fills a workspace state with the sample, shows one of four
 * designs over it and lets keys or a floating switcher change the design. The descriptor's
 * makeRoot builds the state and the root view. The root view hands that state to the designs
 * through the environment and keeps the chosen variant in its own view state, which both the key
 * handler and the pills update. Switching designs therefore leaves the shared workspace state in
 * place.
 */
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundHost.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Material.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Intelligence/FailingIntelligenceAPIClient.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceBriefingView.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceConsoleView.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceInspectorView.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundData.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceTriageView.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"
#include "Skorvel/Theme/LinearControls.h"

namespace skorvel {

namespace ui = platform::ui;

namespace intelligenceplayground {

using V = IntelligencePlaygroundVariant;

std::shared_ptr<IntelligenceWorkspaceState> makePlaygroundState() {
  // The failing client and the empty workspace stay: selecting a cluster then loads nothing, and
  // nothing here ever holds a token or an address.
  auto state = std::make_shared<IntelligenceWorkspaceState>(
      std::make_shared<FailingIntelligenceAPIClient>(IntelligenceAPIError::of(IntelligenceAPIError::Kind::invalidBaseURL)),
      "");
  auto bundle = IntelligencePlaygroundData::makeBundle();
  // Must run before the clusters are moved out below; afterwards there would be nothing left to
  // group.
  auto buckets = bundle.segmentBuckets(IntelligenceSegmentDimension::model);
  // The dimension passed last has to be the one the buckets were built with, since the state
  // receives the two separately.
  state->replaceState(std::move(bundle.clusters), bundle.summaries, std::move(bundle.members), std::move(buckets),
                      IntelligenceSegmentDimension::model);
  return state;
}

namespace {

// There is no default label, so a compiler that checks enum switches can point out a new variant.
// Briefing leaves the switch for the final return, which also gives the function a result for any
// value not listed.
ui::View design(V variant) {
  switch (variant) {
    case V::triage: return ui::View(IntelligenceTriageView{});
    case V::console: return ui::View(IntelligenceConsoleView{});
    case V::inspector: return ui::View(IntelligenceInspectorView{});
    case V::briefing: break;
  }
  return ui::View(IntelligenceBriefingView{});
}

}  // namespace

ui::View IntelligencePlaygroundRootView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  // The key handler reports a position, which is looked up in allPlaygroundVariants. The count
  // passed to withPlaygroundKeys is that array's size, so the two must stay together.
  auto fromKey = [st](std::size_t index) {
    // The outer lambda captures by reference and relies on being run before withVariantAnimation
    // returns; the inner one copies the index. Keys animate with 0.18, pills with 0.22.
    playgrounds::withVariantAnimation(0.18, [&] { st.update([index](State& v) { v.variant = allPlaygroundVariants[index]; }); });
  };
  auto fromPill = [st](V variant) {
    playgrounds::withVariantAnimation(0.22, [&] { st.update([variant](State& v) { v.variant = variant; }); });
  };
  // The state travels with the environment's setter, so it lives as long as any view reads it.
  std::shared_ptr<IntelligenceWorkspaceState> shared = state;
  // The raw value of the variant goes along with the design as its key for the cross-fade, so it
  // has to differ between variants.
  ui::View root = playgrounds::playgroundStage(playgrounds::crossFadedDesign(design(s.variant), rawValue(s.variant)),
                                               ui::VerticalEdge::top,
                                               ui::View(IntelligenceVariantSwitcher{.variant = s.variant, .select = fromPill}),
                                               12, 8, ui::View(LinearCanvas{}))
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                      .background(ui::Color_(ui::Color::black()))
                      .transformEnvironment([shared](ui::EnvironmentValues& e) {
                        e.setObject(*shared);
                        e.colorScheme = ui::ColorScheme::dark;
                      });
  // Digits by their character, modifiers not looked at, and always consumed; "5" and letters go on.
  return playgrounds::withPlaygroundKeys(
      root, {.count = allPlaygroundVariants.size(), .digitPositions = allPlaygroundVariants.size(), .arrows = false,
             .select = fromKey, .step = {}});
}

// Selected and unselected pills are built from the same chain of views: an unselected one gets a
// clear fill and border instead of none, and only colors change on selection.
ui::View IntelligenceVariantSwitcher::pill(V v) const {
  const bool isSelected = variant == v;
  const ui::Color white = ui::Color::white();
  auto label = ui::HStack(ui::VAlign::center, 8,
                          {
                              ui::Text(std::string(glyph(v)))
                                  .font(ui::Font::system(11, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                                  .foreground(isSelected ? white : white.opacity(0.4)),
                              ui::Text(std::string(title(v)))
                                  .font(ui::Font::system(11, ui::FontWeight::medium))
                                  .foreground(isSelected ? white : white.opacity(0.55)),
                              ui::Text(keyHint(v))
                                  .font(ui::Font::system(9, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                  .foreground(white.opacity(0.25)),
                          })
                   .padding(12, 8)
                   .background(ui::RoundedRectangle(6).fill(isSelected ? white.opacity(0.08) : ui::Color::clear()))
                   .overlay(ui::RoundedRectangle(6).strokeBorder(isSelected ? white.opacity(0.18) : ui::Color::clear(), 1))
                   .contentShape(ui::RoundedRectangle(6));
  // Copies the callback and the variant instead of capturing `this`, so the button does not depend
  // on this switcher value staying alive. An empty callback makes the click do nothing.
  return ui::Button(std::move(label), [select = select, v] {
           if (select) select(v);
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .help(std::string(tooltip(v)));
}

ui::View IntelligenceVariantSwitcher::body(ui::Context&) const {
  ui::Views pills;
  // The raw value gives each pill an identity of its own that does not depend on its position in
  // the row.
  for (V v : allPlaygroundVariants) pills.push_back(pill(v).id(rawValue(v)));
  auto shape = ui::RoundedRectangle(10);
  return ui::HStack(ui::VAlign::center, 6, std::move(pills))
      .padding(5)
      .background(ui::ZStack({shape.fill(ui::Color::black().opacity(0.75)),
                              ui::materialFill(shape, ui::Material::ultraThin, 0.6)}))
      .overlay(shape.strokeBorder(ui::Color::white().opacity(0.1), 1))
      .shadow(ui::Color::black().opacity(0.5), 20, 0, 8);
}

}  // namespace intelligenceplayground

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const playgrounds::PlaygroundDescriptor& IntelligencePlaygroundHost::descriptor() {
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "intelligence",
      .window = {.title = "Zolva Intelligence \u2014 Design Playground",
                 .contentSize = {1440, 900},
                 .minimumSize = {1180, 760},
                 .background = ui::Color::black()},
      .variants = intelligenceplayground::playgroundVariantInfos(),
      .makeRoot =
          [](const std::optional<std::string>& variant) {
            // No name, or one that playgroundVariant does not resolve, ends up as triage through
            // value_or below. Each call also makes a fresh state, so two roots never share a
            // selection.
            const auto initial = variant ? intelligenceplayground::playgroundVariant(*variant) : std::nullopt;
            return ui::View(intelligenceplayground::IntelligencePlaygroundRootView{
                .state = intelligenceplayground::makePlaygroundState(),
                .initial = initial.value_or(intelligenceplayground::IntelligencePlaygroundVariant::triage)});
          },
  };
  return playground;
}

int IntelligencePlaygroundHost::run(int argc, char** argv) {
  return playgrounds::runPlayground(argc, argv, descriptor());
}

}  // namespace skorvel
