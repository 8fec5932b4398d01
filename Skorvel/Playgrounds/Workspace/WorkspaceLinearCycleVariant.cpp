/*
 * Turns each sample workspace into a card whose ring, bars and trend are worked out from its usage
 * counts. The body walks the sample list and hands each card its workspace and two flags, current
 * and hovered; the card calls cycleMetrics and cycleSeries as it draws. The only state is the
 * hovered id, written by the cards' hover handlers and read when the body builds the cards again.
 * A missing ratio travels as an empty optional until the metrics code turns it into a dash and a
 * full bar or ring.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearCycleVariant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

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

namespace {

// Both counts become doubles before the division, since integer division would turn 37 of 100 into
// 0. The result is not capped: 150 of 100 gives 1.5, and the callers clamp where they need to.
std::optional<double> ratio(std::int64_t used, std::int64_t limit) {
  if (limit <= 0) return std::nullopt;
  return double(used) / double(limit);
}

// Whole percent of a finite fraction, truncated; "—" when it has no integer form.
std::string truncatedPercent(double fraction) {
  const double percent = std::trunc(fraction * 100);
  // This test must come before the cast, because converting a NaN, an infinity or a value too big
  // for long long is undefined; 1e15 lies well inside the range.
  if (!std::isfinite(percent) || std::abs(percent) > 1e15) return "\u2014";
  return std::to_string(static_cast<long long>(percent));
}

}  // namespace

// Overuse stays visible in the text: 1.5 reads "150%" while its bar is merely full. This rounds
// where the ring truncates, so 0.376 reads "38%" here and would read "37" there.
std::string CycleMetrics::barText(std::optional<double> ratio) {
  if (!ratio || !std::isfinite(*ratio)) return "\u2014";
  // A ratio of two 64-bit counts stays below about 9.3e18, so the percentage has at most 21 digits
  // and fits with room to spare.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f%%", *ratio * 100);
  return buffer;
}

double CycleMetrics::barFill(std::optional<double> ratio) {
  // NaN has to be caught before the clamp, whose comparisons cannot order it.
  if (!ratio || !std::isfinite(*ratio)) return 1;
  return std::clamp(*ratio, 0.0, 1.0);
}

// The average exists only when both limits are positive. One missing ratio is enough to give the
// ring its dash, full circle and danger colour, while the other bar still shows its own number.
// With ratios 1.5 and 0.75 the average is 1.125: the text is "112", the arc is capped at 1 and the
// colour is danger.
CycleMetrics cycleMetrics(const WorkspacePreview& w) {
  CycleMetrics m;
  m.traceRatio = ratio(w.monthTraces, w.monthTraceLimit);
  m.mauRatio = ratio(w.mauUsed, w.mauLimit);
  if (m.traceRatio && m.mauRatio) m.average = (*m.traceRatio + *m.mauRatio) * 0.5;
  if (m.average) {
    m.ringText = truncatedPercent(*m.average);
    m.ringFraction = std::clamp(*m.average, 0.0, 1.0);
    // The higher threshold is tested first and both tests are strict: 0.97 is danger, 0.9 is
    // warning, and exactly 0.95 is still warning.
    m.ringColor = *m.average > 0.95 ? P::danger : *m.average > 0.85 ? P::warning : P::accent;
  } else {
    m.ringText = "\u2014";
    m.ringFraction = 1;
    m.ringColor = P::danger;
  }
  return m;
}

std::vector<double> cycleSeries(std::int64_t monthTraces) {
  // 10 million traces scale the series by 2. One million would scale it by 0.2 but gets the floor
  // of 0.4, as does every count below 2 million, so a workspace without traces still has a trend
  // line.
  const double scale = std::max(double(monthTraces) / 5'000'000.0, 0.4);
  const auto& base = WorkspacePreviewData::traceVolumeSeries();
  std::vector<double> out;
  // A base series shorter than 30 points is used as it is, without padding.
  for (std::size_t i = 0; i < base.size() && i < 30; ++i) out.push_back(base[i] * scale);
  return out;
}

namespace {

// Holds its own copy of the workspace, so it does not depend on the list entry it was made from.
// The variant's body sets both flags.
struct CycleCard {
  WorkspacePreview workspace;
  bool isCurrent = false;
  bool isHovered = false;

  static ui::View usageBar(const std::string& label, std::optional<double> used) {
    // Worked out before the reader and captured by value, so the closure refers to no local of
    // this function.
    const double fill = CycleMetrics::barFill(used);
    // The label and number columns have fixed widths, 42 and 36, which keeps the two bars of a
    // card aligned. The reader reports the width left between them and the fill takes its share:
    // 0.25 of a width of 200 is 50.
    return ui::HStack(ui::VAlign::center, 8,
                      {ui::Text(label).font(T::monoMicro).foreground(P::textFaint).frame(42, std::nullopt, ui::Alignment::leading()),
                       ui::GeometryReader([fill](ui::Size size) {
                         return ui::ZStack(ui::Alignment::leading(),
                                           {ui::RoundedRectangle(1.5).fill(P::hairlineMd).frame(size.width, 3),
                                            ui::RoundedRectangle(1.5).fill(P::accent).frame(fill * size.width, 3)})
                             .frame(size.width, size.height, ui::Alignment::leading());
                       }).frame(std::nullopt, 3),
                       ui::Text(CycleMetrics::barText(used))
                           .font(T::monoMicro)
                           .monospacedDigit()
                           .foreground(P::textMuted)
                           .frame(36, std::nullopt, ui::Alignment::trailing())});
  }

  static ui::View kpi(const std::string& label, const std::string& value) {
    return ui::VStack(ui::HAlign::trailing, 0,
                      {ui::Text(label).font(T::monoMicro).foreground(P::textGhost),
                       ui::Text(value).font(T::monoSm).monospacedDigit().foreground(P::text)});
  }

  ui::View body(ui::Context&) const {
    const CycleMetrics m = cycleMetrics(workspace);
    // The full circle is the track and the trimmed arc lies on top of it, turned back a quarter so
    // that it starts at the top. The percent sign is a text of its own, which is why ringText
    // carries none.
    auto ring = ui::ZStack(ui::Alignment::center(),
                           {ui::Circle().stroke(P::hairlineMd, 4),
                            ui::Circle()
                                .trim(0, m.ringFraction)
                                .stroke(m.ringColor, ui::StrokeStyle{.lineWidth = 4, .lineCap = ui::LineCap::round})
                                .rotationEffect(-90),
                            ui::VStack(ui::HAlign::center, 0,
                                       {ui::Text(m.ringText).font(ui::Font::system(16, ui::FontWeight::semibold)).monospacedDigit().foreground(P::text),
                                        ui::Text("%").font(T::monoMicro).foreground(P::textFaint)})})
                    .frame(64, 64);
    ui::Views nameRow{ui::View(WorkspaceMark{workspace.initial, workspace.avatarTint, 22, 5}),
                      ui::Text(workspace.name).font(T::titleLg).tracking(-0.3).foreground(P::text),
                      ui::View(WorkspaceTierChip{workspace.tier})};
    if (isCurrent) nameRow.push_back(currentBadge());
    // The unlimited maximum width lets this column take the slack in the row, which keeps the
    // trend and the chip at the trailing edge.
    auto identity = ui::VStack(ui::HAlign::leading, 6,
                               {ui::HStack(ui::VAlign::center, 6, std::move(nameRow)),
                                ui::Text(hostedAddress(workspace.slug)).font(T::mono).foreground(P::textMuted),
                                ui::VStack(ui::HAlign::leading, 4, {usageBar("Traces", m.traceRatio), usageBar("MAUs", m.mauRatio)})
                                    .padding(ui::Edge::top, 4)})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
    auto trend = ui::VStack(ui::HAlign::trailing, 6,
                            {ui::View(LinearSparkline{cycleSeries(workspace.monthTraces), P::accent.opacity(0.85), 1.2}).frame(160, 32),
                             ui::HStack(ui::VAlign::center, 14,
                                        {kpi("MEM", std::to_string(workspace.memberCount)), kpi("PRJ", std::to_string(workspace.projectCount)),
                                         kpi("TR", WorkspaceNumberFormat::compact(workspace.monthTraces))})});
    const ui::Color chipText = isHovered ? P::accentHi : P::text;
    auto chip = ui::HStack(ui::VAlign::center, 4,
                           {ui::Text(isCurrent ? "Active" : "Open").font(T::bodyEm).foreground(chipText),
                            ui::Image("arrow.right").font(ui::Font::system(10, ui::FontWeight::bold)).foreground(isHovered ? P::accentHi : P::textMuted)})
                    .padding(12, 7)
                    .overlay(ui::RoundedRectangle(6).strokeBorder(isHovered ? P::accent.opacity(0.5) : P::hairlineMd, 1));
    auto shape = ui::RoundedRectangle(12);
    // Current outranks hovered here, so the home card keeps its accent border under the pointer,
    // while its chip and background still react.
    const ui::Color border = isCurrent ? P::accent.opacity(0.55) : isHovered ? P::hairlineHi : P::hairlineMd;
    return ui::HStack(ui::VAlign::center, 20, {ring, identity, trend, chip})
        .padding(16)
        .background(shape.fill(ui::Color::white().opacity(isHovered ? 0.035 : 0.018)))
        .overlay(shape.strokeBorder(border, 1));
  }
};

ui::View cycleTopBar() {
  auto tab = [](const char* title, bool active) {
    ui::View label = ui::Text(title).font(T::bodyEm).foreground(active ? P::text : P::textMuted).padding(10, 5);
    return active ? label.background(ui::RoundedRectangle(6).fill(ui::Color::white().opacity(0.05))) : label;
  };
  return linearTopBar({
      ui::HStack(ui::VAlign::center, 8,
                 {ui::Image("circle.lefthalf.filled").font(ui::Font::system(12, ui::FontWeight::semibold)).foreground(P::accent),
                  ui::Text("Cycles").font(T::title).tracking(-0.2).foreground(P::text),
                  ui::Text("\u00B7 Workspaces").font(T::body).foreground(P::textMuted)}),
      ui::Spacer(),
      ui::HStack(ui::VAlign::center, 4, {tab("Active", true), tab("Upcoming", false), tab("Completed", false)}),
  });
}

ui::View header() {
  const auto& all = WorkspacePreviewData::workspaces();
  // The start value sets the type of the running sum. A plain 0 would make it an int and narrow
  // the 64-bit trace counts at each step.
  const std::int64_t total =
      std::accumulate(all.begin(), all.end(), std::int64_t(0), [](std::int64_t sum, const WorkspacePreview& w) { return sum + w.monthTraces; });
  return ui::HStack(ui::VAlign::firstTextBaseline,
                    {ui::VStack(ui::HAlign::leading, 4,
                                {ui::Text("Workspace cycles").font(T::heroLine).tracking(-0.5).foreground(P::text),
                                 ui::Text("Each workspace is a cycle. Track usage, velocity, and limits.").font(T::body).foreground(P::textMuted)}),
                     ui::Spacer(),
                     ui::HStack(ui::VAlign::center, 6,
                                {ui::Text(std::to_string(all.size()) + " cycles").font(T::monoSm).monospacedDigit().foreground(P::textFaint),
                                 ui::Fill(P::hairlineMd).frame(1, 14), ui::Text("Total usage:").font(T::meta).foreground(P::textFaint),
                                 ui::Text(WorkspaceNumberFormat::compact(total)).font(T::bodyEm).monospacedDigit().foreground(P::text)})});
}

}  // namespace

ui::View WorkspaceLinearCycleVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto& all = WorkspacePreviewData::workspaces();
  ui::Views cards;
  for (const auto& w : all) {
    // The handler runs after this loop has moved on, so it captures its own copy of the id.
    const std::string id = w.id;
    cards.push_back(ui::View(CycleCard{w, w.id == homeWorkspaceID, s.hoveredID && *s.hoveredID == w.id})
                        .contentShape(ui::RoundedRectangle(12))
                        .onHover([st, id](bool inside) {
                          st.update([id, inside](State& v) { v.hoveredID = hoverChange(v.hoveredID, id, inside); });
                        })
                        .id(w.id));
  }
  auto content = ui::VStack(ui::HAlign::leading, 24, {header(), ui::VStack(ui::HAlign::center, 12, std::move(cards))})
                     .padding(ui::EdgeInsets{24, 32, 24, 32});
  // The canvas comes first and so lies at the back. Only the header and cards are inside the
  // scroll view, which leaves the top bar in place while they move.
  return designFrame(ui::ZStack(ui::Alignment::center(),
                                {ui::View(WorkspaceOLEDCanvas{}),
                                 ui::VStack(ui::HAlign::center, 0,
                                            {cycleTopBar(), ui::View(LinearDivider{ui::Axis::horizontal, P::hairlineMd}),
                                             ui::ScrollView(content, ui::ScrollAxes::vertical, false)})}));
}

}  // namespace skorvel
