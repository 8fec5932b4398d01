// The runs rail: every session as a run with its runtime chip, latency bars and small figures.
#include <algorithm>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandChrome.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardParts.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::command {

namespace ui = platform::ui;
namespace fd = platform::foundation;
using ui::FontWeight;
using ui::VAlign;

namespace {

// Neither the icon nor the text sets a colour, so the one on the stack applies to both. The line
// limit keeps a long figure from wrapping and making the row taller.
ui::View runMicroStat(const char* icon, const std::string& text) {
  return ui::HStack(VAlign::center, 4,
                    {ui::Image(icon).font(ui::Font::system(8, FontWeight::semibold)),
                     ui::Text(text).font(ui::Font::monospaced(9, FontWeight::medium)).lineLimit(1)})
      .foreground(CMD::textFaint);
}

// Bars share the width with 1 point between them, bottoms aligned, at least 1 point high.
ui::View runRowSparkline(std::vector<double> values, bool selected) {
  const ui::Color color = (selected ? CMD::accent : CMD::textFaint).opacity(selected ? 0.85 : 0.55);
  // The canvas closure owns the values and the colour, so it does not depend on the locals of the
  // function that made it.
  return ui::Canvas([values = std::move(values), color](ui::GraphicsContext& g, ui::Size size) {
    // An empty run must leave here: the maximum of an empty range cannot be dereferenced, and n
    // would be a zero divisor below.
    if (values.empty()) return;
    // The floor of 1 keeps the division below valid when every latency is 0. It also means that
    // values under 1 do not fill the height.
    const double scale = std::max(1.0, *std::ranges::max_element(values));
    const double n = double(values.size());
    // n bars have n - 1 gaps of 1 point. Eight bars in 100 points are (100 - 7) / 8 = 11.625 wide;
    // in 5 points the result would be negative and is held at 0.
    const double barWidth = std::max(0.0, (size.width - (n - 1)) / n);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // With a maximum of 905 and a height of 14, a latency of 212 gives a bar about 3.3 high and
      // 905 fills the height. Subtracting h from the height puts the bar's foot on the bottom
      // edge.
      const double h = std::max(1.0, values[i] / scale * size.height);
      g.fill(ui::Rectangle(), ui::Rect(double(i) * (barWidth + 1), size.height - h, barWidth, h), color);
    }
  });
}

// Builds the row's whole look for one run; the button, the hover effect and the entrance are added
// by deploymentsRail. Selection changes the dot, the text colours, the name's weight, the
// sparkline, the inset and the background, so a new selected state belongs in all of these.
ui::View runRowLabel(const DashboardSession& session, bool selected) {
  const bool sim = session.device.isSimulator;
  const ui::Color runtimeColor = sim ? CMD::warning : CMD::success;
  std::vector<double> latencies;
  latencies.reserve(session.inferenceSamples.size());
  for (const auto& sample : session.inferenceSamples) latencies.push_back(sample.latencyMs);
  // Read while the row is being built, so the relative start time is as old as the last build of
  // this label.
  const fd::Date now = playgrounds::PlaygroundClock::now();
  ui::View top = ui::HStack(
      VAlign::center, 8,
      {ui::Circle().fill(selected ? CMD::accent : CMD::textGhost).frame(6, 6),
       ui::Text(shortRunId(session.id)).font(ui::Font::monospaced(11, FontWeight::semibold)).foreground(selected ? CMD::text : CMD::textMuted),
       ui::Spacer(0),
       ui::Text(sim ? "SIM" : "DEVICE")
           .font(ui::Font::monospaced(8, FontWeight::semibold))
           .tracking(0.8)
           .foreground(runtimeColor)
           .padding(ui::EdgeInsets{2, 5, 2, 5})
           .background(ui::RoundedRectangle(3).fill(runtimeColor.opacity(0.12)))});
  // A session whose end lies before its start shows a duration of 0 instead of a negative one.
  ui::View bottom = ui::HStack(
      VAlign::center, 10,
      {runMicroStat("bolt.fill", std::to_string(session.summary().totalInferenceCalls)),
       runMicroStat("clock", TraceFormatter::duration(std::max(0.0, session.endedAt - session.startedAt))), ui::Spacer(),
       runMicroStat("arrow.forward", fd::formatRelative(session.startedAt, now, fd::RelativeUnitsStyle::shortUnits))});
  // The latencies are moved into the sparkline here and must not be read afterwards. The selected
  // row's inset is 16 instead of 14, a difference equal to the 2 points of the accent bar.
  ui::View stack =
      ui::VStack(ui::HAlign::leading, 6,
                 {top,
                  ui::Text(session.device.name)
                      .font(ui::Font::system(11, selected ? FontWeight::medium : FontWeight::regular))
                      .foreground(CMD::text)
                      .lineLimit(1),
                  runRowSparkline(std::move(latencies), selected).frame(std::nullopt, 14), bottom})
          .padding(ui::EdgeInsets{12, selected ? 16.0 : 14.0, 12, 14})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  // The bar and the content share the leading edge, with the bar first and the content over it. An
  // unselected row gets an empty view in the bar's place.
  return ui::ZStack(ui::Alignment::leading(),
                    {selected ? ui::Rectangle().fill(CMD::accent).frame(2, std::nullopt) : ui::EmptyView(), stack})
      .background(selected ? CMD::surfaceHi : ui::Color::clear());
}

ui::View railEmptyState() {
  return ui::VStack(ui::HAlign::center, 8,
                    {ui::Image("dot.radiowaves.left.and.right").font(ui::Font::system(20)).foreground(CMD::textGhost),
                     ui::Text("No runs yet").font(ui::Font::monospaced(11, FontWeight::medium)).foreground(CMD::textMuted),
                     ui::Text("Launch a Zolva-instrumented app to populate.")
                         .font(ui::Font::system(10))
                         .foreground(CMD::textFaint)
                         .multilineTextAlignment(ui::TextAlignment::center)
                         .padding(ui::EdgeInsets{0, 12, 0, 12})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity})
      .padding(ui::EdgeInsets{32, 0, 32, 0});
}

// The footer has no action, so it shows no key cap: a cap names a key that acts.
ui::View newRunFooter() {
  return ui::VStack(ui::HAlign::center, 0,
                    {ui::Rectangle().fill(CMD::hairline).frame(std::nullopt, 1),
                     ui::HStack(VAlign::center, 6,
                                {ui::Image("plus").font(ui::Font::system(9, FontWeight::semibold)),
                                 ui::Text("new run").font(ui::Font::monospaced(10, FontWeight::medium)), ui::Spacer()})
                         .foreground(CMD::textMuted)
                         .padding(ui::EdgeInsets{12, 14, 12, 14})});
}

}  // namespace

ui::View deploymentsRail(const Parts& p) {
  const auto& sessions = p.s.sessions;
  ui::View list;
  if (sessions.empty()) {
    list = railEmptyState();
  } else {
    // One copy of the sessions is shared by the key and the row closures, so neither refers to the
    // caller's Parts after this function returns.
    auto shared = std::make_shared<const std::vector<DashboardSession>>(sessions);
    const std::optional<std::string> selected = p.s.selectedRun;
    const bool appeared = p.s.hasAppeared;
    const Parts parts = p;
    list = ui::ScrollView(
        ui::LazyVStack(
            ui::HAlign::leading, 0,
            {ui::ForEach(
                shared->size(), [shared](std::size_t i) { return std::hash<std::string>()((*shared)[i].id); },
                [shared, selected, appeared, parts](std::size_t i) {
                  const DashboardSession& session = (*shared)[i];
                  const bool isSelected = selected && *selected == session.id;
                  const std::string id = session.id;
                  // Rows enter one after another: row 0 waits 0.08, row 1 0.125 and row 8 0.44.
                  // With reduced motion there is no animation, and the row takes its final place
                  // at once.
                  const std::optional<ui::Animation> entrance =
                      parts.reduceMotion ? std::nullopt : std::optional(CMD::M::enter().delay(double(i) * 0.045 + 0.08));
                  // The action holds its own copies of the parts and the id, since a click comes
                  // long after this closure has returned.
                  ui::View row = ui::Button(ui::View(RunRowHover{runRowLabel(session, isSelected), parts.reduceMotion}),
                                            [parts, id] { selectRun(parts, id); })
                                     .buttonStyle(ui::PlainButtonStyle{})
                                     .accessibilityCombine()
                                     .accessibilityLabel("Run " + shortRunId(session.id) + ", " + session.device.name);
                  if (isSelected) row = row.accessibilityAddTraits("selected");
                  // Before the rail has appeared, the row is transparent and 4 points off its
                  // place. The entrance is tied to `appeared`, and the divider sits outside it, so
                  // the divider neither fades nor moves.
                  return ui::VStack(ui::HAlign::leading, 0,
                                    {row.opacity(appeared ? 1 : 0).offset(0, appeared ? 0 : 4).animation(entrance, appeared),
                                     ui::Rectangle().fill(CMD::divider).frame(std::nullopt, 1)});
                })}),
        ui::ScrollAxes::vertical, false);
  }
  return ui::VStack(ui::HAlign::leading, 0,
                    {railHeader("RUNS", (long long)sessions.size()), list, ui::Spacer(0), newRunFooter()})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
      .background(CMD::surface);
}

}  // namespace skorvel::command
