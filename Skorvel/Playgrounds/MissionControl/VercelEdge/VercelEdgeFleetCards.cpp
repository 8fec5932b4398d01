// The runtimes, error-category and throughput cards.
#include <algorithm>
#include <cctype>

#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeText.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::vedge {

namespace ui = platform::ui;
using W = ui::FontWeight;

namespace {

// Works byte by byte, which suits ASCII names. The cast to unsigned char is required: toupper has
// undefined behaviour for negative values other than EOF, and a plain char may be negative for
// bytes above 127.
std::string edgeUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Carries the runtime's accent over to the UI colour type component by component, with no opacity
// taken along.
ui::Color edgeRuntimeAccent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

// One tile of the runtimes grid. The colour test uses the unrounded rate and is strict: exactly
// 0.03 stays faint, while 0.0304 turns to the warning colour although, at one decimal, it also
// reads 3.0.
ui::View runtimeCell(const RuntimeStats& rt) {
  const auto shape = ui::RoundedRectangle(4);
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::HStack(ui::VAlign::center, 6, {
                                       ui::Circle().fill(edgeRuntimeAccent(rt.runtime)).frame(6, 6),
                                       ui::Text(edgeUpper(TraceRuntimeFilters::shortName(rt.runtime)))
                                           .font(edgeMono(9, W::semibold))
                                           .tracking(0.8)
                                           .foreground(VedgePalette::textMuted),
                                       ui::Spacer(),
                                   }),
                        ui::Text(std::to_string(rt.traceCount)).font(edgeMono(18, W::light)).foreground(VedgePalette::text),
                        ui::Text(edgeScaled(rt.errorRate, 100, 1, "% err"))
                            .font(edgeMono(10, W::regular))
                            .foreground(rt.errorRate > 0.03 ? VedgePalette::warn : VedgePalette::textFaint),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(10)
      .background(VedgePalette::surfaceHi, shape)
      .overlay(shape.strokeBorder(VedgePalette::hairline, 1));
}

// Pairs a category with the fixed label its row shows.
struct EdgeCategoryRow {
  ErrorCategory category;
  const char* label;
};
// The order here is the order on the card, whatever the counts are, and it also sets the shade of
// each bar. A category left out of this table gets no row, yet its count would still enter the
// maximum that the bars are scaled by.
constexpr EdgeCategoryRow kEdgeCategoryRows[] = {
    {ErrorCategory::inferenceTimeout, "INFERENCE TIMEOUT"}, {ErrorCategory::modelLoadFail, "MODEL LOAD FAIL"},
    {ErrorCategory::oomCrash, "OOM CRASH"},                 {ErrorCategory::toolCallFailure, "TOOL CALL FAILURE"},
    {ErrorCategory::safetyBlock, "SAFETY BLOCK"}};

// Draws a label, its count and a bar scaled against maxCount, which has to be at least 1 because
// it is the divisor. A negative count is treated as 0 for the bar only; the text prints it as
// given.
ui::View errorCategoryRow(const char* label, std::int64_t count, std::int64_t maxCount, double shade) {
  const double share = double(std::max<std::int64_t>(count, 0)) / double(maxCount);
  // The track's width is known only at layout, so the bar is sized inside the reader, and share
  // and shade are captured by value because it can run after this function has returned. With 200
  // points, a count of 3 out of 12 gives a share of 0.25 and a bar of 50. The floor of 2 points
  // leaves a small stub for a count of 0.
  auto bar = ui::GeometryReader([share, shade](ui::Size size) {
    return ui::ZStack(ui::Alignment::leading(),
                      {
                          ui::RoundedRectangle(2).fill(VedgePalette::surfaceHi),
                          ui::RoundedRectangle(2)
                              .fill(VedgePalette::accent.opacity(shade))
                              .frame(std::max(size.width * share, 2.0), std::nullopt),
                      })
        .frame(size.width, size.height, ui::Alignment::leading());
  });
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::HStack(ui::VAlign::center, {
                                       ui::Text(label).font(edgeMono(10, W::medium)).foreground(VedgePalette::textMuted).lineLimit(1),
                                       ui::Spacer(),
                                       ui::Text(std::to_string(count)).font(edgeMono(11, W::semibold)).foreground(VedgePalette::text),
                                   }),
                        bar.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 4, .maxHeight = 4}),
                    });
}

ui::View microStat(std::string label, std::string value) {
  return ui::VStack(ui::HAlign::leading, 2, {
                        ui::Text(std::move(label)).font(edgeMono(9, W::semibold)).tracking(0.8).foreground(VedgePalette::textFaint),
                        ui::Text(std::move(value)).font(edgeMono(11, W::medium)).foreground(VedgePalette::text),
                    });
}

}  // namespace

// Shows the first four runtimes in the order of the breakdown, without sorting, as two rows of
// two. A shorter breakdown gives fewer cells, and an empty one leaves just the card's label.
ui::View runtimeGridCard(const MissionControlMetrics& m) {
  ui::Views cells;
  const std::size_t shown = std::min<std::size_t>(m.runtimeBreakdown.size(), 4);
  for (std::size_t i = 0; i < shown; ++i) cells.push_back(runtimeCell(m.runtimeBreakdown[i]).id(m.runtimeBreakdown[i].id()));
  return edgeCard(cardStack({
      cardLabel("RUNTIMES"),
      ui::LazyVGrid({ui::GridItem::flexible(10, ui::infinity, 10), ui::GridItem::flexible(10, ui::infinity, 10)}, 10,
                    std::move(cells)),
  }));
}

ui::View errorCategoryCard(const MissionControlMetrics& m) {
  // Starting at 1 keeps the division in errorCategoryRow valid when the breakdown is empty or
  // holds only zeros.
  std::int64_t maxCount = 1;
  for (const auto& [category, count] : m.errorBreakdown) maxCount = std::max(maxCount, count);
  ui::Views rows;
  for (std::size_t i = 0; i < std::size(kEdgeCategoryRows); ++i) {
    const auto found = m.errorBreakdown.find(kEdgeCategoryRows[i].category);
    // A category without an entry still gets its row, with a count of 0, so the card has the same
    // rows at all times.
    const std::int64_t count = found == m.errorBreakdown.end() ? 0 : found->second;
    // Fades the bars down the list: the first row gets 0.35 + 0.5 × 1 = 0.85 and the fifth 0.35 +
    // 0.5 × 0.2 = 0.45. The cap at 1 stops the shade from dropping below 0.35 if the table grows
    // past five rows.
    const double shade = 0.35 + 0.5 * (1 - std::min(double(i) / 5, 1.0));
    // The table position serves as the id, which is stable because the table is constant.
    rows.push_back(errorCategoryRow(kEdgeCategoryRows[i].label, count, maxCount, shade).id(uint64_t(i)));
  }
  return edgeCard(cardStack({cardLabel("ERROR CATEGORIES"), ui::VStack(ui::HAlign::leading, 8, std::move(rows))}));
}

// Despite its name, tracesDeltaPercent is handled as a fraction: 0.12 is multiplied by 100 and
// shown as 12 percent. The chip gets true here, where the error and latency cards pass false. A
// missing decode speed is replaced by 0, so it reads as a speed of zero and not as a gap. The
// sparkline is derived from today's total alone, not from hourly counts.
ui::View throughputCard(const MissionControlMetrics& m) {
  const auto& t = m.throughput;
  return edgeCard(cardStack({
      cardLabel("THROUGHPUT \u00b7 TODAY"),
      ui::HStack(ui::VAlign::firstTextBaseline, 10, {
                     ui::Text(std::to_string(t.tracesToday)).font(edgeMono(32, W::light)).foreground(VedgePalette::text),
                     ui::Text("traces").font(edgeMono(11, W::regular)).foreground(VedgePalette::textMuted),
                     ui::Spacer(),
                     deltaChip(t.tracesDeltaPercent, true, [](double v) { return signedFixed(v * 100, 0) + "%"; }),
                 }),
      sparkline(trendValues(double(t.tracesToday), 32, 0.4))
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 20, .maxHeight = 20}),
      ui::HStack(ui::VAlign::center, 14, {
                     microStat("DECODE", edgeScaled(t.decodeSpeed.value_or(0), 1, 1, " t/s")),
                     microStat("SPANS", std::to_string(t.totalSpans)),
                     microStat("AGENTS", std::to_string(t.uniqueAgents)),
                     ui::Spacer(),
                 }),
  }));
}

}  // namespace skorvel::vedge
