#include "Skorvel/Pages/Intelligence/ClusterDetailPanelView.h"

#include <algorithm>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Models/Intelligence/IntelligenceTexts.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Pages/Intelligence/ClusterRowView.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "Skorvel/Theme/ZolvaButtonStyles.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerFlowLayout.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pf = platform::foundation;
namespace text = intelligencetext;
using ui::HAlign;
using ui::VAlign;

namespace {

constexpr std::size_t kShownComponents = 5;
constexpr double kMinimumMaxValue = 0.0001;

ui::View section(const std::string& title, ui::View content) {
  return ui::VStack(HAlign::leading, 8,
                    {ui::Text(pf::uppercased(title)).font(LinearType::eyebrow).tracking(1.2).foreground(LinearPalette::textFaint),
                     std::move(content)});
}

ui::View metaText(const std::string& line, ui::Color color) {
  return ui::Text(line).font(LinearType::meta).foreground(color);
}

ui::View errorBanner(const std::string& message, const std::optional<std::string>& clusterID,
                     IntelligenceWorkspaceState* state) {
  ui::Views row{ui::Image("exclamationmark.triangle.fill").foreground(LinearPalette::danger),
                ui::VStack(HAlign::leading, 2,
                           {ui::Text("Failed to load cluster detail").font(LinearType::bodyEm).foreground(LinearPalette::text),
                            metaText(message, LinearPalette::textMuted).fixedSize(false, true)}),
                ui::Spacer()};
  if (clusterID)
    row.push_back(ui::Button("Retry", [state, id = *clusterID] { platform::concurrency::spawnOnMain(state->loadClusterDetail(id)); })
                      .buttonStyle(ZolvaSecondaryButtonStyle{}));
  return ui::HStack(VAlign::top, 8, std::move(row))
      .padding(12)
      .background(ui::RoundedRectangle(10).fill(LinearPalette::danger.opacity(0.1)))
      .overlay(ui::RoundedRectangle(10).strokeBorder(LinearPalette::danger.opacity(0.35), 1));
}

ui::View header(const IntelligenceCluster& cluster) {
  ui::Views parts{ui::HStack(VAlign::center, 4,
                             {ui::View(ClusterCategoryChip{cluster.category}), ui::View(ClusterStatusChip{cluster.status}),
                              ui::View(PriorityBandChip{cluster.priorityBand, false}), ui::Spacer(0)}),
                  ui::Text(cluster.title).font(LinearType::titleLg).foreground(LinearPalette::text).fixedSize(false, true)};
  if (!cluster.summary.empty())
    parts.push_back(ui::Text(cluster.summary).font(LinearType::body).foreground(LinearPalette::textMuted).fixedSize(false, true));
  parts.push_back(ui::Text(pf::uppercased(title(cluster.kind)))
                      .font(Zolva::Font::labelXs)
                      .tracking(0.8)
                      .foreground(LinearPalette::textFaint));
  return ui::VStack(HAlign::leading, 8, std::move(parts));
}

ui::View promotion(const IntelligenceCluster& cluster, FlywheelWorkspaceState* flywheel) {
  auto promote = [flywheel, cluster] {
    if (flywheel) ClusterDetailPanelView::promote(cluster, *flywheel);
  };
  ui::View label = ui::HStack(VAlign::center, 6, {ui::Image("arrow.up.doc"), ui::Text("Promote To Eval Set")});
  return section("Flywheel", ui::HStack({ui::Button(label, promote)
                                             .buttonStyle(ZolvaSecondaryButtonStyle{})
                                             .accessibilityLabel("Promote To Eval Set"),
                                         ui::Spacer()}));
}

ui::View affectedDimensions(const std::vector<IntelligenceDimensionValue>& dimensions) {
  ui::Views chips;
  for (const auto& d : dimensions) chips.push_back(ui::View(AffectedDimensionChip{d.label, d.value}));
  return section("Affected dimensions", IntelligenceChipFlow(4, std::move(chips)));
}

ui::View rankingRationale(const IntelligenceIssueSummary* summary) {
  std::optional<IntelligenceIssueSummary::RankingBreakdown> breakdown;
  if (summary) breakdown = summary->decodeRankingBreakdown();
  if (!breakdown || breakdown->components.empty())
    return section("Ranking rationale", metaText("Could not decode ranking metadata.", LinearPalette::textFaint));
  auto& components = breakdown->components;
  if (components.size() > kShownComponents) components.resize(kShownComponents);
  double maxValue = kMinimumMaxValue;
  for (const auto& c : components) maxValue = std::max(maxValue, c.value);
  ui::Views rows;
  for (const auto& c : components) rows.push_back(ui::View(RankingComponentRow{c.name, c.value, maxValue}));
  return section("Ranking rationale", ui::VStack(HAlign::leading, 6, std::move(rows)));
}

std::optional<ui::Color> atLeastOne(std::int64_t count, ui::Color color) {
  return count >= 1 ? std::optional<ui::Color>(color) : std::nullopt;
}

ui::View rollupSignals(const IntelligenceIssueSummary* s, const IntelligenceLoadPhase& phase) {
  if (!s) {
    if (phase.isLoading())
      return section("Rollup signals", ui::HStack(VAlign::center, {ui::ProgressView().scaleEffect(0.6).frame(14, 14),
                                                                   metaText("Loading rollup…", LinearPalette::textMuted)}));
    return section("Rollup signals", metaText("Rollup unavailable.", LinearPalette::textFaint));
  }
  ui::Views cells{
      ui::View(StatSignalCell{"Traces", std::to_string(s->traceCount), std::nullopt}),
      ui::View(StatSignalCell{"Recurrences", std::to_string(s->recurrenceCount), std::nullopt}),
      ui::View(StatSignalCell{"Neg feedback", std::to_string(s->negativeFeedbackCount), atLeastOne(s->negativeFeedbackCount, LinearPalette::danger)}),
      ui::View(StatSignalCell{"Escalated", std::to_string(s->escalatedReviewCount), atLeastOne(s->escalatedReviewCount, LinearPalette::warning)}),
      ui::View(StatSignalCell{"Open alerts", std::to_string(s->openAlertCount), atLeastOne(s->openAlertCount, LinearPalette::danger)}),
      ui::View(StatSignalCell{"Critical alerts", std::to_string(s->criticalAlertCount), atLeastOne(s->criticalAlertCount, LinearPalette::danger)}),
      ui::View(StatSignalCell{"Max risk", text::fixed(s->maxEvaluatorRisk, 2), std::nullopt}),
      ui::View(StatSignalCell{"Avg risk", text::fixed(s->averageEvaluatorRisk, 2), std::nullopt}),
      ui::View(StatSignalCell{"Impact", text::fixed(s->impactScore, 1), std::nullopt}),
  };
  const ui::GridItem column = ui::GridItem::flexible(10, ui::infinity, 6);
  return section("Rollup signals", ui::LazyVGrid({column, column, column}, 6, std::move(cells)));
}

ui::View footprint(const IntelligenceIssueSummary& s) {
  return section("Footprint", ui::HStack(VAlign::center, 6,
                                         {ui::View(StatSignalCell{"Projects", std::to_string(s.affectedProjectsCount), std::nullopt}),
                                          ui::View(StatSignalCell{"Apps", std::to_string(s.affectedAppsCount), std::nullopt}),
                                          ui::View(StatSignalCell{"Envs", std::to_string(s.affectedEnvironmentsCount), std::nullopt}),
                                          ui::View(StatSignalCell{"Versions", std::to_string(s.affectedVersionsCount), std::nullopt})}));
}

ui::View freshness(const IntelligenceCluster& cluster) {
  const pf::Date now = pf::currentDate();
  auto relative = [now](pf::Date date) { return pf::formatRelative(date, now, pf::RelativeUnitsStyle::abbreviated); };
  return section("Freshness", ui::HStack(VAlign::center, 6,
                                         {ui::View(StatSignalCell{"First seen", relative(cluster.firstSeenAt), std::nullopt}),
                                          ui::View(StatSignalCell{"Last seen", relative(cluster.lastSeenAt), std::nullopt})}));
}

}  // namespace

ui::View IntelligenceChipFlow(double spacing, ui::Views chips) { return FlowLayout(spacing, std::move(chips)); }

void ClusterDetailPanelView::promote(const IntelligenceCluster& cluster, FlywheelWorkspaceState& flywheel) {
  PromotionRequest draft;
  draft.sourceKind = EvalCaseProvenanceKind::intelligenceCluster;
  draft.clusterID = cluster.id;
  draft.label = cluster.title;
  flywheel.promotionDraft.set(std::move(draft));
  flywheel.isPromotionSheetPresented.set(true);
}

double RankingComponentRow::fraction(double value, double maxValue) {
  if (!(maxValue > 0)) return 0;
  const double share = value / maxValue;
  if (!(share > 0)) return 0;
  return share > 1 ? 1 : share;
}

ui::View RankingComponentRow::body(ui::Context&) const {
  const std::string shown = text::rankingLabel(label);
  const std::string number = text::fixed(value, 2);
  const double share = fraction(value, maxValue);
  ui::View bar = ui::GeometryReader([share](ui::Size size) {
                   return ui::ZStack(ui::Alignment::leading(),
                                     {ui::RoundedRectangle(2).fill(LinearPalette::hairlineMd),
                                      ui::RoundedRectangle(2)
                                          .fill(LinearPalette::accent.opacity(0.8))
                                          .frame(std::max(share * size.width, 2.0), 4)});
                 }).frame(std::nullopt, 4);
  return ui::VStack(HAlign::leading, 3,
                    {ui::HStack(VAlign::center, {metaText(shown, LinearPalette::textMuted).lineLimit(1), ui::Spacer(),
                                                 ui::Text(number).font(LinearType::monoSm).foreground(LinearPalette::text)}),
                     bar})
      .accessibilityCombine()
      .accessibilityLabel(shown + " " + number);
}

ui::View ClusterDetailPanelView::body(ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  auto* flywheel = ctx.environmentIfPresent<FlywheelWorkspaceState>();
  const IntelligenceCluster* cluster = state.selectedCluster();
  ui::View content;
  if (!cluster) {
    content = ui::View(LinearRouteEmptyState{"square.stack.3d.up.slash", "Cluster detail", "No cluster selected",
                                             "Select a cluster from the list to inspect rollup signals, affected "
                                             "dimensions, and member traces.",
                                             std::nullopt,
                                             {}});
  } else {
    const auto& selectedID = state.selectedClusterID();
    const IntelligenceIssueSummary* summary = nullptr;
    if (selectedID)
      if (auto found = state.issueSummaries().find(*selectedID); found != state.issueSummaries().end())
        summary = &found->second;
    const IntelligenceLoadPhase& phase = state.summaryPhase();
    ui::Views parts;
    if (phase.isFailed()) parts.push_back(errorBanner(phase.message, selectedID, &state));
    parts.push_back(header(*cluster));
    parts.push_back(promotion(*cluster, flywheel));
    if (auto dimensions = cluster->affectedDimensions(); !dimensions.empty()) parts.push_back(affectedDimensions(dimensions));
    parts.push_back(rankingRationale(summary));
    ui::Views signalParts;
    signalParts.push_back(rollupSignals(summary, phase));
    if (summary) signalParts.push_back(footprint(*summary));
    signalParts.push_back(freshness(*cluster));
    auto column = [](ui::Views views) {
      return ui::VStack(HAlign::leading, kColumnSpacing, std::move(views))
          .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()});
    };
    ui::View sections;
    if (besideEachOther) {
      sections = ui::HStack(VAlign::top, kColumnSpacing,
                            {column(std::move(parts)).frame(ui::FrameBounds{.minWidth = kColumnMinimum, .maxWidth = ui::infinity}),
                             column(std::move(signalParts)).frame(kSignalsWidth, std::nullopt)});
    } else {
      for (auto& v : signalParts) parts.push_back(std::move(v));
      sections = column(std::move(parts));
    }
    content = ui::ScrollView(sections.padding(kPadding).frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}),
                             ui::ScrollAxes::vertical, true);
  }
  if (besideEachOther)
    return content.frame(ui::FrameBounds{.minWidth = kTwoColumnMinimum, .maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                         .alignment = ui::Alignment::topLeading()})
        .background(LinearPalette::canvas);
  return content.frame(ui::FrameBounds{.minWidth = 360, .idealWidth = 400, .maxWidth = 440, .maxHeight = ui::infinity,
                                       .alignment = ui::Alignment::topLeading()})
      .background(LinearPalette::canvas)
      .overlay(ui::View(LinearDivider{ui::Axis::vertical, LinearPalette::hairlineMd}), ui::Alignment::trailing());
}

}  // namespace skorvel
