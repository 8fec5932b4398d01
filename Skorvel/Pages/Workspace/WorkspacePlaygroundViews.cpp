#include "Skorvel/Pages/Workspace/WorkspacePlaygroundViews.h"

#include <cmath>
#include <memory>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Workspace/WorkspaceStatusColors.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"

namespace skorvel {

namespace ui = platform::ui;
namespace P = WorkspaceVercelPalette;
using ui::FontDesign;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;

namespace {

ui::Font playgroundMono(double size, FontWeight weight = FontWeight::regular) {
  return ui::Font::system(size, weight, FontDesign::monospaced);
}

ui::View playgroundRule() { return ui::Rectangle().fill(P::hairline).frame(std::nullopt, 1); }

ui::View columnHeader(const std::string& title, const std::string& detail) {
  return ui::VStack(0, {ui::HStack(VAlign::center, 6,
                                   {ui::Text(title).font(playgroundMono(10, FontWeight::semibold)).tracking(1.2).foreground(P::textMuted),
                                    ui::Spacer(), ui::Text(detail).font(playgroundMono(9)).foreground(P::textGhost)})
                            .padding(14, 12),
                        playgroundRule()});
}

ui::Color statusCodeColor(std::int64_t status) {
  if (status >= 500) return P::red;
  if (status >= 400) return P::amber;
  if (status >= 300) return P::textMuted;
  return P::green;
}

ui::Color latencyColor(std::int64_t ms) {
  if (ms >= 1000) return P::red;
  if (ms >= 300) return P::amber;
  return P::textMuted;
}

}  // namespace

ui::Color ActivityRow::methodColor(std::string_view method) {
  if (method == "GET") return P::green;
  if (method == "POST") return P::blue;
  if (method == "PATCH") return P::amber;
  if (method == "DELETE") return P::red;
  if (method == "PUT") return P::violet;
  return P::textMuted;
}

// Two lines, so the path keeps the column's whole width: when, where and how it went, then what.
ui::View ActivityRow::body(ui::Context&) const {
  const auto& e = event;
  ui::View when = ui::HStack(
      VAlign::center, 8,
      {ui::Text(e.timestamp).font(playgroundMono(10)).foreground(P::textGhost).monospacedDigit().fixedSize(),
       ui::HStack(VAlign::center, 5,
                  {ui::Circle().fill(WorkspaceMemberPreview::color(e.workspaceTint)).frame(5, 5),
                   ui::Text(e.workspace).font(playgroundMono(10)).foreground(P::textMuted).lineLimit(1)}),
       ui::Text(e.region).font(playgroundMono(10)).foreground(P::textFaint).fixedSize(), ui::Spacer(),
       ui::Text(std::to_string(e.status)).font(playgroundMono(10, FontWeight::medium)).foreground(statusCodeColor(e.status))
           .monospacedDigit().fixedSize(),
       ui::Text(std::to_string(e.latencyMs) + "ms").font(playgroundMono(10)).foreground(latencyColor(e.latencyMs))
           .monospacedDigit().frame(52, std::nullopt, ui::Alignment::trailing())});
  ui::View what = ui::HStack(
      VAlign::center, 8,
      {ui::Text(e.method).font(playgroundMono(10, FontWeight::semibold)).foreground(methodColor(e.method))
           .frame(48, std::nullopt, ui::Alignment::leading()),
       ui::Text(e.path).font(playgroundMono(10)).foreground(P::text).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})});
  return ui::VStack(HAlign::leading, 3, {when, what}).padding(14, 6);
}

ui::View WorkspaceActivityColumn::body(ui::Context&) const {
  ui::Views rows;
  for (const auto& e : events) rows.push_back(ui::View(ActivityRow{e}).id(e.id));
  return ui::VStack(HAlign::leading, 0,
                    {columnHeader("EDGE FUNCTION LOGS", std::to_string(events.size()) + " requests"),
                     ui::ScrollView(ui::VStack(HAlign::leading, 0, std::move(rows)).padding(ui::Edges::vertical(), 6),
                                    ui::ScrollAxes::vertical, false)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})});
}

ui::View WorkspaceDeploymentsColumn::body(ui::Context&) const {
  ui::Views items;
  for (const auto& row : rows) {
    const bool selected = row.id == selectedID;
    const ui::Color accent = workspaceStatusColor(row.status);
    ui::View content = ui::VStack(
        HAlign::leading, 4,
        {ui::HStack(VAlign::center, 8,
                    {ui::Circle().fill(accent).frame(6, 6),
                     ui::Text(row.workspaceName).font(ui::Font::system(13, FontWeight::medium)).foreground(P::text).lineLimit(1),
                     ui::Spacer(), ui::Text(row.hash).font(playgroundMono(10)).foreground(P::textGhost)}),
         ui::Text(row.commit).font(playgroundMono(10)).foreground(P::textMuted).lineLimit(1).padding(ui::Edge::leading, 14),
         ui::HStack(VAlign::center, 6,
                    {ui::Text(row.branch).font(playgroundMono(9)).foreground(P::textFaint), ui::Text("\u00B7").font(playgroundMono(9)).foreground(P::textGhost),
                     ui::Text(row.region).font(playgroundMono(9)).foreground(P::textFaint), ui::Spacer(),
                     ui::Text(std::string(label(row.status))).font(playgroundMono(9, FontWeight::medium)).foreground(accent),
                     ui::Text(row.age).font(playgroundMono(9)).foreground(P::textGhost)})
             .padding(ui::Edge::leading, 14)});
    auto select = onSelect;
    items.push_back(content.padding(14, 10)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                        .background(selected ? P::surfaceHi : ui::Color::clear())
                        .overlay(ui::Rectangle().fill(selected ? accent : ui::Color::clear()).frame(2, std::nullopt),
                                 ui::Alignment::leading())
                        .contentShape(ui::Rectangle())
                        .onTapGesture([select, id = row.id] {
                          if (select) select(id);
                        })
                        .accessibilityLabel(row.workspaceName)
                        .id(row.id));
    items.push_back(ui::Rectangle().fill(P::divider).frame(std::nullopt, 1));
  }
  return ui::VStack(HAlign::leading, 0,
                    {columnHeader("DEPLOYMENTS", std::to_string(rows.size()) + " shown"),
                     ui::ScrollView(ui::VStack(HAlign::leading, 0, std::move(items)), ui::ScrollAxes::vertical, false)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})});
}

std::vector<std::pair<std::string, std::string>> CommandBar::hints() {
  using platform::host::commandKeyHint;
  return {{commandKeyHint("K"), "search"},         {"J/K", "navigate"},
          {"\u21B5", "enter workspace"},            {commandKeyHint("N"), "new workspace"},
          {commandKeyHint("R"), "redeploy"},        {commandKeyHint("L"), "tail logs"}};
}

ui::View CommandBar::body(ui::Context&) const {
  ui::Views items;
  for (const auto& [key, label] : hints()) {
    items.push_back(ui::HStack(VAlign::center, 4,
                               {ui::Text(key)
                                    .font(playgroundMono(9, FontWeight::semibold))
                                    .foreground(P::text)
                                    .padding(4, 1)
                                    .overlay(ui::RoundedRectangle(3).strokeBorder(P::hairlineHi, 1)),
                                ui::Text(label).font(playgroundMono(9)).foreground(P::textMuted)}));
  }
  items.push_back(ui::Spacer());
  items.push_back(ui::HStack(VAlign::center, 6,
                             {ui::Text("zolva").font(playgroundMono(9, FontWeight::semibold)).foreground(P::textMuted),
                              ui::Text("\u00B7").font(playgroundMono(9)).foreground(P::textGhost),
                              ui::Text("v1.4.2").font(playgroundMono(9)).foreground(P::textGhost),
                              ui::Rectangle().fill(P::hairline).frame(1, 12), ui::Circle().fill(P::green).frame(5, 5),
                              ui::Text("connected \u00B7 iad1").font(playgroundMono(9)).foreground(P::textMuted)}));
  return ui::HStack(VAlign::center, 14, std::move(items)).padding(16, 7).background(P::surfaceHi);
}

std::vector<ui::Point> DotGrid::dotOrigins(ui::Size size) {
  const auto columns = static_cast<long>(std::trunc(size.width / spacing));
  const auto rows = static_cast<long>(std::trunc(size.height / spacing));
  std::vector<ui::Point> out;
  if (columns < 0 || rows < 0) return out;
  out.reserve(std::size_t(columns + 1) * std::size_t(rows + 1));
  for (long r = 0; r <= rows; ++r)
    for (long c = 0; c <= columns; ++c) out.push_back({double(c) * spacing, double(r) * spacing});
  return out;
}

ui::View DotGrid::body(ui::Context&) const {
  return ui::Canvas([](ui::GraphicsContext& g, ui::Size size) {
           const ui::ShapeStyle style(P::hairlineHi);
           for (const ui::Point& origin : dotOrigins(size)) {
             QPainterPath dot;
             dot.addEllipse(origin.x, origin.y, dotSize, dotSize);
             g.fill(dot, style);
           }
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace skorvel
