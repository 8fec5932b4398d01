#include "Skorvel/Playgrounds/Workspace/WorkspaceConstellationVariant.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Workspace/WorkspaceChrome.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceDesignKit.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace P = LinearPalette;
namespace T = LinearType;
using namespace workspace_design;

double orbitTierOffset(WorkspaceTier tier) {
  switch (tier) {
    case WorkspaceTier::free: return 30;
    case WorkspaceTier::pro: return 0;
    case WorkspaceTier::enterprise: return 60;
  }
  return 0;
}

ui::Point orbitPosition(std::size_t index, std::size_t count, WorkspaceTier tier, ui::Point center, double radius) {
  const double angle = (double(index) / double(std::max<std::size_t>(count, 1))) * std::numbers::pi * 2 - std::numbers::pi / 2;
  const double r = radius + orbitTierOffset(tier);
  return {center.x + r * std::cos(angle), center.y + r * std::sin(angle)};
}

double orbitDiameter(std::int64_t memberCount) {
  return 38 + 22 * std::min(double(memberCount) / 100.0, 1.0);
}

std::vector<WorkspacePreview> WorkspaceConstellationVariant::orbiters() {
  std::vector<WorkspacePreview> out;
  for (const auto& w : WorkspacePreviewData::workspaces())
    if (w.id != homeWorkspaceID) out.push_back(w);
  return out;
}

namespace {

struct OrbitNode {
  WorkspacePreview workspace;
  bool isSelected = false;
  bool isHovered = false;

  ui::View body(ui::Context&) const {
    const double d = orbitDiameter(workspace.memberCount);
    ui::Views layers;
    if (isSelected || isHovered)
      layers.push_back(ui::Circle().fill(P::accent.opacity(0.18)).frame(d + 28, d + 28).blur(6));
    const ui::Color border = isSelected ? P::accent.opacity(0.85) : isHovered ? P::hairlineHi : P::hairlineMd;
    layers.push_back(ui::Circle().fill(ui::Color::black()).frame(d, d).overlay(ui::Circle().strokeBorder(border, isSelected ? 1.6 : 1)));
    layers.push_back(ui::VStack(ui::HAlign::center, 2,
                                {ui::View(WorkspaceMark{workspace.initial, workspace.avatarTint, 22, 5}),
                                 ui::Text(workspace.name)
                                     .font(ui::Font::system(10, ui::FontWeight::medium))
                                     .foreground(P::text)
                                     .lineLimit(1)
                                     .truncationMode(ui::TruncationMode::tail).cutsOnPurpose()
                                     .frame(ui::FrameBounds{.maxWidth = d - 6}),
                                 ui::Text(std::to_string(workspace.memberCount))
                                     .font(ui::Font::system(9, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                     .monospacedDigit()
                                     .foreground(P::textFaint)}));
    return ui::ZStack(ui::Alignment::center(), std::move(layers))
        .scaleEffect(isHovered ? 1.06 : 1)
        .animation(ui::Animation::spring(0.3, 0.75), isHovered);
  }
};

ui::View miniProp(const std::string& label, const std::string& value) {
  return ui::VStack(ui::HAlign::leading, 2,
                    {ui::Text(platform::foundation::uppercased(label)).font(T::microLabel).tracking(1.1).foreground(P::textFaint),
                     ui::Text(value).font(T::bodyEm).monospacedDigit().foreground(P::text)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::Edges::horizontal(), 12);
}

ui::View topBar() {
  const std::string count = std::to_string(WorkspacePreviewData::workspaces().size());
  return linearTopBar({
      ui::HStack(ui::VAlign::center, 8,
                 {ui::Image("sparkles").font(ui::Font::system(11, ui::FontWeight::semibold)).foreground(P::accent),
                  ui::Text("Constellation").font(T::title).tracking(-0.2).foreground(P::text),
                  ui::Text("\u00B7 " + count + " workspaces in your account").font(T::body).foreground(P::textMuted)}),
      ui::Spacer(),
      ui::HStack(ui::VAlign::center, 4,
                 {ui::Text("Layout:").font(T::meta).foreground(P::textFaint),
                  ui::Text("Orbital").font(T::bodyEm).foreground(P::text).padding(8, 4).overlay(
                      ui::RoundedRectangle(6).strokeBorder(P::hairlineMd, 1))}),
      ui::Text("Press").font(T::meta).foreground(P::textFaint),
      ui::View(LinearKeyCap{{"\u21B5"}}),
      ui::Text("to enter").font(T::meta).foreground(P::textFaint),
  });
}

ui::View inspectorCard(const WorkspacePreview& current) {
  auto rule = [] { return ui::Fill(P::hairlineMd).frame(1, 28); };
  const bool home = current.id == homeWorkspaceID;
  auto pill = ui::HStack(ui::VAlign::center, 4,
                         {ui::Text(home ? "Stay" : "Enter").font(T::bodyEm).foreground(ui::Color::white()),
                          ui::Image("arrow.right").font(ui::Font::system(10, ui::FontWeight::bold)).foreground(ui::Color::white())})
                  .padding(12, 6)
                  .background(ui::RoundedRectangle(6).fill(P::accent));
  auto shape = ui::RoundedRectangle(12);
  return ui::VStack(ui::HAlign::leading, 12,
                    {
                        ui::HStack(ui::VAlign::center, 8,
                                   {ui::View(WorkspaceMark{current.initial, current.avatarTint, 32, 8}),
                                    ui::VStack(ui::HAlign::leading, 2,
                                               {ui::Text(current.name).font(T::titleLg).tracking(-0.3).foreground(P::text),
                                                ui::Text(hostedAddress(current.slug)).font(T::mono).foreground(P::textMuted)}),
                                    ui::Spacer(), ui::View(WorkspaceTierChip{current.tier})}),
                        ui::View(LinearDivider{ui::Axis::horizontal, P::hairline}),
                        ui::HStack(ui::VAlign::center, 0,
                                   {miniProp("Members", std::to_string(current.memberCount)), rule(),
                                    miniProp("Projects", std::to_string(current.projectCount)), rule(),
                                    miniProp("Traces", WorkspaceNumberFormat::compact(current.monthTraces))}),
                        ui::View(LinearDivider{ui::Axis::horizontal, P::hairline}),
                        ui::HStack(ui::VAlign::center,
                                   {ui::Text("Created " + current.createdAgo + " ago").font(T::meta).foreground(P::textFaint),
                                    ui::Spacer(), pill}),
                    })
      .padding(16)
      .frame(320, std::nullopt)
      .background(shape.fill(ui::Color::white().opacity(0.025)))
      .overlay(shape.strokeBorder(P::hairlineHi, 1));
}

}  // namespace

ui::View WorkspaceConstellationVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto all = orbiters();
  const WorkspacePreview& home = WorkspacePreviewData::workspaces().front();
  const WorkspacePreview& current = workspaceOrHome(s.selectedID);
  const std::string selectedID = s.selectedID;
  const std::optional<std::string> hoveredID = s.hoveredID;

  auto canvas = ui::GeometryReader([=](ui::Size size) {
    const ui::Point c{0.42 * size.width, 0.5 * size.height};
    const double r = 0.32 * std::min(size.width, size.height);
    ui::Views layers;
    layers.push_back(ui::Circle().strokeBorder(P::hairlineMd, 1).frame(2 * r, 2 * r).position(c.x, c.y));
    layers.push_back(ui::Circle().strokeBorder(P::hairline, 1).frame(2 * r + 80, 2 * r + 80).position(c.x, c.y));
    for (std::size_t k = 0; k < all.size(); ++k) {
      const auto& w = all[k];
      const ui::Point p = orbitPosition(k, all.size(), w.tier, c, r);
      const bool lit = (hoveredID && *hoveredID == w.id) || selectedID == w.id;
      // The shape fills the canvas, so its rectangle is the canvas's.
      auto line = ui::PathShape([c, p](const ui::Rect& r) {
        QPainterPath path;
        path.moveTo(r.x + c.x, r.y + c.y);
        path.lineTo(r.x + p.x, r.y + p.y);
        return path;
      });
      layers.push_back(line.stroke(lit ? P::accent.opacity(0.55) : P::hairlineMd, ui::StrokeStyle{.lineWidth = 0.7, .dash = {3, 4}})
                           .id("line-" + w.id));
    }
    const bool homeSelected = selectedID == homeWorkspaceID;
    auto centre = ui::ZStack(ui::Alignment::center(),
                             {ui::Circle().fill(P::accent.opacity(0.25)).frame(110, 110).blur(12),
                              ui::Circle().fill(P::canvas).frame(80, 80).overlay(ui::Circle().strokeBorder(P::accent.opacity(0.7), 1.5)),
                              ui::VStack(ui::HAlign::center, 2,
                                         {ui::View(WorkspaceMark{home.initial, home.avatarTint, 30, 7}),
                                          ui::Text(home.name).font(T::bodyEm).foreground(P::text).lineLimit(1).fixedSize(),
                                          currentBadge()})})
                      .contentShape(ui::Circle())
                      .onTapGesture([st] { st.update([](State& v) { v.selectedID = std::string(homeWorkspaceID); }); })
                      .scaleEffect(homeSelected ? 1.06 : 1)
                      .animation(ui::Animation::spring(0.35, 0.8), homeSelected)
                      .accessibilityLabel(home.name)
                      .accessibilityValue("CURRENT");  // the badge it shows under the name
    layers.push_back(centre.position(c.x, c.y));
    for (std::size_t k = 0; k < all.size(); ++k) {
      const auto& w = all[k];
      const ui::Point p = orbitPosition(k, all.size(), w.tier, c, r);
      const std::string id = w.id;
      layers.push_back(ui::View(OrbitNode{w, selectedID == w.id, hoveredID && *hoveredID == w.id})
                           .contentShape(ui::Circle())
                           .onTapGesture([st, id] { st.update([id](State& v) { v.selectedID = id; }); })
                           .onHover([st, id](bool inside) {
                             st.update([id, inside](State& v) { v.hoveredID = hoverChange(v.hoveredID, id, inside); });
                           })
                           .accessibilityLabel(w.name)
                           .position(p.x, p.y)
                           .id(w.id));
    }
    return ui::ZStack(ui::Alignment::topLeading(), std::move(layers)).frame(size.width, size.height);
  });

  auto glow = ui::Fill(ui::RadialGradient{ui::Gradient({{P::accent.opacity(0.07), 0}, {ui::Color::clear(), 1}}),
                                          ui::UnitPoint::center(), 0, 600})
                  .blendMode(ui::BlendMode::plusLighter)
                  .allowsHitTesting(false);
  auto workArea = ui::ZStack(ui::Alignment::topTrailing(), {canvas, inspectorCard(current).padding(20)});
  return designFrame(ui::ZStack(ui::Alignment::center(),
                                {ui::View(WorkspaceOLEDCanvas{}), glow,
                                 ui::VStack(ui::HAlign::center, 0,
                                            {topBar(), ui::View(LinearDivider{ui::Axis::horizontal, P::hairlineMd}),
                                             workArea.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})})}));
}

}  // namespace skorvel
