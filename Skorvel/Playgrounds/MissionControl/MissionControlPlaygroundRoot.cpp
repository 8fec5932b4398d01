/*
 * Builds the playground's single screen from its state: the chosen variant and the developer-mode
 * flag. The body picks the design and its backdrop, lays the switcher over them through
 * playgroundStage, and wraps the result in theme, environment and key handling. Switcher clicks,
 * digit keys and the hidden button all write back to the same state, which leads to the next
 * render. The developer-mode flag is also stored in the user defaults, from which makeState reads
 * it.
 */
#include "Skorvel/Playgrounds/MissionControl/MissionControlPlaygroundRoot.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryFleetMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlDesigns.h"
#include "Skorvel/Playgrounds/MissionControl/VariantSwitcher.h"
#include "Skorvel/Playgrounds/PlaygroundDeveloperMode.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::mcplayground {

namespace ui = platform::ui;
using V = MissionControlVariant;

// Position in this list is what a digit key selects, so its order matters as well as its content.
// It is never empty.
std::vector<V> availableVariants(bool developerMode) {
  if (!developerMode) return {V::zones};
  return {kAllMissionControlVariants.begin(), kAllMissionControlVariants.end()};
}

namespace {
// Both the read in makeState and the write in the toggle go through here, so they always use the
// same store.
platform::services::UserDefaults& storeOf(platform::services::UserDefaults* defaults) {
  return defaults ? *defaults : platform::services::UserDefaults::standard();
}
}  // namespace

// The stored flag replaces the struct's default of true. Later changes to the store from elsewhere
// are not picked up by this state.
PlaygroundRootView::State PlaygroundRootView::makeState() const {
  return {.variant = initialVariant, .developerMode = playgrounds::developerMode(storeOf(defaults))};
}

ui::View PlaygroundRootView::content(V variant) const {
  const bool receiverLive = true;
  switch (variant) {
    // Zones and the Fleet screen must be caught here, since missionControlDesign has no case for
    // them and would return its gallery placeholder.
    case V::zones: return ui::View(ZonesPreviewPlaceholder{});
    case V::observatoryFleet:
      return ui::View(ObservatoryFleetMissionControlView{.metrics = data.metrics,
                                                         .sessions = data.sessions,
                                                         .notable = data.notable,
                                                         .receiverLive = receiverLive,
                                                         .timeWindowLabel = "Last 24h",
                                                         .comparisonWindowLabel = "Previous 24h"});
    default: return missionControlDesign(variant, data, receiverLive);
  }
}

ui::View PlaygroundRootView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  auto& theme = ctx.environment<ZolvaThemeManager>();
  const auto mode = theme.mode();
  const auto& palette = theme.palette();
  const auto available = availableVariants(s.developerMode);

  auto select = [st](V variant) {
    playgrounds::withVariantAnimation(0.22, [&] { st.update([variant](State& v) { v.variant = variant; }); });
  };
  // The toggle keeps this raw pointer beyond the render, so a store passed in through `defaults`
  // must outlive the view.
  auto* store = &storeOf(defaults);
  auto toggleDeveloperMode = [st, store] {
    const State* current = st.get();
    // The handler runs later than the render that made it, so the state is looked up again and a
    // missing one ends the toggle.
    if (!current) return;
    // The new value is computed once, then stored and shown, so the saved flag and the state can't
    // disagree.
    const bool on = !current->developerMode;
    playgrounds::setDeveloperMode(*store, on);
    st.update([on](State& v) { v.developerMode = on; });
    // With the mode off only Zones is offered, so any other design is left at once. Turning the
    // mode on keeps the current design.
    if (!on && current->variant != V::zones)
      playgrounds::withVariantAnimation(0.2, [&] { st.update([](State& v) { v.variant = V::zones; }); });
  };

  // The id changes with the variant, which makes the new design a different view rather than an
  // update of the old one. Without it the transition would have no insertion or removal to
  // animate.
  ui::View design = content(s.variant)
                        .transition(ui::Transition::opacity().combined(ui::Transition::move(ui::Edge::top)))
                        .id(rawValue(s.variant));
  // The backdrop fades separately and does not take part in the design's move from the top edge.
  ui::View backdrop = playgrounds::crossFadedDesign(mcplayground::missionControlDesignBackdrop(s.variant), rawValue(s.variant));
  // The switcher's pills narrow with the window, so the stage reads the window's width.
  auto stage = [design, backdrop, variant = s.variant, developerMode = s.developerMode, available, select](ui::Size size) {
    return playgrounds::playgroundStage(design, ui::VerticalEdge::top,
                                        ui::View(VariantSwitcher{.variant = variant,
                                                                 .developerMode = developerMode,
                                                                 .available = available,
                                                                 .select = select,
                                                                 .windowWidth = size.width}),
                                        12, 8, backdrop);
  };
  // The button carries the shortcut only: with a zero frame, zero opacity and an empty title it
  // takes no room and shows nothing, yet keeps a label for accessibility.
  ui::View root =
      ui::ZStack(ui::Alignment::top(),
                 {
                     ui::GeometryReader(stage),
                     ui::Button("", toggleDeveloperMode)
                         .keyboardShortcut('d', ui::EventModifiers::command | ui::EventModifiers::shift)
                         .buttonStyle(ui::PlainButtonStyle{})
                         .frame(0, 0)
                         .opacity(0)
                         .accessibilityLabel("Toggle Developer Mode"),
                 })
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
          .background(ui::Fill(palette.bg))
          .transformEnvironment([dark = !(mode.isSoft() && mode.appearance == ZolvaThemeAppearance::light)](
                                    ui::EnvironmentValues& e) {
            // Light applies only when the mode is soft and its appearance is light; every other
            // combination gets the dark scheme.
            e.colorScheme = dark ? ui::ColorScheme::dark : ui::ColorScheme::light;
          })
          .environment(SessionFollowUpStore::shared());
  // Without an app state the environment is left as it was, so a design that reads AppState needs
  // one to be supplied.
  if (appState) root = root.environment(*appState);

  // Digits select among the offered designs whatever the modifiers; the rest pass on.
  playgrounds::PlaygroundKeys keys{.count = available.size(),
                                   .digitPositions = 10,
                                   .arrows = false,
                                   .select =
                                       [st, available](std::size_t index) {
                                         // The key handler covers ten digit positions, but with
                                         // developer mode off the list has one entry, so an index
                                         // past the end is ignored.
                                         if (index >= available.size()) return;
                                         const V variant = available[index];
                                         // Unlike a click in the switcher, a digit changes the
                                         // variant without withVariantAnimation.
                                         st.update([variant](State& v) { v.variant = variant; });
                                       },
                                   .step = {}};
  return playgrounds::withPlaygroundKeys(root, std::move(keys));
}

}  // namespace skorvel::mcplayground
