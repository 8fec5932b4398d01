/*
 * Maps an index to a design and its backdrop, and lays both out with the switcher. The selected
 * index in State is the one source: clicks and keys change it through the same two closures, and
 * the body then picks the design, backdrop and highlighted pill from it. A new design needs a case
 * in both switches.
 */
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundRoot.h"

#include <iterator>

#include "Platform/UI/Material.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundVariant.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"
#include "Skorvel/Playgrounds/Dashboard/EdgeDashboardModel.h"
#include "Skorvel/Playgrounds/Dashboard/FlowDashboardModel.h"
#include "Skorvel/Playgrounds/Dashboard/LiveOpsModel.h"
#include "Skorvel/Playgrounds/Dashboard/ObservatoryModel.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/LiveOperationsDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/ObservatoryDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/VercelEdgeDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/VercelFlowDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/Pulse/LinearPulseDashboardView.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundSwitcher.h"
#include "Skorvel/Theme/LinearControls.h"

namespace skorvel {

namespace ui = platform::ui;
using playgrounds::PlaygroundSwitcher;

namespace {
constexpr double kSwitchSeconds = 0.22;
}  // namespace

// The bound comes from dashboardPlaygroundVariants but the design from
// kAllDashboardPlaygroundVariants, so both must list the designs in the same order and the first
// must not be longer. An index past the end gives an empty view.
ui::View dashboardPlaygroundDesign(std::size_t index) {
  const auto variants = dashboardPlaygroundVariants();
  if (index >= variants.size()) return ui::EmptyView();
  // Made anew on every call, so the session times follow the playground clock at that moment.
  const auto data = makeDashboardPlaygroundDemoData();
  switch (kAllDashboardPlaygroundVariants[index]) {
    case DashboardPlaygroundVariant::linear:
      return LinearDashboardView{.demoMetrics = data.metrics, .demoSessions = data.sessions, .demoReceiverLive = true};
    case DashboardPlaygroundVariant::liveOps:
      // This design takes none of the demo data built above.
      return LiveOperationsDashboardView{};
    case DashboardPlaygroundVariant::edge:
      return VercelEdgeDashboardView{.metrics = data.metrics, .sessions = data.sessions, .receiverLive = true};
    case DashboardPlaygroundVariant::flow:
      return VercelFlowDashboardView{.metrics = data.metrics, .sessions = data.sessions, .receiverLive = true};
    case DashboardPlaygroundVariant::observatory:
      return ObservatoryDashboardView{.metrics = data.metrics, .sessions = data.sessions, .receiverLive = true};
    case DashboardPlaygroundVariant::command:
      return CommandDashboardView{.demoMetrics = data.metrics, .demoSessions = data.sessions, .demoReceiverLive = true};
    case DashboardPlaygroundVariant::linearPulse:
      return LinearPulseDashboardView{.metrics = data.metrics, .sessions = data.sessions, .receiverLive = true};
  }
  return ui::EmptyView();
}

// Chosen apart from the design so that the stage can receive it as a separate layer. The linear
// design brings a canvas view of its own, while the others use the flat background colour of their
// style.
ui::View dashboardPlaygroundBackdrop(std::size_t index) {
  if (index >= std::size(kAllDashboardPlaygroundVariants)) return ui::EmptyView();
  switch (kAllDashboardPlaygroundVariants[index]) {
    case DashboardPlaygroundVariant::linear:
      return LinearCanvas{};
    case DashboardPlaygroundVariant::liveOps:
      return ui::Color_(LiveOpsStyle::bg);
    case DashboardPlaygroundVariant::edge:
      return ui::Color_(VE::bg);
    case DashboardPlaygroundVariant::flow:
      return ui::Color_(VF::bg);
    case DashboardPlaygroundVariant::observatory:
      return ui::Color_(observatory::Obs::void_);
    case DashboardPlaygroundVariant::command:
      return ui::Color_(command::CMD::bg);
    case DashboardPlaygroundVariant::linearPulse:
      return ui::Color_(LinearPulseDashboardView::background);
  }
  return ui::EmptyView();
}

ui::View DashboardPlaygroundRoot::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto variants = dashboardPlaygroundVariants();
  auto select = [st](std::size_t index) {
    // The outer lambda captures by reference, so it relies on withVariantAnimation running it
    // before returning. The inner one copies the index.
    playgrounds::withVariantAnimation(kSwitchSeconds, [&] { st.update([index](State& v) { v.variant = index; }); });
  };
  auto step = [st, count = variants.size()](int delta) {
    playgrounds::withVariantAnimation(kSwitchSeconds, [&] {
      // Steps from the index held in the state at the time of the update, not from `current`, so
      // two quick steps are not both counted from the same drawn design.
      st.update([delta, count](State& v) { v.variant = playgrounds::steppedVariantIndex(v.variant, delta, count); });
    });
  };
  // A stored index past the end falls back to the first design, which keeps variants[current] in
  // range as long as the list is not empty.
  const std::size_t current = s.variant < variants.size() ? s.variant : 0;
  // Design and backdrop are given the same rawValue, so both see the variant change in the same
  // update. The switcher sits at the bottom edge and gets `current`, not the raw stored index, so
  // its highlight matches what is drawn.
  ui::View root =
      playgrounds::playgroundStage(
          playgrounds::crossFadedDesign(dashboardPlaygroundDesign(current), variants[current].rawValue),
          ui::VerticalEdge::bottom,
          ui::View(PlaygroundSwitcher{.variants = variants, .selected = current, .select = select, .step = step})
              .background(ui::materialFill(ui::RoundedRectangle(14), ui::Material::thick))
              .overlay(ui::RoundedRectangle(14).strokeBorder(ui::Color::white().opacity(0.12), 1))
              .shadow(ui::Color::black().opacity(0.45), 18, 0, 8),
          16, 8, playgrounds::crossFadedDesign(dashboardPlaygroundBackdrop(current), variants[current].rawValue))
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  // Without an AppState the designs are shown with no such environment value set.
  if (appState) root = root.environment(*appState);
  // The keys get the same closures as the switcher, so a key press and a click change the state in
  // the same way and with the same 0.22 timing.
  return playgrounds::withPlaygroundKeys(root, {.count = variants.size(), .select = select, .step = step});
}

}  // namespace skorvel
