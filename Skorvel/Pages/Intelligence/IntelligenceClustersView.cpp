#include "Skorvel/Pages/Intelligence/IntelligenceClustersView.h"

#include <algorithm>
#include <memory>

#include "Platform/Host/Pasteboard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Auth/SignedOutText.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Models/Intelligence/IntelligenceTexts.h"
#include "Skorvel/Pages/Intelligence/ClusterDetailPanelView.h"
#include "Skorvel/Pages/Intelligence/ClusterMembersView.h"
#include "Skorvel/Pages/Intelligence/ClusterRowView.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

namespace {

using Ranked = std::vector<IntelligenceCluster>;

ui::View loadingPanel() {
  return ui::VStack(HAlign::center, 8,
                    {ui::ProgressView(), ui::Text("Loading clusters…").font(LinearType::meta).foreground(LinearPalette::textMuted)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View clusterList(IntelligenceWorkspaceState& state, bool reduceMotion) {
  std::shared_ptr<const Ranked> ranked = state.rankedClusterValues();
  const std::optional<std::string> selected = state.selectedClusterID();
  IntelligenceWorkspaceState* target = &state;
  auto row = [ranked, selected, target, reduceMotion](std::size_t i) {
    const IntelligenceCluster& cluster = (*ranked)[i];
    auto tap = [target, reduceMotion, id = cluster.id] {
      if (reduceMotion) target->select(id);
      else ui::withAnimation(Zolva::Motion::smooth(), [&] { target->select(id); });
    };
    return ui::View(ClusterRowView{cluster, selected && *selected == cluster.id, tap});
  };
  auto key = [ranked](std::size_t i) { return std::hash<std::string>()((*ranked)[i].id); };
  return ui::ScrollView(ui::LazyVStack(HAlign::leading, 8, {ui::ForEach(ranked->size(), key, row)}).padding(12),
                        ui::ScrollAxes::vertical, true);
}

ui::View listColumn(IntelligenceWorkspaceState& state, bool reduceMotion) {
  const IntelligenceLoadPhase& phase = state.clustersPhase();
  const std::size_t count = state.clusters().size();
  ui::Views titleRow{ui::Text("INTELLIGENCE · " + std::to_string(count) + " CLUSTERS")
                         .font(LinearType::eyebrow)
                         .tracking(1.2)
                         .foreground(LinearPalette::textFaint),
                     ui::Spacer()};
  if (phase.isLoading()) titleRow.push_back(ui::ProgressView().scaleEffect(0.6).frame(14, 14));
  ui::View header = ui::VStack(HAlign::leading, 4,
                               {ui::HStack(VAlign::center, std::move(titleRow)),
                                ui::Text(intelligencetext::clustersSubHeader(state.criticalClusterCount(), state.activeClusterCount()))
                                    .font(LinearType::meta)
                                    .foreground(LinearPalette::textMuted)})
                        .padding(12, 12);
  ui::View content;
  if (phase.isFailed()) {
    IntelligenceWorkspaceState* target = &state;
    content = ui::View(LinearRouteEmptyState{"exclamationmark.triangle", "Intelligence clusters", "Intelligence unavailable",
                                             phase.message, std::string("Retry"),
                                             [target] { platform::concurrency::spawnOnMain(target->loadClusters()); }});
  } else if (phase.isLoading() && count == 0) {
    content = loadingPanel();
  } else if (state.rankedClusters().empty()) {
    auto empty = [](std::string detail) {
      return ui::View(LinearRouteEmptyState{"sparkles.tv", "Intelligence clusters", "No clusters yet", std::move(detail),
                                            std::nullopt, {}});
    };
    // Without a workspace there is nothing to load from: the page says why instead of waiting.
    if (phase.isLoaded())
      content = empty("Production intelligence clusters appear here after the backend groups traces by recurring signal.");
    else if (state.workspaceID().empty()) content = empty(signedOutText(intelligencetext::signInText));
    else content = loadingPanel();
  } else {
    content = clusterList(state, reduceMotion);
  }
  return ui::VStack(HAlign::leading, 0,
                    {header, ui::View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairlineMd}),
                     content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                   .alignment = ui::Alignment::topLeading()})})
      .background(LinearPalette::canvasLift)
      .overlay(ui::View(LinearDivider{ui::Axis::vertical, LinearPalette::hairlineMd}), ui::Alignment::trailing());
}

}  // namespace

const zolva::tracekit::Trace* IntelligenceClustersView::matchingTrace(const std::vector<zolva::tracekit::Trace>& traces,
                                                                       const std::string& traceID) {
  for (const auto& trace : traces)
    if (trace.traceID().text() == traceID || trace.id() == traceID) return &trace;
  return nullptr;
}

void IntelligenceClustersView::openTrace(const std::string& traceID, AppState& app, IntelligenceWorkspaceState& state,
                                         bool reduceMotion) {
  if (const auto* trace = matchingTrace(app.traces(), traceID)) {
    app.selectTrace(*trace);
    if (reduceMotion) app.activePage = AppPage::traceTree;
    else ui::withAnimation(Zolva::Motion::smooth(), [&] { app.activePage = AppPage::traceTree; });
    return;
  }
  platform::host::Pasteboard::clearContents();
  platform::host::Pasteboard::setString(traceID);
  state.setLastErrorMessage(intelligencetext::traceNotLoadedMessage(traceID));
}

ui::View IntelligenceClustersView::body(ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  AppState* app = &ctx.environment<AppState>();
  IntelligenceWorkspaceState* target = &state;
  const bool reduceMotion = ctx.env().reduceMotion;
  auto open = [app, target, reduceMotion](const std::string& traceID) { openTrace(traceID, *app, *target, reduceMotion); };
  // The list and the detail stand still while the member table scrolls beside them: their pixels
  // are kept between frames.
  // Below the three columns' minimum widths the member traces move under the detail, so no
  // column runs under another or past the window; where the detail then has room for two
  // columns (the list giving way to its least width) it sets its signals beside the rest. The
  // columns are built here, where what they read is observed; the reader only arranges them.
  static constexpr double listMinimum = 300, listMaximum = 360, detailMinimum = 360, membersMinimum = 420, membersHeightBelow = 300;
  ui::View list = ui::keptPicture(listColumn(state, reduceMotion)
                                      .frame(ui::FrameBounds{.minWidth = listMinimum, .idealWidth = 320, .maxWidth = listMaximum,
                                                             .maxHeight = ui::infinity}));
  ui::View detail = ui::keptPicture(ui::View(ClusterDetailPanelView{}));
  ui::View wideDetail = ui::keptPicture(ui::View(ClusterDetailPanelView{.besideEachOther = true}));
  ui::View members = ui::View(ClusterMembersView{open});
  return ui::GeometryReader([list, detail, wideDetail, members](ui::Size size) -> ui::View {
           if (size.width >= listMinimum + detailMinimum + membersMinimum)
             return ui::HStack(VAlign::top, 0,
                               {list, detail,
                                members.frame(ui::FrameBounds{.minWidth = membersMinimum, .maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                              .alignment = ui::Alignment::topLeading()})});
           const double besideWidth = size.width - ClusterDetailPanelView::kTwoColumnMinimum;
           const bool wide = besideWidth >= listMinimum;
           return ui::HStack(VAlign::top, 0,
                             {wide ? list.frame(std::min(besideWidth, listMaximum), std::nullopt) : list,
                              ui::VStack(ui::HAlign::leading, 0,
                                         {(wide ? wideDetail : detail).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                                          members.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = membersHeightBelow,
                                                                        .maxHeight = membersHeightBelow, .alignment = ui::Alignment::topLeading()})})});
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
}

}  // namespace skorvel
