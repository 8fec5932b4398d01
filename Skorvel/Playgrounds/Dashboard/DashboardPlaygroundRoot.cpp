#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundRoot.h"

#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundVariant.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/Pulse/LinearPulseDashboardView.h"
#include "Skorvel/Playgrounds/PlaygroundSwitcher.h"

namespace skorvel {

namespace ui = platform::ui;
using playgrounds::PlaygroundSwitcher;

namespace {
constexpr double kSwitchSeconds = 0.22;

ui::View notBuiltYet(const std::string& label) {
  return ui::VStack(8, {ui::Text(label).font(ui::Font::system(18, ui::FontWeight::semibold)),
                        ui::Text("This design is not built yet.").foreground(ui::Color::white().opacity(0.5))})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}
}  // namespace

ui::View dashboardPlaygroundDesign(std::size_t index) {
  const auto variants = dashboardPlaygroundVariants();
  if (index >= variants.size()) return ui::EmptyView();
  switch (kAllDashboardPlaygroundVariants[index]) {
    case DashboardPlaygroundVariant::command: {
      auto demo = makeDashboardPlaygroundDemoData();
      return CommandDashboardView{.demoMetrics = demo.metrics, .demoSessions = std::move(demo.sessions), .demoReceiverLive = true};
    }
    case DashboardPlaygroundVariant::linearPulse: {
      auto demo = makeDashboardPlaygroundDemoData();
      return LinearPulseDashboardView{.metrics = demo.metrics, .sessions = std::move(demo.sessions), .receiverLive = true};
    }
    default: break;
  }
  return notBuiltYet(variants[index].title);
}

ui::View DashboardPlaygroundRoot::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto variants = dashboardPlaygroundVariants();
  auto select = [st](std::size_t index) {
    playgrounds::withVariantAnimation(kSwitchSeconds, [&] { st.update([index](State& v) { v.variant = index; }); });
  };
  auto step = [st, count = variants.size()](int delta) {
    playgrounds::withVariantAnimation(kSwitchSeconds, [&] {
      st.update([delta, count](State& v) { v.variant = playgrounds::steppedVariantIndex(v.variant, delta, count); });
    });
  };
  const std::size_t current = s.variant < variants.size() ? s.variant : 0;
  ui::View root =
      ui::ZStack(ui::Alignment::bottom(),
                 {
                     playgrounds::crossFadedDesign(dashboardPlaygroundDesign(current), variants[current].rawValue)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                     ui::View(PlaygroundSwitcher{.variants = variants, .selected = current, .select = select, .step = step})
                         .padding(ui::Edge::bottom, 16),
                 })
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  if (appState) root = root.environment(*appState);
  return playgrounds::withPlaygroundKeys(root, {.count = variants.size(), .select = select, .step = step});
}

}  // namespace skorvel
