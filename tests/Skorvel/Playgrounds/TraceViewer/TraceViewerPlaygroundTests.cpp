// The trace viewer playground's event-stream screen over the sample data: what the first display
// selects, the tiles and pills, a row click, the inert chrome, and the window it opens in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/TraceViewer/TraceViewerEventsPlaygroundView.h"
#include "Skorvel/Playgrounds/TraceViewer/TraceViewerLeftRail.h"
#include "Skorvel/Playgrounds/TraceViewer/TraceViewerTopBar.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using ui::test::Harness;
using Tab = TraceViewerPlaygroundState::DetailTab;

const TraceViewerSample::EventItem& sampleEvent(std::string_view id) {
  const auto& events = TraceViewerSample::events();
  return *std::ranges::find(events, id, &TraceViewerSample::EventItem::id);
}

// The panels' tasks run on a main executor that the test drives.
struct MainExecutor {
  platform::concurrency::ManualExecutor manual;
  MainExecutor() { platform::concurrency::setMainExecutor(&manual); }
  ~MainExecutor() {
    manual.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }
};

struct Screen {
  MainExecutor executor;
  std::shared_ptr<TraceViewerPlaygroundState> state =
      std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::sample());
  Harness h{ui::View(TraceViewerEventsPlaygroundView{state}), {1660, 940}};
  Screen() { settle(); }
  void settle() {
    h.settle();
    executor.manual.runUntilIdle();
    h.settle();
  }

  // The text laid out right after `label` (a tile's or a pill's value), in reading order.
  std::string after(std::string_view label, std::size_t occurrence = 0) {
    const auto texts = h.allTexts();
    std::size_t seen = 0;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i] == label && seen++ == occurrence) return texts[i + 1];
    return "(no " + std::string(label) + ")";
  }
};

TEST(TraceViewerPlayground, FirstDisplaySelectsTheEmailAgentAndTheTokenStall) {
  Screen screen;
  const auto& stall = sampleEvent("evt-token-stall");
  EXPECT_EQ(screen.state->selectedTraceTitle.get(), "Email Agent");
  EXPECT_EQ(screen.state->selectedSpanId.get(), stall.spanId);
  EXPECT_EQ(screen.state->selectedTab.get(), Tab::events);
  EXPECT_EQ(screen.after("Selected span"), stall.source);
  for (const char* text : {"EVENT STREAM", "Click an event to select its source span", "ZolvaViewer", "Live", "Last 30 min"})
    EXPECT_TRUE(screen.h.findText(text).exists()) << text;
  EXPECT_FALSE(screen.h.findAllText("Email Agent").empty());
}

// A narrow stream table keeps the event name readable: the attribute gives way first, then the
// source, each down to its minimum.
TEST(TraceViewerEventsGrid, ANarrowTableNarrowsAttributeThenSourceBeforeTheName) {
  struct Case {
    double width, source, attribute;
  };
  const TraceViewerEventsGrid wide;
  // 662 points hold the fixed columns, their spacing and the row's insets.
  for (const Case& c : {Case{1200, 160, 190}, Case{802, 160, 190}, Case{760, 160, 148}, Case{732, 160, 120}, Case{712, 140, 120}, Case{600, 100, 120}}) {
    const TraceViewerEventsGrid fitted = wide.fitted(c.width);
    EXPECT_DOUBLE_EQ(fitted.source, c.source) << c.width;
    EXPECT_DOUBLE_EQ(fitted.attribute, c.attribute) << c.width;
    EXPECT_EQ(fitted.time, wide.time);
    EXPECT_EQ(fitted.type, wide.type);
  }
}

TEST(TraceViewerPlayground, AtTheSmallestWindowEveryEventNameShows) {
  MainExecutor executor;
  auto state = std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::sample());
  Harness h{ui::View(TraceViewerEventsPlaygroundView{state}), {1440, 880}};
  h.settle();
  executor.manual.runUntilIdle();
  h.settle();
  EXPECT_LT(h.findText("EVENT").frame().height, 20);  // one line
  for (const auto& event : TraceViewerSample::events()) EXPECT_GT(h.findText(event.name).frame().width, 60) << event.name;
}

// From the smallest window up, the selected span's tile keeps its name whole (the other tiles
// give way) and the filter bar's hint takes more lines rather than lose its words.
TEST(TraceViewerPlayground, TheSelectedSpanAndTheHintReadWhole) {
  MainExecutor executor;
  for (const ui::Size size : {ui::Size{1440, 880}, ui::Size{1600, 1000}}) {
    auto state = std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::sample());
    Harness h{ui::View(TraceViewerEventsPlaygroundView{state}), size};
    h.settle();
    executor.manual.runUntilIdle();
    h.settle();
    std::size_t seen = 0;
    for (const auto& t : ui::visibleTexts(h.host())) {
      const bool tile = t.text == "ChatAnthropic" && t.frame.minY() < 200;  // not the rows' sources
      if (!tile && t.text != "Click an event to select its source span") continue;
      ++seen;
      EXPECT_FALSE(t.drawnCut) << t.text << " at " << size.width << ": drawn as " << *t.drawnCut;
    }
    EXPECT_EQ(seen, 2u) << size.width;
  }
}

TEST(TraceViewerPlayground, TilesAndPillsCountTheSampleEvents) {
  Screen screen;
  // Tiles come first in reading order, then the pills (whose "Anomalies" and so on repeat).
  const struct {
    const char* label;
    std::size_t occurrence;
    const char* value;
  } cases[] = {{"Events", 1, "8"},   {"Anomalies", 0, "2"}, {"Hardware", 0, "1"}, {"Policy", 0, "1"},
               {"All", 0, "8"},      {"Lifecycle", 0, "3"}, {"Hardware", 1, "1"}, {"Policy", 1, "1"},
               {"Anomalies", 1, "2"}, {"Recommendations", 0, "1"}};
  for (const auto& c : cases) EXPECT_EQ(screen.after(c.label, c.occurrence), c.value) << c.label << " #" << c.occurrence;
  for (const char* badge : {"LIFECYCLE", "HARDWARE", "POLICY", "ANOMALIES", "RECOMMENDATIONS"})
    EXPECT_FALSE(screen.h.findAllText(badge).empty()) << badge;
}

TEST(TraceViewerPlayground, ARowClickSelectsItsSpanAndEndsOnTheEventsTab) {
  Screen screen;
  const auto& start = sampleEvent("evt-agent-start");
  ASSERT_NE(start.spanId, screen.state->selectedSpanId.get());
  ASSERT_TRUE(screen.h.press(start.name));
  screen.settle();
  EXPECT_EQ(screen.state->selectedSpanId.get(), start.spanId);
  EXPECT_EQ(screen.state->selectedTab.get(), Tab::events);
  EXPECT_EQ(screen.after("Selected span"), start.source);
  // The selected row again: the span stays and so does the tab.
  screen.state->selectedTab = Tab::metadata;
  ASSERT_TRUE(screen.h.press(start.name));
  screen.settle();
  EXPECT_EQ(screen.state->selectedSpanId.get(), start.spanId);
  EXPECT_EQ(screen.state->selectedTab.get(), Tab::events);
}

TEST(TraceViewerPlayground, PillsChipsAndChromeDoNothing) {
  Screen screen;
  const std::string span = screen.state->selectedSpanId.get();
  const std::vector<std::string> before = screen.h.allTexts();
  // Second "Lifecycle"-free pills and chips: click where each is drawn.
  for (const char* text : {"Timeline", "Diagnostics", "Recommendations", "All", "Last 30 min", "ZolvaViewer", "Live"}) {
    auto found = screen.h.findText(text);
    ASSERT_TRUE(found.exists()) << text;
    const ui::Rect f = found.frame();
    screen.h.click({f.x + f.width / 2, f.y + f.height / 2});
    screen.settle();
  }
  EXPECT_EQ(screen.state->selectedSpanId.get(), span);
  EXPECT_EQ(screen.state->selectedTab.get(), Tab::events);
  EXPECT_EQ(screen.h.allTexts(), before);
}

TEST(TraceViewerPlayground, ASelectedIdThatNamesNoEventHighlightsNothing) {
  // The tile falls back to one hyphen-minus when no event matches.
  MainExecutor executor;
  auto state = std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::sample());
  std::optional<std::string> selected = "evt-missing";
  Harness h(ui::View(TraceViewerEventsStreamPanel{state.get(), ui::Binding<std::optional<std::string>>::of(selected), {}}),
            {1000, 700});
  const auto texts = h.allTexts();
  auto tile = std::ranges::find(texts, std::string("Selected span"));
  ASSERT_NE(tile, texts.end());
  ASSERT_NE(tile + 1, texts.end());
  EXPECT_EQ(*(tile + 1), "-");
}

class TraceViewerPlaygroundLive : public test::AppStateFixture {};

TEST_F(TraceViewerPlaygroundLive, TheTitleFollowsTheLiveTraceWhileTheRowsStaySamples) {
  ui::test::ensureApplication();
  writeFile("700000000001", {test::span(11, 1, 100, 101, false, "checkout.run")});
  AppState& app = make();
  settle();
  ASSERT_EQ(app.traces().size(), 1u);
  auto state = std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(app));
  state->selectTrace(app.traces()[0].id());
  {
    Harness h(ui::View(TraceViewerEventsStreamPanel{state.get(), ui::Binding<std::optional<std::string>>::constant(std::nullopt), {}}),
              {1000, 700});
    const std::string title = state->agentTitle();
    ASSERT_NE(title, "Email Agent");
    EXPECT_TRUE(h.findText(title).exists()) << title;
    EXPECT_FALSE(h.findText("Email Agent").exists());
    EXPECT_TRUE(h.findText("zolva.anomaly.token_stall").exists());  // the sample events still
  }
  manual.runUntilIdle();
}

TEST(TraceViewerTopBar, TheMiddleGroupStaysCentredAndTheBadgeNamesThePlatformKey) {
  for (double width : {1200.0, 1660.0}) {
    Harness h(ui::View(TraceViewerTopBar{}).frame(width, 56), {width, 56});
    EXPECT_TRUE(h.findText(std::string(platform::host::commandModifierName()) + " K").exists());
    const ui::Rect pill = h.findText("Last 30 min").frame();
    // The pill (168) and the field (360) with 10 between them, centred: the pill's text starts
    // 12 + 12 + 8 points into the pill (padding, the calendar symbol and the spacing).
    const double groupLeft = (width - (168 + 10 + 360)) / 2;
    EXPECT_NEAR(pill.x, groupLeft + 12 + 12 + 8, 3) << width;
  }
}

TEST(TraceViewerLeftRail, FourUpperTilesTheFirstSelectedAndTheGearAtTheBottom) {
  TraceViewerLeftRail rail;
  ASSERT_EQ(rail.topIcons.size(), 4u);
  EXPECT_EQ(rail.topIcons[0].symbol, "slider.horizontal.below.rectangle");
  EXPECT_TRUE(rail.topIcons[0].active);
  EXPECT_TRUE(std::ranges::none_of(rail.topIcons.begin() + 1, rail.topIcons.end(), &TraceViewerLeftRail::RailIcon::active));
  EXPECT_NE(rail.topIcons[0].id, TraceViewerLeftRail().topIcons[0].id);  // fresh ids per rail
  for (double height : {600.0, 900.0}) {
    Harness h(ui::View(rail).frame(56, height), {56, height});
    auto images = h.findAll(ui::test::role::image);
    ASSERT_EQ(images.size(), 5u) << height;
    EXPECT_NEAR(images.front().frame().y + images.front().frame().height / 2, 20 + 18, 1) << height;
    EXPECT_NEAR(images.back().frame().y + images.back().frame().height / 2, height - 20 - 18, 1) << height;
  }
}

TEST(TraceViewerPlaygroundWindow, TitleSizesAndBackground) {
  auto found = playgrounds::findPlayground("traceViewer");
  ASSERT_TRUE(found.has_value());
  const auto& window = (*found)->window;
  EXPECT_EQ(window.title, "ZolvaViewer \u2014 Design Playground");
  EXPECT_EQ(window.contentSize, (ui::Size{1660, 940}));
  EXPECT_EQ(window.minimumSize, (ui::Size{1440, 880}));
  EXPECT_EQ(window.background, ui::Color::rgb(0.043, 0.047, 0.059));
  EXPECT_TRUE((*found)->variants.empty());
}

}  // namespace
}  // namespace skorvel
