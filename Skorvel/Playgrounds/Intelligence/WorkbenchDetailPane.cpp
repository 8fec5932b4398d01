#include <optional>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceDetailBlocks.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceInspectorView.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

namespace {

constexpr double kTopInset = 72;

ui::View placeholder() {
  return ui::VStack(HAlign::center, 8,
                    {ui::Image("cube.transparent").font(ui::Font::system(28, ui::FontWeight::light)).foreground(LinearPalette::textGhost),
                     ui::Text("Select an issue from the list").font(LinearType::body).foreground(LinearPalette::textMuted)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

// Drawn only: the buttons take no tap.
ui::View actionButton(const char* systemName, const char* label, bool primary) {
  const ui::Color tone = primary ? ui::Color::white() : LinearPalette::textMuted;
  ui::Views parts{ui::Image(systemName).font(ui::Font::system(11, ui::FontWeight::medium)).foreground(tone)};
  if (label && *label) parts.push_back(ui::Text(label).font(LinearType::metaEm).foreground(tone));
  return ui::HStack(VAlign::center, 6, std::move(parts))
      .padding(10, 5)
      .background(ui::RoundedRectangle(5).fill(primary ? LinearPalette::accent : ui::Color::clear()))
      .overlay(ui::RoundedRectangle(5).strokeBorder(primary ? ui::Color::clear() : LinearPalette::hairlineMd, 1));
}

ui::View actionBar(const IntelligenceCluster& c) {
  return ui::HStack(VAlign::center, 8,
                    {ui::Text(shortID(c.id))
                         .font(LinearType::mono)
                         .foreground(LinearPalette::textMuted)
                         .padding(8, 3)
                         .background(ui::RoundedRectangle(4).fill(ui::Color::white().opacity(0.04))),
                     ui::HStack(VAlign::center, 6,
                                {ui::Circle().fill(skorvel::tint(c.priorityBand)).frame(6, 6),
                                 ui::Text(std::string(skorvel::title(c.priorityBand))).font(LinearType::metaEm).foreground(LinearPalette::text)}),
                     ui::HStack(VAlign::center, 6,
                                {ui::Circle().strokeBorder(LinearPalette::textMuted, 1).frame(6, 6),
                                 ui::Text(std::string(skorvel::title(c.status))).font(LinearType::metaEm).foreground(LinearPalette::text)}),
                     ui::Spacer(), actionButton("wand.and.stars", "Promote", true),
                     actionButton("person.crop.circle", "Assign", false), actionButton("ellipsis", nullptr, false)});
}

ui::View signalStrip(const IntelligenceCluster& c, const std::optional<IntelligenceIssueSummary>& summary) {
  struct Signal {
    const char* label;
    std::string value;
    std::optional<ui::Color> tint;
  };
  const Signal all[] = {
      {"Traces", std::to_string(c.traceCount), std::nullopt},
      {"Recurrences", std::to_string(summary ? summary->recurrenceCount : 0), std::nullopt},
      {"Neg feedback", std::to_string(c.negativeFeedbackCount), tintWhenPositive(c.negativeFeedbackCount, LinearPalette::danger)},
      {"Escalated", std::to_string(c.escalatedReviewCount), tintWhenPositive(c.escalatedReviewCount, LinearPalette::warning)},
      {"Open alerts", std::to_string(c.openAlertCount), tintWhenPositive(c.openAlertCount, LinearPalette::danger)},
      {"Max risk", maxRiskText(summary), maxRiskTint(summary)},
  };
  ui::Views items;
  for (std::size_t i = 0; i < std::size(all); ++i) {
    if (i > 0)
      items.push_back(ui::View(LinearDivider{.axis = ui::Axis::vertical, .color = LinearPalette::hairline})
                          .frame(std::nullopt, 44)
                          .padding(ui::Edges::horizontal(), 20));
    items.push_back(inlineStat(all[i].label, all[i].value, all[i].tint));
  }
  items.push_back(ui::Spacer());
  ui::View hairline = ui::View(LinearDivider{.color = LinearPalette::hairline});
  return ui::HStack(VAlign::top, 0, std::move(items))
      .padding(ui::Edges::vertical(), 14)
      .overlay(hairline, ui::Alignment::top())
      .overlay(hairline, ui::Alignment::bottom());
}

ui::View propertyRow(const char* label, std::string value) {
  return ui::HStack(VAlign::center, 12,
                    {ui::Text(label).font(LinearType::meta).foreground(LinearPalette::textFaint).frame(110, std::nullopt, ui::Alignment::leading()),
                     ui::Text(std::move(value)).font(LinearType::monoSm).foreground(LinearPalette::text).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                     ui::Spacer()})
      .padding(ui::Edges::vertical(), 6)
      .overlay(ui::View(LinearDivider{.color = LinearPalette::hairline}), ui::Alignment::bottom());
}

ui::View footprint(const IntelligenceCluster& c) {
  const auto value = [](const SharedText& t) { return t.value_or("\u2014"); };
  return ui::VStack(HAlign::leading, 12,
                    {detailSectionLabel("Properties"),
                     ui::VStack(HAlign::leading, 0,
                                {propertyRow("Project", value(c.projectID)), propertyRow("App", value(c.appID)),
                                 propertyRow("Environment", value(c.environmentID)),
                                 propertyRow("Version", value(c.dominantAppVersion)),
                                 propertyRow("Platform", value(c.dominantPlatform)), propertyRow("Provider", value(c.provider)),
                                 propertyRow("Model", value(c.model)), propertyRow("Tool path", value(c.toolPath)),
                                 propertyRow("First seen", relativeTime(c.firstSeenAt)),
                                 propertyRow("Last seen", relativeTime(c.lastSeenAt))})});
}

}  // namespace

ui::View WorkbenchDetailPane::body(ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  const IntelligenceCluster* cluster = state.selectedCluster();
  if (!cluster) return placeholder();
  std::optional<IntelligenceIssueSummary> summary;
  if (auto it = state.issueSummaries().find(cluster->id); it != state.issueSummaries().end()) summary = it->second;
  const auto members = state.memberValues(cluster->id);

  const auto half = ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()};
  ui::View twoColumn = ui::HStack(VAlign::top, 32,
                                  {ui::VStack(HAlign::leading, 12, {detailSectionLabel("Why this rank"), rankingRows(summary, 10, 8)}).frame(half),
                                   footprint(*cluster).frame(half)});
  ui::Views memberBlock{detailSectionLabel(memberTracesTitle(members->size()))};
  if (!members->empty()) memberBlock.push_back(memberRows(*members));
  ui::View page = ui::VStack(HAlign::leading, 32,
                             {actionBar(*cluster),
                              ui::VStack(HAlign::leading, 12,
                                         {ui::Text(cluster->title)
                                              .font(ui::Font::system(24, ui::FontWeight::semibold))
                                              .tracking(-0.4)
                                              .foreground(LinearPalette::text)
                                              .fixedSize(false, true),
                                          ui::Text(cluster->summary).font(LinearType::label).foreground(LinearPalette::textMuted).fixedSize(false, true)}),
                              signalStrip(*cluster, summary), twoColumn, ui::VStack(HAlign::leading, 12, std::move(memberBlock))})
                      // The floating switcher covers the top of the window: the page starts below it.
                      .padding(ui::EdgeInsets{.top = kTopInset, .leading = 40, .bottom = 28, .trailing = 40})
                      .frame(ui::FrameBounds{.maxWidth = 980, .alignment = ui::Alignment::topLeading()})
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()});
  return ui::ScrollView(page, ui::ScrollAxes::vertical, true);
}

}  // namespace skorvel::intelligenceplayground
