#include "Skorvel/Playgrounds/Intelligence/IntelligenceBriefingView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;
using Briefing = IntelligenceBriefingView;

namespace {

template <class Keep>
std::vector<IntelligenceCluster> keep(const std::vector<const IntelligenceCluster*>& ranked, Keep predicate) {
  std::vector<IntelligenceCluster> out;
  for (const auto* c : ranked)
    if (predicate(*c)) out.push_back(*c);
  return out;
}

ui::View chevron() {
  return ui::Image("chevron.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(LinearPalette::textGhost);
}

// Drawn only: "Board" always lit.
ui::View viewToggle(const char* title, bool selected, const char* systemName) {
  const ui::Color tone = selected ? LinearPalette::text : LinearPalette::textMuted;
  return ui::HStack(VAlign::center, 5,
                    {ui::Image(systemName).font(ui::Font::system(10, ui::FontWeight::medium)).foreground(tone),
                     ui::Text(title).font(ui::Font::system(11, ui::FontWeight::medium)).foreground(tone)})
      .padding(10, 4)
      .background(ui::RoundedRectangle(4).fill(selected ? ui::Color::white().opacity(0.06) : ui::Color::clear()));
}

ui::View topBar() {
  return ui::HStack(
             VAlign::center, 10,
             {ui::HStack(VAlign::center, 8,
                         {ui::Text("Z")
                              .font(ui::Font::system(11, ui::FontWeight::bold))
                              .foreground(LinearPalette::accentHi)
                              .frame(20, 20)
                              .background(ui::RoundedRectangle(4).fill(LinearPalette::accent.opacity(0.18))),
                          ui::Text("Zolva").font(LinearType::bodyEm).foreground(LinearPalette::text), chevron(),
                          ui::Text("Intelligence").font(LinearType::body).foreground(LinearPalette::textMuted), chevron(),
                          ui::Text("Board").font(LinearType::bodyEm).foreground(LinearPalette::text)}),
              ui::Spacer(),
              ui::HStack(VAlign::center, 0, {viewToggle("List", false, "list.bullet"), viewToggle("Board", true, "rectangle.split.3x1")})
                  .padding(2)
                  .overlay(ui::RoundedRectangle(6).strokeBorder(LinearPalette::hairlineMd, 1)),
              ui::HStack(VAlign::center, 8,
                         {ui::Image("line.3.horizontal.decrease").font(ui::Font::system(11)).foreground(LinearPalette::textMuted),
                          ui::Text("Filter").font(LinearType::metaEm).foreground(LinearPalette::textMuted)})
                  .padding(10, 5)
                  .overlay(ui::RoundedRectangle(5).strokeBorder(LinearPalette::hairlineMd, 1))})
      .padding(ui::Edges::horizontal(), 18)
      .frame(std::nullopt, 52);
}

}  // namespace

std::vector<IntelligenceCluster> Briefing::triageClusters(const std::vector<const IntelligenceCluster*>& ranked) {
  return keep(ranked, [](const IntelligenceCluster& c) {
    return c.status == IntelligenceClusterStatus::active &&
           (c.priorityBand == IntelligencePriorityBand::medium || c.priorityBand == IntelligencePriorityBand::low);
  });
}

std::vector<IntelligenceCluster> Briefing::activeClusters(const std::vector<const IntelligenceCluster*>& ranked) {
  return keep(ranked, [](const IntelligenceCluster& c) { return c.status == IntelligenceClusterStatus::active; });
}

std::vector<IntelligenceCluster> Briefing::monitoringClusters(const std::vector<const IntelligenceCluster*>& ranked) {
  return keep(ranked, [](const IntelligenceCluster& c) { return c.status == IntelligenceClusterStatus::monitoring; });
}

ui::View Briefing::body(ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  const auto& ranked = state.rankedClusters();
  const std::optional<std::string> selectedID = state.selectedClusterID();
  IntelligenceWorkspaceState* target = &state;

  auto column = [&](const char* title, const char* systemName, std::vector<IntelligenceCluster> clusters, ui::Color accent,
                    const char* placeholder) {
    ui::View header = ui::HStack(VAlign::center, 6,
                                 {ui::Image(systemName).font(ui::Font::system(11, ui::FontWeight::medium)).foreground(accent),
                                  ui::Text(title).font(ui::Font::system(13, ui::FontWeight::semibold)).foreground(LinearPalette::text),
                                  ui::Text(std::to_string(clusters.size()))
                                      .font(LinearType::monoSm)
                                      .foreground(LinearPalette::textFaint)
                                      .padding(6, 1)
                                      .background(ui::RoundedRectangle(4).fill(ui::Color::white().opacity(0.04))),
                                  ui::Spacer(),
                                  ui::Image("ellipsis").font(ui::Font::system(10)).foreground(LinearPalette::textGhost)})
                          .padding(ui::Edges::horizontal(), 4);
    ui::Views cards;
    for (const auto& c : clusters)
      cards.push_back(ui::View(BoardCard{.cluster = c, .isSelected = selectedID && *selectedID == c.id})
                          .onTapGesture([target, id = c.id] { target->select(id); })
                          .id(c.id));
    if (cards.empty() && placeholder)
      cards.push_back(ui::Text(placeholder)
                          .font(LinearType::meta)
                          .foreground(LinearPalette::textFaint)
                          .multilineTextAlignment(ui::TextAlignment::center)
                          .padding(20)
                          .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                          .background(ui::RoundedRectangle(8).fill(ui::Color::white().opacity(0.015)))
                          .overlay(ui::RoundedRectangle(8).strokeBorder(LinearPalette::hairline, ui::StrokeStyle{.lineWidth = 1, .dash = {3, 3}})));
    ui::View list = ui::ScrollView(ui::VStack(HAlign::center, 8, std::move(cards)).padding(ui::Edge::bottom, 12), ui::ScrollAxes::vertical, false);
    return ui::VStack(HAlign::leading, 10, {header, list})
        .frame(320, std::nullopt)
        .frame(ui::FrameBounds{.maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
        .padding(12)
        .background(ui::RoundedRectangle(10).fill(LinearPalette::canvasLift.opacity(0.6)))
        .overlay(ui::RoundedRectangle(10).strokeBorder(LinearPalette::hairlineMd, 1));
  };

  ui::View board = ui::HStack(VAlign::top, 16,
                              {column("Triage", "questionmark.circle", triageClusters(ranked), LinearPalette::warning, nullptr),
                               column("Active", "circle.fill", activeClusters(ranked), LinearPalette::danger, nullptr),
                               column("Monitoring", "eye", monitoringClusters(ranked), LinearPalette::info, nullptr),
                               column("Done", "checkmark.circle", {}, LinearPalette::success, "No clusters resolved in this window.")})
                       .padding(20);
  return ui::ZStack({playgroundCanvas(),
                     ui::VStack(HAlign::leading, 0,
                                {topBar(), ui::View(LinearDivider{.color = LinearPalette::hairlineMd}),
                                 ui::ScrollView(board, ui::ScrollAxes::horizontal, false)})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace skorvel::intelligenceplayground
