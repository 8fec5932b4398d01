// The activity stream: the newest inference events in device and model groups, filtered by
// "All", "Errors" or "Slow", pausable, with a legend of the four stage colours.
#include <algorithm>
#include <cstdio>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandChrome.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardParts.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::command {

namespace ui = platform::ui;
using ui::FontWeight;
using ui::VAlign;
using State = CommandDashboardView::State;

namespace {

struct Stage {
  double share;
  ui::Color color;
  const char* label;
};
// Both stageBar and the legend in streamFooter walk this table, so a new stage or colour shows up
// in the two together, in this order.
const Stage kStages[] = {{0.16, CMD::textGhost, "queue"},
                         {0.28, CMD::accent.opacity(0.55), "prompt"},
                         {0.36, CMD::accent, "decode"},
                         {0.20, CMD::warning, "ttft"}};

// Latency sets only the total length: 900 ms or more fills the bar and 450 ms fills half. In a bar
// 200 wide, 450 ms gives 100 of fill, of which decode gets 0.36, or 36. The clamp also keeps a
// negative latency from producing negative widths.
ui::View stageBar(double ms) {
  const double fill = std::clamp(ms / 900, 0.0, 1.0);
  return ui::GeometryReader([fill](ui::Size size) {
    ui::Views parts;
    for (const auto& stage : kStages) parts.push_back(ui::Rectangle().fill(stage.color).frame(size.width * fill * stage.share, size.height));
    // The flexible spacer takes the unfilled rest, which keeps a short bar at the leading edge
    // instead of centred in its frame.
    parts.push_back(ui::Spacer(0));
    return ui::HStack(VAlign::center, 1, std::move(parts)).clipShape(ui::RoundedRectangle(1.5)).frame(size.width, size.height);
  });
}

// The age text was formatted when the event was built, so it stays as it was until the stream is
// rebuilt; drawing the row again does not advance it. The dot follows the ok flag, also settled at
// build time.
ui::View streamEventRow(const StreamEvent& event) {
  char latency[32];
  std::snprintf(latency, sizeof latency, "%.0f ms", event.latencyMs);
  return ui::HStack(VAlign::center, 10,
                    {ui::Circle().fill(event.ok ? CMD::success : CMD::danger).frame(4, 4).padding(ui::EdgeInsets{0, 14, 0, 0}),
                     ui::Text(event.relative).font(ui::Font::monospaced(9)).foreground(CMD::textFaint).lineLimit(1)
                         .frame(64, std::nullopt, ui::Alignment::leading()),  // room for "14 min. ago"
                     stageBar(event.latencyMs).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 3, .maxHeight = 3}),
                     ui::Text(latency).font(ui::Font::monospaced(10, FontWeight::medium)).foreground(CMD::text)
                         .frame(52, std::nullopt, ui::Alignment::trailing())})
      .padding(ui::EdgeInsets{5, 0, 5, 14});
}

// The chip counts the events handed in, so under a filter it shows the matching ones and not the
// size of the unfiltered group.
ui::View streamGroup(const StreamGroup& group) {
  ui::View header = ui::HStack(VAlign::center, 8,
                               {ui::Circle().fill(CMD::accent).frame(5, 5),
                                ui::Text(group.device).font(ui::Font::system(11, FontWeight::semibold)).foreground(CMD::text).lineLimit(1),
                                ui::Spacer(4),
                                ui::Text(std::to_string(group.events.size()))
                                    .font(ui::Font::monospaced(9, FontWeight::medium))
                                    .foreground(CMD::textFaint)
                                    .padding(ui::EdgeInsets{1, 5, 1, 5})
                                    .background(ui::RoundedRectangle(3).fill(CMD::surfaceHi))})
                        .padding(ui::EdgeInsets{10, 14, 4, 14});
  ui::Views rows;
  for (std::size_t i = 0; i < group.events.size(); ++i) {
    rows.push_back(streamEventRow(group.events[i]));
    // Dividers go between rows only: three events get two. Comparing i + 1 with the size, rather
    // than i with size - 1, avoids unsigned wrap-around if the group is empty.
    if (i + 1 < group.events.size()) rows.push_back(ui::Rectangle().fill(CMD::divider).frame(std::nullopt, 1).padding(ui::EdgeInsets{0, 28, 0, 0}));
  }
  return ui::VStack(ui::HAlign::leading, 0,
                    {header, ui::Text(group.model).font(ui::Font::monospaced(9)).foreground(CMD::textFaint).lineLimit(1).padding(ui::EdgeInsets{0, 14, 8, 14}),
                     ui::VStack(ui::HAlign::leading, 0, std::move(rows)).padding(ui::EdgeInsets{0, 0, 6, 0})});
}

ui::View placeholder(const char* symbol, double symbolSize, const std::string& text, double textSize, double space) {
  return ui::VStack(ui::HAlign::center, 8,
                    {ui::Image(symbol).font(ui::Font::system(symbolSize)).foreground(CMD::textGhost),
                     ui::Text(text).font(ui::Font::monospaced(textSize, FontWeight::medium)).foreground(CMD::textMuted)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity})
      .padding(ui::EdgeInsets{space, 0, space, 0});
}

// The button closure runs long after this call, so it holds its own copy of the Parts rather than
// the reference parameter.
ui::View streamHeaderControls(const Parts& p) {
  const bool paused = p.s.streamPaused;
  const char* label = paused ? "Resume stream" : "Pause stream";
  const Parts parts = p;
  ui::View icon = ui::Image(paused ? "play.fill" : "pause.fill")
                      .font(ui::Font::system(10, FontWeight::semibold))
                      .foreground(paused ? CMD::warning : CMD::textMuted)
                      .frame(22, 20)
                      .background(ui::RoundedRectangle(4).fill(paused ? CMD::warning.opacity(0.14) : ui::Color::clear()));
  return ui::HStack(VAlign::center, 4,
                    {ui::Button(icon,
                                [parts] {
                                  parts.animatedUpdate([](State& s) {
                                    // The flag flips first and the test below reads the new value,
                                    // so the rebuild happens on resume only. It is needed there
                                    // because rebuildIfNeeded leaves the stream alone while
                                    // paused, and later calls with an unchanged summary would not
                                    // refresh it.
                                    s.streamPaused = !s.streamPaused;
                                    // Resuming jumps to the newest events at once.
                                    if (!s.streamPaused) s.caches.rebuildStream(s.sessions, playgrounds::PlaygroundClock::now());
                                  });
                                })
                         .buttonStyle(ui::PlainButtonStyle{})
                         .help(label)
                         .accessibilityLabel(label)});
}

// A click only stores the chosen filter. The cached groups stay as they are and activityStream
// filters them on the next render, so switching back to "All" loses nothing and works while
// paused.
ui::View streamFilterBar(const Parts& p) {
  ui::Views segments;
  for (StreamFilter filter : kStreamFilters) {
    const bool selected = p.s.streamFilter == filter;
    const Parts parts = p;
    segments.push_back(ui::Button(ui::Text(std::string(title(filter)))
                                      .font(ui::Font::monospaced(10, FontWeight::medium))
                                      .foreground(selected ? CMD::text : CMD::textFaint)
                                      .padding(ui::EdgeInsets{3, 8, 3, 8})
                                      .background(ui::RoundedRectangle(4).fill(selected ? CMD::surfaceHi : ui::Color::clear())),
                                  [parts, filter] { parts.animatedUpdate([filter](State& s) { s.streamFilter = filter; }); })
                           .buttonStyle(ui::PlainButtonStyle{}));
  }
  // Takes the remaining width so that the segments sit together at the leading edge.
  segments.push_back(ui::Spacer());
  return ui::HStack(VAlign::center, 4, std::move(segments))
      .padding(ui::EdgeInsets{6, 14, 6, 14})
      .overlay(ui::Rectangle().fill(CMD::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

ui::View streamFooter() {
  ui::Views dots;
  for (const auto& stage : kStages)
    dots.push_back(ui::HStack(VAlign::center, 4,
                              {ui::Rectangle().fill(stage.color).frame(8, 2),
                               ui::Text(stage.label).font(ui::Font::monospaced(8, FontWeight::medium)).foreground(CMD::textFaint)}));
  return ui::VStack(ui::HAlign::center, 0,
                    {ui::Rectangle().fill(CMD::hairline).frame(std::nullopt, 1),
                     ui::HStack(VAlign::center, 10, std::move(dots)).padding(ui::EdgeInsets{10, 14, 10, 14})});
}

}  // namespace

// The filtered list is held by a shared pointer because the ForEach callbacks below can run after
// this function has returned. They share one immutable list, so the row count, the ids and the
// rows they draw agree with each other.
ui::View activityStream(const Parts& p) {
  auto groups = std::make_shared<const std::vector<StreamGroup>>(filteredStreamGroups(p.s.caches.groupedStream, p.s.streamFilter));
  ui::View content;
  // The unfiltered cache is tested first, so "no match" appears only when there are events and the
  // filter rejected them. With no events at all and "Errors" selected, the text is still "Awaiting
  // events".
  if (p.s.caches.streamEvents.empty()) {
    content = placeholder("waveform.path", 20, "Awaiting events", 11, 40);
  } else if (groups->empty()) {
    content = placeholder("line.3.horizontal.decrease.circle", 18, noMatchText(p.s.streamFilter), 10, 30);
  } else {
    // A row's identity is the hash of its group id. Unfiltered groups get new ids on each stream
    // rebuild, while a filtered group derives its id from the group it came from, so re-filtering
    // the same cache keeps the rows' identity. Pausing only dims the list; it still scrolls and
    // filters.
    content = ui::ScrollView(ui::LazyVStack(ui::HAlign::leading, 0,
                                            {ui::ForEach(
                                                groups->size(), [groups](std::size_t i) { return std::hash<std::string>()((*groups)[i].id); },
                                                [groups](std::size_t i) {
                                                  return ui::VStack(ui::HAlign::leading, 0,
                                                                    {streamGroup((*groups)[i]),
                                                                     ui::Rectangle().fill(CMD::divider).frame(std::nullopt, 1).padding(ui::EdgeInsets{0, 14, 0, 14})});
                                                })})
                                 .opacity(p.s.streamPaused ? 0.55 : 1),
                             ui::ScrollAxes::vertical, false);
  }
  // The header counts events left after filtering, not groups: two groups with three and one
  // matching events show 4. Header, filter bar and footer are built in all three cases, so the
  // controls stay reachable when the list is empty.
  return ui::VStack(ui::HAlign::leading, 0,
                    {railHeader("STREAM", (long long)eventCount(*groups), streamHeaderControls(p)), streamFilterBar(p), content,
                     ui::Spacer(0), streamFooter()})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
      .background(CMD::surface);
}

}  // namespace skorvel::command
