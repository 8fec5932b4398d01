// The Classic dashboard's hero: the status, headline and prose in one of three layouts, the
// variant switcher, the quick actions and the tab bar.
#include <algorithm>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Canvas.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardScope.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::classic {

using State = LinearDashboardView::State;

namespace {

ui::View eyebrow(Timeframe timeframe) {
  return LinearEyebrow{.text = "Observability \u00B7 " + std::string(title(timeframe)), .color = LinearPalette::accent};
}

// A vertical hairline between items of a row; callers choose the height, 14 in the header row and
// 12 in the ambient card.
ui::View rule(double height) { return ui::Rectangle().fill(LinearPalette::hairlineMd).frame(1, height); }

// Flexible in width but fixed to its ideal height, so a long headline wraps onto further lines
// instead of being cut off. prose() does the same.
ui::View headline(const DashboardMetrics& m) {
  return styledText(heroHeadline(m), LinearType::heroLine, LinearPalette::text)
      .tracking(-0.5)
      .fixedSize(false, true);
}

// The width limit keeps lines readable on a wide window: 640 in the editorial hero, 560 in the
// ambient one. The frame aligns to the leading edge so that shorter text stays under the headline.
ui::View prose(const DashboardMetrics& m, const ui::Font& font, double maxWidth) {
  return styledText(heroProse(m), font, LinearPalette::textMuted)
      .fixedSize(false, true)
      .frame(ui::FrameBounds{.maxWidth = maxWidth, .alignment = ui::Alignment::leading()});
}

// Each cell may grow without limit, so the cells of the ribbon divide the width among themselves.
// The label goes through LinearEyebrow's own displayText to read like the other eyebrows although
// it is styled here.
ui::View commandRibbonCell(const std::string& label, const std::string& value, ui::Color tint) {
  return ui::VStack(ui::HAlign::leading, 4,
                    {ui::HStack(ui::VAlign::center, 5,
                                {dot(4, tint), styledText(LinearEyebrow::displayText(label), LinearType::eyebrow,
                                                          LinearPalette::textFaint)
                                                   .tracking(0.6)}),
                     styledText(value, LinearType::mono, LinearPalette::text).monospacedDigit()})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(12, 0);
}

ui::View commandDivider() {
  return ui::Rectangle().fill(LinearPalette::hairline).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = 28});
}

}  // namespace

// Each layout carries its own id, so a change of variant counts as one view leaving and another
// arriving, which is what lets the opacity transition run. Without distinct ids the new layout
// could be taken for an update of the old one.
ui::View LinearDashboardScope::heroSection() const {
  switch (s.heroVariant) {
    case HeroVariant::editorial: return editorialHero().transition(ui::Transition::opacity()).id("editorial");
    case HeroVariant::command: return commandHero().transition(ui::Transition::opacity()).id("command");
    case HeroVariant::ambient: return ambientHero().transition(ui::Transition::opacity()).id("ambient");
  }
  // Reached only if the variant holds a value outside the three cases.
  return editorialHero();
}

// Shared by the editorial and command heroes. The ambient hero places the same pieces itself,
// because there they lie on top of the card in two separate layers.
ui::View LinearDashboardScope::headerRow() const {
  const HeroStatus status = heroStatus(s.metrics);
  return ui::HStack(ui::VAlign::center, 12,
                    {eyebrow(s.timeframe), rule(14), ui::View(LinearStatusPill{.label = status.label, .tone = status.tone}),
                     ui::Spacer(), heroVariantSwitcher(), quickActions()});
}

ui::View LinearDashboardScope::heroVariantSwitcher() const {
  ui::Views buttons;
  for (HeroVariant v : kAllHeroVariants) {
    const bool current = v == s.heroVariant;
    // Every symbol gets the same 22 by 20 frame, and the highlight of an unselected one is drawn
    // at opacity 0 instead of being left out. Selecting a variant thus changes colours only and
    // moves nothing.
    ui::View label = symbolImage(std::string(symbol(v)), 10, ui::FontWeight::medium)
                         .foreground(current ? LinearPalette::text : LinearPalette::textFaint)
                         .frame(22, 20)
                         .background(ui::RoundedRectangle(4).fill(ui::Color::white().opacity(current ? 0.08 : 0)));
    // Runs on a later click, so it copies the state handle, the variant and the motion setting and
    // does not capture this scope.
    auto choose = [st = st, v, reduce = reduceMotion] {
      // The update has to happen inside the animation call for the change to be animated; with
      // reduced motion it is applied directly. The s in the inner lambda is the view's mutable
      // state and hides the scope's own s. This closure refers to the locals of choose, so it must
      // not outlive that call.
      auto set = [&] { st.update([v](State& s) { s.heroVariant = v; }); };
      if (reduce)
        set();
      else
        ui::withAnimation(ui::Animation::easeOut(0.22), set);
    };
    buttons.push_back(ui::Button(label, choose)
                          .buttonStyle(ui::PlainButtonStyle{})
                          .help(std::string(title(v)))
                          .accessibilityLabel(std::string(title(v))));
  }
  return ui::HStack(ui::VAlign::center, 2, std::move(buttons))
      .padding(2)
      .overlay(ui::RoundedRectangle(6).strokeBorder(LinearPalette::hairlineMd, 1));
}

ui::View LinearDashboardScope::editorialHero() const {
  return ui::VStack(ui::HAlign::leading, 16,
                    {headerRow(),
                     ui::VStack(ui::HAlign::leading, 4, {headline(s.metrics), prose(s.metrics, LinearType::label, 640)}),
                     tabRow()});
}

// Puts the tabs above the figures, where the other two heroes end with them.
ui::View LinearDashboardScope::commandHero() const {
  const DashboardMetrics& m = s.metrics;
  using namespace LinearPalette;
  // Seven cells with a divider between neighbours and none after the last. Most tints are fixed,
  // but two react to the data: errors turn to the danger colour above a rate of 0, anomalies to
  // the warning colour from a count of 1.
  ui::Views ribbon{
      commandRibbonCell("Traces", platform::foundation::formatGrouped(m.totalTraces), accent),
      commandDivider(),
      commandRibbonCell("p50", TraceFormatter::duration(m.p50Duration), accent),
      commandDivider(),
      commandRibbonCell("p95", TraceFormatter::duration(m.p95Duration), textMuted),
      commandDivider(),
      commandRibbonCell("TTFT", TraceFormatter::duration(m.ttftP50), warning),
      commandDivider(),
      commandRibbonCell("Tokens/sec", throughputText(m.tokensPerSecondP50, false), success),
      commandDivider(),
      commandRibbonCell("Errors", TraceFormatter::errorRate(m.errorRate), m.errorRate > 0 ? danger : textMuted),
      commandDivider(),
      commandRibbonCell("Anomalies", std::to_string(m.anomalyCount), m.anomalyCount >= 1 ? warning : textMuted),
      ui::Spacer(0),
  };
  return ui::VStack(ui::HAlign::leading, 16,
                    {headerRow(), tabRow(),
                     linearSpotlightCard(ui::HStack(ui::VAlign::center, 0, std::move(ribbon)).padding(12), 10, 0.025,
                                         0.045)});
}

// Lays three layers over each other from the top leading corner: backdrop card, words, then
// controls. The order matters, since later layers lie in front and the buttons have to stay
// visible and clickable above the text.
ui::View LinearDashboardScope::ambientHero() const {
  const HeroStatus status = heroStatus(s.metrics);
  // The backdrop is clipped to the rounded shape first and outlined afterwards, so the border is
  // not cut by the clip. Its height is pinned at 132.
  ui::View card = ambientBackdrop()
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 132, .maxHeight = 132})
                      .clipShape(ui::RoundedRectangle(12))
                      .overlay(ui::RoundedRectangle(12).strokeBorder(LinearPalette::hairlineMd, 1));
  ui::View words =
      ui::VStack(ui::HAlign::leading, 8,
                 {ui::HStack(ui::VAlign::center, 8,
                             {eyebrow(s.timeframe), rule(12),
                              ui::View(LinearStatusPill{.label = status.label, .tone = status.tone})}),
                  headline(s.metrics), prose(s.metrics, LinearType::meta, 560)})
          .padding(20);
  // The first spacer pushes the controls to the trailing edge and the one below them pushes them
  // up, which puts them in the top trailing corner.
  ui::View controls =
      ui::HStack({ui::Spacer(), ui::VStack({ui::HStack(ui::VAlign::center, 6, {heroVariantSwitcher(), quickActions()}),
                                            ui::Spacer()})})
          .padding(16);
  return ui::VStack(ui::HAlign::leading, 16,
                    {ui::ZStack(ui::Alignment::topLeading(), {card, words, controls}), tabRow()});
}

// Draws the latency series as a decorative line between a faint wash and a glow. It has no scale,
// so it shows the shape of the series and not its values.
ui::View LinearDashboardScope::ambientBackdrop() const {
  std::vector<double> values;
  for (const auto& p : latency()) values.push_back(p.y);
  ui::View wash = ui::Fill(ui::LinearGradient{
      .gradient = ui::Gradient::colors({ui::Color::white().opacity(0.03), ui::Color::white().opacity(0.01),
                                        ui::Color::clear()}),
      .startPoint = ui::UnitPoint::top(),
      .endPoint = ui::UnitPoint::bottom()});
  ui::View line = ui::Canvas([values](ui::GraphicsContext& g, ui::Size size) {
                    // An empty series draws no line; max_element would otherwise return an end
                    // iterator that must not be dereferenced.
                    if (values.empty()) return;
                    const double hi = *std::ranges::max_element(values);
                    const double lo = *std::ranges::min_element(values);
                    // The floor keeps a flat series from dividing by zero; every point then sits
                    // on the line's lowest level.
                    const double range = hi - lo > 0.0001 ? hi - lo : 0.0001;
                    // Five values across 400 points are 100 apart, so the last lands on the
                    // trailing edge. With a single value the plain width avoids a division by
                    // zero.
                    const double step = values.size() < 3 ? size.width : size.width / double(values.size() - 1);
                    QPainterPath path;
                    for (std::size_t i = 0; i < values.size(); ++i) {
                      const double x = step * double(i);
                      // The y coordinate grows downwards, so larger values are subtracted. The
                      // lowest value sits at 0.85 of the height and the highest at 0.30: in the
                      // 132-point card that is 112.2 and 39.6.
                      const double y = 0.85 * size.height - (values[i] - lo) / range * 0.55 * size.height;
                      if (i == 0)
                        path.moveTo(x, y);
                      else
                        path.lineTo(x, y);
                    }
                    g.stroke(path,
                             ui::LinearGradient{.gradient = ui::Gradient::colors({LinearPalette::accent.opacity(0),
                                                                                  LinearPalette::accent.opacity(0.55)}),
                                                .startPoint = ui::UnitPoint::leading(),
                                                .endPoint = ui::UnitPoint::trailing()},
                             ui::StrokeStyle{.lineWidth = 1.25, .lineCap = ui::LineCap::butt, .lineJoin = ui::LineJoin::round});
                  }).opacity(0.9);
  // Centred at 92% of the width and half the height, to lie near the line's newest end. It adds
  // light to what is beneath it, so it has to stay the last layer of the stack.
  ui::View glow = ui::Fill(ui::RadialGradient{
                               .gradient = ui::Gradient::colors({LinearPalette::accent.opacity(0.1), ui::Color::clear()}),
                               .center = ui::UnitPoint{0.92, 0.5},
                               .startRadius = 0,
                               .endRadius = 180})
                      .blendMode(ui::BlendMode::plusLighter);
  return ui::ZStack({wash, line, glow});
}

// Both labels use the same font, padding and corner radius, so the two buttons match in height; an
// outline marks the one and an accent fill the other.
ui::View LinearDashboardScope::quickActions() const {
  ui::View exportLabel = ui::HStack(ui::VAlign::center, 4,
                                    {symbolImage("arrow.down.to.line", 10, ui::FontWeight::semibold),
                                     ui::Text("Export").font(LinearType::metaEm)})
                             .foreground(LinearPalette::textMuted)
                             .padding(10, 5)
                             .overlay(ui::RoundedRectangle(4).strokeBorder(LinearPalette::hairlineMd, 1));
  ui::View newLabel = ui::HStack(ui::VAlign::center, 4,
                                 {symbolImage("plus", 10, ui::FontWeight::bold), ui::Text("New view").font(LinearType::metaEm)})
                          .foreground(ui::Color::white())
                          .padding(10, 5)
                          .background(ui::RoundedRectangle(4).fill(LinearPalette::accent));
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Button(exportLabel, [] {}).buttonStyle(ui::PlainButtonStyle{}),
                     ui::Button(newLabel, [] {}).buttonStyle(ui::PlainButtonStyle{})});
}

// Each label's bottom padding of 9.5 is the 8-point gap plus the 1.5-point underline, so changing
// the underline's thickness means changing the padding with it. Inactive tabs carry the same
// underline in a clear colour.
ui::View LinearDashboardScope::tabRow() const {
  ui::Views tabs;
  for (DashboardTab tab : kAllDashboardTabs) {
    const bool active = tab == s.activeTab;
    // The trailing underscore is needed: a variable called title would hide the title() function
    // inside its own initializer.
    ui::Views title_{styledText(std::string(title(tab)), LinearType::bodyEm,
                                active ? LinearPalette::text : LinearPalette::textMuted)};
    // The badge appears only for a count of at least 1; a tab without a count and a tab with zero
    // look the same. The optional is tested before it is read.
    if (auto count = tabCount(tab, s.metrics, s.sessions.size()); count && *count >= 1)
      title_.push_back(styledText(std::to_string(*count), LinearType::monoSm, LinearPalette::textFaint)
                           .padding(5, 1)
                           .background(ui::RoundedRectangle(4).fill(ui::Color::white().opacity(0.05))));
    // The underline spans the padded title row, 8 points below it.
    ui::View label = ui::HStack(ui::VAlign::center, 6, std::move(title_))
                         .padding(12, 0)
                         .padding(ui::Edge::bottom, 9.5)
                         .overlay(ui::Rectangle()
                                      .fill(active ? LinearPalette::text : ui::Color::clear())
                                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1.5, .maxHeight = 1.5}),
                                  ui::Alignment::bottom());
    // Copies the state handle and the tab, since the click comes after this scope is gone. Unlike
    // the hero switcher, the change is not wrapped in an animation.
    tabs.push_back(ui::Button(label, [st = st, tab] { st.update([tab](State& v) { v.activeTab = tab; }); })
                       .buttonStyle(ui::PlainButtonStyle{}));
  }
  // Keeps the tabs at the leading edge and stretches the row, so the divider laid over its bottom
  // runs the full width and not just under the tabs.
  tabs.push_back(ui::Spacer());
  return ui::HStack(ui::VAlign::center, 0, std::move(tabs))
      .overlay(LinearDivider{.axis = ui::Axis::horizontal, .color = LinearPalette::hairline}, ui::Alignment::bottom());
}

}  // namespace skorvel::classic
