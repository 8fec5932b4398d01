#include "Skorvel/Pages/Intelligence/IntelligenceWorkspaceView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Pages/Intelligence/IntelligenceClustersView.h"
#include "Skorvel/Pages/Intelligence/SegmentedSummariesView.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;
using Tab = IntelligenceWorkspaceView::Tab;

namespace {

ui::View tinted(ui::View content, ui::Color color) {
  return content.padding(ui::EdgeInsets{3, 6, 3, 6})
      .background(ui::RoundedRectangle(4).fill(color.opacity(0.12)))
      .overlay(ui::RoundedRectangle(4).strokeBorder(color.opacity(0.2), 1));
}

}  // namespace

ui::View intelligenceStatusChip(const std::optional<std::string>& lastErrorMessage, std::size_t criticalCount) {
  if (lastErrorMessage) {
    ui::View content = ui::HStack(VAlign::center, 4,
                                  {ui::Image("exclamationmark.triangle.fill")
                                       .font(ui::Font::system(10, ui::FontWeight::semibold))
                                       .foreground(LinearPalette::warning),
                                   ui::Text(*lastErrorMessage)
                                       .font(LinearType::meta)
                                       .foreground(LinearPalette::textMuted)
                                       .lineLimit(1)
                                       .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()});
    return tinted(content, LinearPalette::warning)
        .accessibilityCombine()
        .accessibilityLabel("Intelligence warning: " + *lastErrorMessage);
  }
  if (criticalCount >= 1) {
    ui::View content = ui::HStack(VAlign::center, 4,
                                  {ui::Circle().fill(LinearPalette::danger).frame(6, 6),
                                   ui::Text(std::to_string(criticalCount) + " critical")
                                       .font(LinearType::meta)
                                       .foreground(LinearPalette::danger)
                                       .lineLimit(1)});
    return tinted(content, LinearPalette::danger).fixedSize();
  }
  return ui::EmptyView();
}

ui::View IntelligenceWorkspaceView::body(State& s, ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  auto handle = ctx.state(s);
  ui::View tabs = LinearSegmentedControl("Subsurface", {"Clusters", "Segments"}, s.tab == Tab::clusters ? 0 : 1,
                                         [handle](std::size_t i) {
                                           handle.update([i](State& v) { v.tab = i == 0 ? Tab::clusters : Tab::segments; });
                                         })
                      .frame(ui::FrameBounds{.maxWidth = 280});
  ui::View status = ui::HStack(VAlign::center, 8, {intelligenceStatusChip(state.lastErrorMessage(), state.criticalClusterCount())})
                        .frame(ui::FrameBounds{.maxWidth = 360, .alignment = ui::Alignment::trailing()});
  ui::View topBar = ui::HStack(VAlign::center, 12,
                               {ui::Text("INTELLIGENCE").font(LinearType::eyebrow).tracking(1.2).foreground(LinearPalette::textFaint),
                                tabs, ui::Spacer(), status})
                        .padding(ui::EdgeInsets{0, 16, 0, 16})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 40, .maxHeight = 40})
                        .background(LinearPalette::canvasLift);
  ui::View content = ui::Switch(s.tab == Tab::clusters ? 0 : 1,
                                {ui::View(IntelligenceClustersView{}), ui::View(SegmentedSummariesView{})});
  return ui::ZStack({ui::View(LinearCanvas{}),
                     ui::VStack(HAlign::leading, 0,
                                {topBar, ui::View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairline}),
                                 content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                               .alignment = ui::Alignment::topLeading()})})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .accessibilityGroupLabel("Intelligence workspace");
}

}  // namespace skorvel
