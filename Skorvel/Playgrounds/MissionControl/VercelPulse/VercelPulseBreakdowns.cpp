// The middle band: runtime breakdown with the errors by category, beside the activity feed.
#include <algorithm>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseText.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::vpulse {

namespace ui = platform::ui;
using W = ui::FontWeight;

namespace {

// Takes the colour from the shared runtime filter table, so this design keeps no runtime colours
// of its own.
ui::Color pulseRuntimeAccent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

// Emphasis turns only the value red; the label stays faint in both cases.
ui::View statTag(std::string label, std::string value, bool emphasized) {
  return ui::HStack(ui::VAlign::center, 4, {
                        ui::Text(std::move(label)).font(pulseMono(9, W::semibold)).tracking(0.8).foreground(Pulse::white(0.35)),
                        ui::Text(std::move(value)).font(pulseMono(10, W::medium)).foreground(emphasized ? Pulse::errorRed : Pulse::white(0.75)),
                    });
}

// The printed share is measured against all traces, the bar against the busiest runtime. With 60
// and 20 traces the second row reads 25.0% but fills a third of the track, so the longest bar
// always spans the full width. Both divisors must be at least 1, which runtimeBreakdownColumn
// ensures.
ui::View runtimeRow(const RuntimeStats& stat, std::int64_t maxCount, std::int64_t totalTraces) {
  const double share = double(stat.traceCount) / double(totalTraces) * 100;
  const double fill = double(stat.traceCount) / double(maxCount);
  const ui::Color accent = pulseRuntimeAccent(stat.runtime);
  // The error rate is a fraction, and two limits apply to it: above 0.001 the bar gets a red end
  // mark, above 0.02 the ERR figure turns red as well. A rate of 0.015 reads 1.50% with the mark
  // but without the red figure.
  const bool marked = stat.errorRate > 0.001;
  // The closure runs once the size is known, so it takes copies of the three values rather than a
  // reference to the row's data.
  auto bar = ui::GeometryReader([fill, accent, marked](ui::Size size) {
    // At least 2 points wide, so a runtime without traces still shows a sliver and the 2-point end
    // mark, placed at w - 2, never starts left of the bar. The inner max keeps a negative count
    // from giving a negative width.
    const double w = std::max(size.width * std::max(fill, 0.0), 2.0);
    return ui::ZStack(ui::Alignment::leading(),
                      {
                          ui::Fill(Pulse::white(0.05)),
                          ui::Fill(accent.opacity(0.75)).frame(w, size.height),
                          ui::Fill(Pulse::errorRed).frame(2, size.height).offset(w - 2, 0).opacity(marked ? 1 : 0),
                      })
        .frame(size.width, size.height, ui::Alignment::leading());
  });
  const std::string title(TraceRuntimeFilters::title(stat.runtime));
  // The row is merged into one accessible element, because its separate figures would be read out
  // without the runtime they belong to.
  return ui::VStack(ui::HAlign::leading, 8, {
                        ui::HStack(ui::VAlign::center, 8, {
                                       ui::Circle().fill(accent).frame(7, 7),
                                       ui::Text(title).font(pulseSans(12, W::medium)).foreground(Pulse::white()),
                                       ui::Spacer(8),
                                       ui::Text(std::to_string(stat.traceCount)).font(pulseMono(12, W::semibold)).foreground(Pulse::white()),
                                       ui::Text(pulseFixed(share, 1, 1, "%")).font(pulseMono(11)).foreground(Pulse::white(0.4)),
                                   }),
                        bar.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 10, .maxHeight = 10}),
                        ui::HStack(ui::VAlign::center, 10, {
                                       statTag("TTFT", truncatedMilliseconds(stat.ttftP50), false),
                                       statTag("E2E", truncatedMilliseconds(stat.e2eP50), false),
                                       statTag("ERR", pulseFixed(stat.errorRate, 100, 2, "%"), stat.errorRate > 0.02),
                                   }),
                    })
      .accessibilityCombine()
      .accessibilityLabel(title + ": " + std::to_string(stat.traceCount) + " traces, error rate " +
                          pulseFixed(stat.errorRate, 100, 2) + " percent")
      // The ERR tag as the row's value, so the figure shown is also read out as shown.
      .accessibilityValue(pulseFixed(stat.errorRate, 100, 2, "%"));
}

struct PulseCategory {
  ErrorCategory category;
  const char* label;
  ui::Color color;
};
// The order here is the order of both the bar segments and the legend, which find their colour and
// label by index. A category that is not listed enters neither the bar nor the sum.
constexpr PulseCategory kPulseCategories[] = {
    {ErrorCategory::inferenceTimeout, "Timeout", Pulse::errorRed},
    {ErrorCategory::modelLoadFail, "Load fail", colorFromHex(0xF5A524u)},
    {ErrorCategory::oomCrash, "OOM", colorFromHex(0xFF6B2Cu)},
    {ErrorCategory::toolCallFailure, "Tool fail", colorFromHex(0xB47AFFu)},
    {ErrorCategory::safetyBlock, "Safety", Pulse::accentBlue},
};

// Counts are first gathered in table order, then used twice by index, for the bar and for the
// legend, so the two cannot drift apart.
ui::View errorBreakdownStrip(const MissionControlMetrics& m) {
  std::vector<std::int64_t> counts;
  std::int64_t total = 0;
  for (const auto& c : kPulseCategories) {
    // The breakdown may lack a category. It then counts as 0 but still takes its slot, which keeps
    // counts[i] lined up with kPulseCategories[i].
    const auto found = m.errorBreakdown.find(c.category);
    counts.push_back(found == m.errorBreakdown.end() ? 0 : std::max<std::int64_t>(found->second, 0));
    total += counts.back();
  }
  total = std::max<std::int64_t>(total, 1);
  // The bar clips to its width: the 2-point floors and gaps may overrun it.
  auto bar = ui::GeometryReader([counts, total](ui::Size size) {
    ui::Views segments;
    // With counts 30, 10, 0, 0, 0 and a width of 200 the segments are 150, 50, 2, 2 and 2 points
    // wide. The four gaps add 8, which makes 214 in all.
    for (std::size_t i = 0; i < counts.size(); ++i)
      segments.push_back(ui::Fill(kPulseCategories[i].color)
                             .frame(std::max(double(counts[i]) / double(total) * size.width, 2.0), size.height)
                             .id(uint64_t(i)));
    // fixedSize keeps the computed widths from being squeezed to fit; the leading frame then makes
    // any excess fall off the trailing end only.
    return ui::HStack(ui::VAlign::center, 2, std::move(segments))
        .fixedSize()
        .frame(size.width, size.height, ui::Alignment::leading())
        .clipped();
  });
  // The legend lists each category, also those with a count of 0, so its layout does not jump when
  // a first error arrives.
  ui::Views legend;
  for (std::size_t i = 0; i < counts.size(); ++i)
    legend.push_back(ui::HStack(ui::VAlign::center, 6, {
                                    ui::Fill(kPulseCategories[i].color).frame(8, 2),
                                    ui::Text(kPulseCategories[i].label).font(pulseSans(10)).foreground(Pulse::white(0.55)),
                                    ui::Text(std::to_string(counts[i])).font(pulseMono(10)).foreground(Pulse::white(0.85)),
                                })
                         .id(uint64_t(i)));
  return ui::VStack(ui::HAlign::leading, 10, {
                        ui::HStack(ui::VAlign::center, 8, {
                                       ui::Text("ERRORS BY CATEGORY").font(pulseMono(10, W::semibold)).tracking(1.5).foreground(Pulse::white(0.45)),
                                       ui::Fill(Pulse::rule).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}),
                                       ui::Text(pulseGrouped(total)).font(pulseMono(10)).foreground(Pulse::white(0.45)),
                                   }),
                        bar.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 6, .maxHeight = 6}),
                        ui::HStack(ui::VAlign::center, 14, std::move(legend)),
                    });
}

// Needs two passes, because a row can be drawn only once both the sum and the largest count over
// all runtimes are known.
ui::View runtimeBreakdownColumn(const MissionControlMetrics& m) {
  std::int64_t total = 0, largest = 0;
  for (const auto& r : m.runtimeBreakdown) {
    total += r.traceCount;
    largest = std::max(largest, r.traceCount);
  }
  total = std::max<std::int64_t>(total, 1);
  // Without this floor a breakdown made up of zero counts would divide 0 by 0 for the bar's fill.
  largest = std::max<std::int64_t>(largest, 1);
  ui::Views rows;
  // Keyed by the entry's own id rather than its position, so a row keeps its identity when the
  // order of the runtimes changes.
  for (const auto& r : m.runtimeBreakdown) rows.push_back(runtimeRow(r, largest, total).id(r.id()));
  return ui::VStack(ui::HAlign::leading, 24, {
                        columnHeader("Runtime Breakdown", pulseGrouped(total) + " traces \u00b7 " +
                                                              std::to_string(m.runtimeBreakdown.size()) + " runtimes"),
                        ui::VStack(ui::HAlign::leading, 18, std::move(rows)),
                        errorBreakdownStrip(m),
                    })
      .padding(ui::EdgeInsets{.top = 28, .leading = 40, .bottom = 28, .trailing = 40});
}

// Colour is the only visible sign of severity, so each dot carries it as an accessibility label
// too. Info leaves the switch and is drawn below; having no default case lets the compiler warn
// about a severity added later.
ui::View severityDot(FeedItem::Severity severity) {
  switch (severity) {
    case FeedItem::Severity::critical: return ui::Circle().fill(Pulse::errorRed).frame(6, 6).accessibilityLabel("Critical");
    case FeedItem::Severity::warning: return ui::Circle().fill(Pulse::warnAmber).frame(6, 6).accessibilityLabel("Warning");
    case FeedItem::Severity::info: break;
  }
  return ui::Circle().fill(Pulse::accentBlue).frame(6, 6).accessibilityLabel("Info");
}

// The linked flag adds only the chevron; making the row clickable is left to the caller. The
// content shape covers the whole rectangle, so the empty space between text and chevron takes
// clicks too.
ui::View feedRowContent(const FeedItem& item, bool linked, Date now) {
  // The time column has a fixed width of 56, which lines up the dots and descriptions of all rows.
  // The dot is pushed down by 5 because the row aligns at the top, where it would sit above the
  // middle of the first text line.
  ui::Views cells{
      ui::Text(absoluteTime(item.timestamp, now))
          .font(pulseMono(11))
          .foreground(Pulse::white(0.4))
          .frame(ui::FrameBounds{.minWidth = 56, .maxWidth = 56, .alignment = ui::Alignment::topLeading()}),
      severityDot(item.severity).padding(ui::Edges(ui::Edge::top), 5),
      ui::VStack(ui::HAlign::leading, 2, {
                     ui::Text(item.description).font(pulseSans(12)).foreground(Pulse::white()).lineLimit(2).fixedSize(false, true),
                     ui::Text(item.device).font(pulseMono(10)).foreground(Pulse::white(0.4)),
                 }),
      ui::Spacer(0),
  };
  if (linked)
    cells.push_back(ui::Image("chevron.right")
                        .font(pulseSans(10, W::semibold))
                        .foreground(Pulse::white(0.35))
                        .accessibilityLabel("Open session detail"));
  return ui::HStack(ui::VAlign::top, 14, std::move(cells))
      .padding(ui::Edges::vertical(), 12)
      .contentShape(ui::Rectangle());
}

// A feed item becomes a button only if its linked session is in the current list; otherwise the
// same content appears as a plain row, so no click can focus a session that is not there.
ui::View activityFeedColumn(const MissionControlMetrics& m, const std::vector<NotableSession>& notable,
                            const PulseSessionsInputs& in) {
  const auto items = feedItems(m, notable);
  ui::Views rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Dividers go between rows only, so the feed neither starts nor ends with one.
    if (i > 0) rows.push_back(pulseDivider());
    const FeedItem& item = items[i];
    const SessionSummary* target = nullptr;
    // Searches the full list, not in.visible, so an item can also focus a session that the table's
    // filter hides at the moment. The session pointer may be null and is tested first.
    if (item.linkedSessionID && in.sessions)
      for (const auto& s : *in.sessions)
        if (s.id() == *item.linkedSessionID) {
          target = &s;
          break;
        }
    if (target) {
      // The click comes after this function has returned, so the button owns copies of the
      // callback and the id instead of referring to the item or the session.
      auto focus = in.focus;
      rows.push_back(ui::Button(feedRowContent(item, true, in.now), [focus, id = target->id()] { focus(id); })
                         .buttonStyle(ui::PlainButtonStyle{})
                         .id(uint64_t(i)));
    } else {
      rows.push_back(feedRowContent(item, false, in.now).id(uint64_t(i)));
    }
  }
  // The counts come from the inputs, not from the number of rows built above.
  return ui::VStack(ui::HAlign::leading, 18, {
                        columnHeader("Activity", std::to_string(m.activeIncidents.size()) + " incidents \u00b7 " +
                                                     std::to_string(notable.size()) + " notable"),
                        ui::VStack(ui::HAlign::leading, 0, std::move(rows)),
                    })
      .padding(ui::EdgeInsets{.top = 28, .leading = 40, .bottom = 28, .trailing = 40});
}

}  // namespace

ui::View twoColumnSection(const MissionControlMetrics& m, const std::vector<NotableSession>& notable,
                          const PulseSessionsInputs& in) {
  // Top alignment lets both columns start on one line although their heights differ.
  return ruledRow({runtimeBreakdownColumn(m), activityFeedColumn(m, notable, in)}, ui::VAlign::top);
}

}  // namespace skorvel::vpulse
