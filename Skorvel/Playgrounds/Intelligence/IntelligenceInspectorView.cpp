#include "Skorvel/Playgrounds/Intelligence/IntelligenceInspectorView.h"

#include <memory>

#include "Platform/Foundation/Unicode.h"
#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceDetailBlocks.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
namespace pf = platform::foundation;
using ui::HAlign;
using ui::VAlign;

ui::View IntelligenceInspectorView::body(ui::Context&) const {
  return ui::ZStack({playgroundCanvas(),
                     ui::HStack(VAlign::center, 0,
                                {ui::View(WorkbenchListPane{}).frame(360, std::nullopt).frame(ui::FrameBounds{.maxHeight = ui::infinity}),
                                 ui::View(LinearDivider{.axis = ui::Axis::vertical, .color = LinearPalette::hairlineMd}),
                                 ui::View(WorkbenchDetailPane{}).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

bool WorkbenchListPane::passesFilter(const IntelligenceCluster& c, std::string_view query) {
  if (query.empty()) return true;
  const std::string q = pf::lowercased(query);
  auto holds = [&q](std::string_view field) { return pf::lowercased(field).find(q) != std::string::npos; };
  return holds(c.title) || holds(c.model.value_or("")) || holds(c.environmentID.value_or(""));
}

std::string WorkbenchListPane::alertText(std::int64_t count) {
  return std::to_string(count) + " alert" + (count == 1 ? "" : "s");
}

ui::View WorkbenchListPane::body(State& s, ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  auto filtered = std::make_shared<std::vector<IntelligenceCluster>>();
  for (const auto* c : state.rankedClusters())
    if (passesFilter(*c, s.query)) filtered->push_back(*c);

  ui::View header =
      ui::VStack(HAlign::leading, 8,
                 {ui::HStack(VAlign::center, 8,
                             {ui::Text("Issues").font(LinearType::titleLg).tracking(-0.2).foreground(LinearPalette::text),
                              ui::Text(std::to_string(filtered->size()))
                                  .font(LinearType::monoSm)
                                  .foreground(LinearPalette::textFaint)
                                  .padding(6, 2)
                                  .background(ui::RoundedRectangle(4).fill(ui::Color::white().opacity(0.04))),
                              ui::Spacer()}),
                  ui::HStack(VAlign::center, 6,
                             {ui::Image("magnifyingglass").font(ui::Font::system(11, ui::FontWeight::regular)).foreground(LinearPalette::textFaint),
                              ui::TextField("Filter\u2026", ctx.binding(s, &State::query),
                                            {.bordered = false, .placeholderColor = LinearPalette::textFaint})
                                  .font(LinearType::body)
                                  .foreground(LinearPalette::text)
                                  .frame(ui::FrameBounds{.maxWidth = ui::infinity}),
                              ui::View(LinearKeyCap{.keys = {std::string(platform::host::commandModifierName()), "F"}})})
                      .padding(8, 5)
                      .background(ui::RoundedRectangle(5).strokeBorder(LinearPalette::hairlineMd, 1))})
          .padding(14, 12);

  const std::optional<std::string> selectedID = state.selectedClusterID();
  IntelligenceWorkspaceState* target = &state;
  ui::Views sections;
  std::size_t start = 0;
  while (start < filtered->size()) {
    const IntelligencePriorityBand band = (*filtered)[start].priorityBand;
    std::size_t end = start;
    while (end < filtered->size() && (*filtered)[end].priorityBand == band) ++end;
    ui::View sectionHeader =
        ui::HStack(VAlign::center, 6,
                   {ui::Circle().fill(skorvel::tint(band)).frame(6, 6),
                    ui::Text(std::string(skorvel::title(band))).font(ui::Font::system(11, ui::FontWeight::semibold)).foreground(LinearPalette::text),
                    ui::Text(std::to_string(end - start)).font(LinearType::monoSm).foreground(LinearPalette::textFaint), ui::Spacer()})
            .padding(14, 8)
            .background(ui::Color_(LinearPalette::canvas));
    auto row = [filtered, start, selectedID, target](std::size_t i) {
      const IntelligenceCluster& c = (*filtered)[start + i];
      return ui::View(WorkbenchRow{.cluster = c,
                                   .isSelected = selectedID && *selectedID == c.id,
                                   .onTap = [target, id = c.id] { target->select(id); }});
    };
    auto key = [filtered, start](std::size_t i) { return std::hash<std::string>()((*filtered)[start + i].id); };
    // Sections are known by their place: a modifier on one would hide it from the lazy stack.
    sections.push_back(ui::Section(sectionHeader, {ui::ForEach(end - start, key, row)}));
    start = end;
  }
  ui::View list = ui::ScrollView(ui::LazyVStack(HAlign::center, 0, std::move(sections), true), ui::ScrollAxes::vertical, true);
  return ui::VStack(HAlign::leading, 0, {header, ui::View(LinearDivider{.color = LinearPalette::hairlineMd}), list});
}

ui::View WorkbenchRow::body(State& s, ui::Context& ctx) const {
  auto dot = [] { return ui::Text("\u00b7").foreground(LinearPalette::textGhost); };
  auto micro = [](std::string text, ui::Color color = LinearPalette::textFaint) {
    return ui::Text(std::move(text)).font(LinearType::monoMicro).foreground(color);
  };
  ui::Views meta{micro(shortID(cluster.id)), dot(), micro(cluster.environmentID.value_or("\u2014")), dot(),
                 micro(std::to_string(cluster.traceCount) + "t")};
  if (cluster.openAlertCount >= 1) {
    meta.push_back(dot());
    meta.push_back(micro(WorkbenchListPane::alertText(cluster.openAlertCount), LinearPalette::danger));
  }
  const double fill = isSelected ? 0.05 : s.isHovered ? 0.02 : 0;
  ui::View row = ui::HStack(VAlign::center, 10,
                            {bandGlyph(cluster.priorityBand, cluster.status, 9, 4),
                             ui::VStack(HAlign::leading, 2,
                                        {ui::Text(cluster.title).font(LinearType::body).foreground(LinearPalette::text).lineLimit(2),
                                         ui::HStack(VAlign::center, 4, std::move(meta))}),
                             ui::Spacer(0),
                             micro(relativeTime(cluster.lastSeenAt)).lineLimit(1)})
                     .padding(14, 9)
                     .background(ui::Rectangle().fill(ui::Color::white().opacity(fill)));
  if (isSelected)
    row = row.overlay(ui::Rectangle().fill(LinearPalette::accent).frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity}),
                      ui::Alignment::leading());
  auto st = ctx.state(s);
  return ui::Button(row.contentShape(ui::Rectangle()), onTap)
      .buttonStyle(ui::PlainButtonStyle{})
      .onHover([st](bool inside) { st.update([inside](State& v) { v.isHovered = inside; }); });
}

}  // namespace skorvel::intelligenceplayground
