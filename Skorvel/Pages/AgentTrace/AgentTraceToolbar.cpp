#include "Skorvel/Pages/AgentTrace/AgentTraceToolbar.h"

#include <cstdio>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::View;

std::string AgentTraceToolbar::speedText(double speed) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1fx", speed);
  return buf;
}

namespace {

// Eyebrow, labelled switch, source menu, live pill, spacings and padding.
constexpr double kLabeledSwitchWidth = 480;
// What the row needs with titles: eyebrow, "Source:" menu, padding and spacing, then each titled
// action and the symbol-only switch.
constexpr double kLabeledRowBase = 250, kLabeledActionWidth = 130, kIconSwitchWidth = 60;

View outlined(View v, ui::Color fill, ui::Color stroke) {
  return v.background(fill, ui::RoundedRectangle(6)).overlay(ui::RoundedRectangle(6).strokeBorder(stroke, 1));
}

// Without `labeled` only the symbol shows; help and accessibility label stay.
View actionButton(const char* symbol, const char* title, const char* help, std::function<void()> action, bool labeled) {
  View label = labeled ? ui::HStack(ui::VAlign::center, 4,
                                    {ui::Image(symbol).font(LinearType::monoMicro),
                                     ui::Text(title).font(LinearType::metaEm).lineLimit(1)})
                                   .fixedSize()
                       : ui::Image(symbol).font(LinearType::monoMicro).frame(16, 14);
  label = label.foreground(LinearPalette::accent).padding(8, 4);
  return ui::Button(outlined(label, LinearPalette::canvas, LinearPalette::accent.opacity(0.45)), std::move(action))
      .buttonStyle(ui::PlainButtonStyle{})
      .help(help)
      .accessibilityLabel(help);
}

const char* modeTitle(AgentTraceDisplayMode m) { return m == AgentTraceDisplayMode::graph ? "Graph" : "Table"; }
const char* modeSymbol(AgentTraceDisplayMode m) {
  return m == AgentTraceDisplayMode::graph ? "point.3.filled.connected.trianglepath.dotted" : "tablecells";
}

View modeToggle(const ui::Binding<AgentTraceDisplayMode>& mode, bool labeled) {
  ui::Views buttons;
  for (auto m : {AgentTraceDisplayMode::graph, AgentTraceDisplayMode::table}) {
    const bool current = mode.get() == m;
    View content = labeled ? ui::HStack(ui::VAlign::center, 5,
                                        {ui::Image(modeSymbol(m)).font(LinearType::monoMicro),
                                         ui::Text(modeTitle(m)).font(LinearType::metaEm).lineLimit(1)})
                                 .padding(8, 4)
                           : ui::Image(modeSymbol(m)).font(LinearType::monoMicro).frame(22, 20);
    content = content.foreground(current ? LinearPalette::text : LinearPalette::textMuted)
                  .background(current ? LinearPalette::canvasLift : ui::Color::clear(), ui::RoundedRectangle(6));
    const std::string help = std::string("Show Agent Trace ") + (m == AgentTraceDisplayMode::graph ? "graph" : "table") + " view";
    buttons.push_back(ui::Button(content,
                                 [mode, m] {
                                   if (mode.get() == m) return;
                                   ui::withAnimation(std::nullopt, [&] { mode.set(m); });
                                 })
                          .buttonStyle(ui::PlainButtonStyle{})
                          .help(help)
                          .accessibilityLabel(help));
  }
  View stack = ui::HStack(ui::VAlign::center, 2, std::move(buttons));
  if (labeled) stack = stack.fixedSize(true, false);
  return outlined(stack.padding(2), LinearPalette::canvas, LinearPalette::hairlineMd);
}

View sourceMenu(const ui::Binding<TraceRuntimeFilter>& filter, bool labeled) {
  const TraceRuntimeFilter current = filter.get();
  // The menu draws the "chevron.down" indicator after the label itself.
  View label = ui::HStack(ui::VAlign::center, 4,
                          {labeled ? ui::Text("Source:").font(LinearType::meta).foreground(LinearPalette::textFaint).lineLimit(1)
                                   : ui::EmptyView(),
                           ui::Text(std::string(TraceRuntimeFilters::shortName(current)))
                               .font(LinearType::metaEm)
                               .foreground(LinearPalette::text)
                               .lineLimit(1)})
                   .fixedSize();
  ui::Views items;
  for (auto c : TraceRuntimeFilters::allCases)
    items.push_back(ui::MenuItem(std::string(TraceRuntimeFilters::title(c)), c == current, [filter, c] {
      ui::withAnimation(std::nullopt, [&] { filter.set(c); });
    }));
  return ui::Menu(label, std::move(items))
      .buttonStyle(ui::BorderlessButtonStyle{})
      .foreground(LinearPalette::textFaint)
      .tint(LinearPalette::textFaint)
      .padding(8, 4)
      .background(LinearPalette::canvas)
      .clipShape(ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(LinearPalette::hairlineMd, 1));
}

View speedControl(const ui::Binding<double>& speed) {
  return ui::HStack(ui::VAlign::center, 4,
                    {ui::Image("play.fill").font(LinearType::monoMicro).foreground(LinearPalette::textFaint),
                     ui::Text(AgentTraceToolbar::speedText(speed.get()))
                         .font(LinearType::monoSm)
                         .foreground(LinearPalette::text)
                         .frame(30, std::nullopt),
                     ui::Slider(speed, {0.5, 4.0}, 0.5).frame(60, std::nullopt)})
      .padding(8, 3)
      .background(LinearPalette::canvas)
      .clipShape(ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(LinearPalette::hairlineMd, 1));
}

}  // namespace

View AgentTraceToolbar::body(ui::Context&) const {
  auto self = *this;
  // The labelled switch shows while the strip has room for it next to the other parts.
  return ui::GeometryReader([self](ui::Size size) -> View {
           const bool roomy = size.width >= kLabeledSwitchWidth;
           // With titles while they fit; in a narrow strip the buttons show their symbols alone
           // and the source menu its value, rather than squeezing every label into a column.
           const int actions = int(bool(self.onCreateEvalSet)) + int(bool(self.onOpenTree));
           const double labeledWidth = kLabeledRowBase + kLabeledActionWidth * actions +
                                       (self.allowsDisplayModeToggle ? kIconSwitchWidth : 0);
           auto row = [&self, roomy](bool labeled) {
             ui::Views items{View(LinearEyebrow{"Agent Trace", LinearPalette::textFaint}).fixedSize()};
             if (self.onCreateEvalSet)
               items.push_back(actionButton("checklist", "Create Eval Set", "Create eval set from this trace",
                                            self.onCreateEvalSet, labeled));
             if (self.onOpenTree)
               items.push_back(actionButton("point.3.connected.trianglepath.dotted", "Tree", "Open full Traces Tree view",
                                            self.onOpenTree, labeled));
             items.push_back(ui::Spacer());
             if (self.allowsDisplayModeToggle) items.push_back(modeToggle(self.displayMode, roomy));
             items.push_back(sourceMenu(self.sourceFilter, labeled));
             if (self.isLive) items.push_back(View(LinearStatusPill{"Live", LinearStatusPill::Tone::nominal}));
             else if (self.isReplayMode) items.push_back(speedControl(self.replaySpeed));
             return ui::HStack(ui::VAlign::center, 12, std::move(items));
           };
           return row(size.width >= labeledWidth)
               .padding(16, 8)
               .frame(size.width, size.height)
               .background(LinearPalette::canvasLift);
         })
      .frame(std::nullopt, 44);
}

}  // namespace skorvel
