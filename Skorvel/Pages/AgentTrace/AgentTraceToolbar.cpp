#include "Skorvel/Pages/AgentTrace/AgentTraceToolbar.h"

#include <cmath>
#include <cstdio>
#include <memory>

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
// What one row needs with symbols alone: padding, eyebrow, spacer and the source menu with their
// spacings, then each symbol action, and the live pill or the replay speed.
constexpr double kIconRowBase = 192, kIconActionWidth = 44, kLivePillWidth = 62, kSpeedControlWidth = 136;
// The strip's height with one row, and with two where one does not hold its parts.
constexpr double kOneRowHeight = 44, kTwoRowHeight = 76;

// As wide as proposed; one row high where `oneRowWidth` fits, else two.
class StripLayout : public ui::Layout {
 public:
  explicit StripLayout(double oneRowWidth) : oneRowWidth_(oneRowWidth) {}
  ui::Size sizeThatFits(ui::ProposedSize p, const std::vector<ui::LayoutSubview>&) const override {
    const double width = p.width && std::isfinite(*p.width) ? *p.width : oneRowWidth_;
    return {width, width >= oneRowWidth_ ? kOneRowHeight : kTwoRowHeight};
  }
  void placeSubviews(const ui::Rect& bounds, ui::ProposedSize, const std::vector<ui::LayoutSubview>& subviews) const override {
    for (const auto& s : subviews) s.place({bounds.x, bounds.y}, ui::UnitPoint{0, 0}, ui::ProposedSize{bounds.width, bounds.height});
  }

 private:
  double oneRowWidth_;
};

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
  const int actionCount = int(bool(onCreateEvalSet)) + int(bool(onOpenTree));
  const double iconRowWidth = kIconRowBase + kIconActionWidth * actionCount + (allowsDisplayModeToggle ? kIconSwitchWidth : 0) +
                              (isLive ? kLivePillWidth : isReplayMode ? kSpeedControlWidth : 0);
  // The labelled switch shows while the strip has room for it next to the other parts.
  View strip = ui::GeometryReader([self, iconRowWidth](ui::Size size) -> View {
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
           // Too narrow for one row even with symbols (a session's narrow spans column): the
           // title and the live state above, the actions and the view's controls below, so the
           // title reads whole.
           auto twoRows = [&self] {
             ui::Views title{View(LinearEyebrow{"Agent Trace", LinearPalette::textFaint}).fixedSize(), ui::Spacer()};
             if (self.isLive) title.push_back(View(LinearStatusPill{"Live", LinearStatusPill::Tone::nominal}));
             else if (self.isReplayMode) title.push_back(speedControl(self.replaySpeed));
             ui::Views controls;
             if (self.onCreateEvalSet)
               controls.push_back(actionButton("checklist", "Create Eval Set", "Create eval set from this trace", self.onCreateEvalSet, false));
             if (self.onOpenTree)
               controls.push_back(actionButton("point.3.connected.trianglepath.dotted", "Tree", "Open full Traces Tree view", self.onOpenTree, false));
             controls.push_back(ui::Spacer());
             if (self.allowsDisplayModeToggle) controls.push_back(modeToggle(self.displayMode, false));
             controls.push_back(sourceMenu(self.sourceFilter, false));
             return ui::VStack(ui::HAlign::leading, 6,
                               {ui::HStack(ui::VAlign::center, 12, std::move(title)), ui::HStack(ui::VAlign::center, 12, std::move(controls))});
           };
           View content = size.width >= iconRowWidth ? row(size.width >= labeledWidth) : twoRows();
           return content.padding(16, 8).frame(size.width, size.height).background(LinearPalette::canvasLift);
         });
  return ui::CustomLayout(std::make_shared<const StripLayout>(iconRowWidth), {strip});
}

}  // namespace skorvel
