// The fleet screen at 1440×900: strip texts, runtime bar, register, rail, filter bar and keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ChipRows.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryFleetMissionControlView.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"
#include "tests/Skorvel/Shell/ShellFixture.h"

namespace ui = platform::ui;
using namespace skorvel;
using namespace skorvel::testing;
using ui::test::Found;
using ui::test::Harness;
using ui::test::role;

namespace {

const ui::Size kPage{1440, 900};

SessionSummary session(const std::string& label, std::string device, TraceRuntimeFilter runtime, std::int64_t spans,
                       std::int64_t errors, double ageSeconds) {
  SessionSummary s{makeTrace(label, {SpanBuilder(1, 1).name("run " + label)})};
  s.deviceName = std::move(device);
  s.runtime = runtime;
  s.spanCount = spans;
  s.errorCount = errors;
  s.timestamp = platform::foundation::currentDate() - ageSeconds;
  return s;
}

std::shared_ptr<const MissionControlMetrics> metricsWith(std::vector<SessionSummary> sessions,
                                                         std::vector<NotableSession> notable = {}) {
  auto m = std::make_shared<MissionControlMetrics>();
  m->allSessions = std::move(sessions);
  m->notableSessions = std::move(notable);
  return m;
}

std::vector<SessionSummary> threeSessions() {
  return {session("a", "Lab Mac", TraceRuntimeFilter::mlx, 1, 0, 10), session("b", "Bench Phone", TraceRuntimeFilter::coreML, 5, 3, 20),
          session("c", "Loose Box", TraceRuntimeFilter::other, 3, 0, 30)};
}

const char* const kDevices[] = {"Lab Mac", "Bench Phone", "Loose Box"};

// The device a row's text starts with.
std::string deviceOf(const std::string& text) {
  for (const char* d : kDevices)
    if (text.starts_with(d)) return d;
  return text;
}

std::vector<Found> rows(Harness& h) {
  std::vector<Found> out;
  for (auto& f : h.findAll(role::button))
    if (f.accessibilityHint() == "Open session detail") out.push_back(f);
  std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return a.frame().y < b.frame().y; });
  return out;
}

// Register rows in screen order: their device names.
std::vector<std::string> rowDevices(Harness& h) {
  std::vector<std::string> out;
  for (auto& f : rows(h)) out.push_back(deviceOf(f.text()));
  return out;
}

bool hasTrait(const Found& f, const std::string& trait) {
  int depth = 0;
  for (ui::Element* x = f.element(); x && depth < 8; x = x->parent, ++depth)
    if (auto* a = x->node->accessibility(); a && std::ranges::count(a->traits, trait)) return true;
  return false;
}

std::vector<std::string> focusedRows(Harness& h) {
  std::vector<std::string> out;
  for (auto& f : rows(h))
    if (hasTrait(f, "selected")) out.push_back(deviceOf(f.text()));
  return out;
}

void clickSearch(Harness& h) { h.click(h.find(role::textField).frame().center()); }

struct ScreenFixture : shelltest::Fixture {
  Harness harness(std::shared_ptr<const MissionControlMetrics> m, bool live = false) {
    return Harness(wrap(ObservatoryFleetMissionControlView::make(std::move(m), live)), kPage);
  }
};

TEST(FleetScreenView, StripTextsOverComputedFixtures) {
  ScreenFixture f;
  const Date now = platform::foundation::currentDate();
  std::vector<zolva::tracekit::Trace> traces;
  for (int i = 0; i < 4; ++i) {
    SpanBuilder root(std::uint64_t(10 + i), 1);
    root.name("agent.run").time(now - 600 - i * 60, now - 599 - i * 60).resource("device.name", str(i % 2 ? "Lab Mac" : "Bench Phone"));
    root.attr("zolva.runtime", str(i % 2 ? "mlx" : "ollama")).attr("zolva.latency.ttft_ms", num(150 + i)).attr("zolva.latency.e2e_ms", num(700));
    if (i == 0) root.error();
    traces.push_back(makeTrace("t" + std::to_string(i), {root}));
  }
  auto m = std::make_shared<const MissionControlMetrics>(MissionControlViewModel::compute(traces, {}, now));
  auto h = f.harness(m);
  for (const char* text : {"Mission Control", "ERROR RATE", "25.00", "TTFT P50", "E2E P50", "700", "THROUGHPUT", "DECODE",
                           "FLEET", "AGENTS", "INCIDENTS", "RUNTIMES", "4 traces \u00B7 2", "Sessions", "Incidents", "IDLE"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(h.findAllText("no baseline").size(), 3u);  // nothing in the previous window
  EXPECT_EQ(h.findAllText("baseline").size(), 2u);
  EXPECT_TRUE(h.findText("Timeout 1").exists());  // the failed span reads as a timeout
  EXPECT_TRUE(h.findText("Load fail 0").exists());
  EXPECT_EQ(rowDevices(h).size(), 4u);
}

// Spans as the OpenTelemetry SDKs write them carry no latency or speed keys: the tiles show a dash
// where a number would stand, keep their unit and have nothing to compare.
TEST(FleetScreenView, FiguresWithoutSamplesShowADash) {
  ScreenFixture f;
  const Date now = platform::foundation::currentDate();
  std::vector<zolva::tracekit::Trace> traces;
  for (int i = 0; i < 3; ++i) {
    SpanBuilder root(std::uint64_t(40 + i), 1);
    root.name("chat gpt-4o").time(now - 600 - i * 60, now - 599 - i * 60);
    root.attr("gen_ai.request.model", str("gpt-4o")).attr("gen_ai.usage.output_tokens", integer(40));
    traces.push_back(makeTrace("sdk" + std::to_string(i), {root}));
  }
  auto m = std::make_shared<const MissionControlMetrics>(MissionControlViewModel::compute(traces, {}, now));
  auto h = f.harness(m);
  const auto texts = h.allTexts();
  auto after = [&](const std::string& label, std::size_t n) {
    const auto it = std::ranges::find(texts, label);
    if (it == texts.end() || std::distance(it, texts.end()) <= std::ptrdiff_t(n)) return std::string("(missing)");
    return *(it + std::ptrdiff_t(n));
  };
  for (const char* label : {"TTFT P50", "E2E P50"}) {
    EXPECT_EQ(after(label, 1), "\u2014") << label;
    EXPECT_EQ(after(label, 2), "ms") << label;
  }
  EXPECT_EQ(after("DECODE", 1), "\u2014");
  EXPECT_FALSE(h.findText("0.0").exists());
}

TEST(FleetScreenView, RuntimeBarSegmentsAndTheTwoPointFloor) {
  ScreenFixture f;
  auto m = std::make_shared<MissionControlMetrics>();
  m->runtimeBreakdown = {{TraceRuntimeFilter::mlx, 6}, {TraceRuntimeFilter::ollama, 3}, {TraceRuntimeFilter::coreML, 1, 0, 0, 0.25}};
  auto h = f.harness(m);
  EXPECT_TRUE(h.findText("60%").exists());
  EXPECT_TRUE(h.findText("30%").exists());
  EXPECT_TRUE(h.findText("10%").exists());
  EXPECT_TRUE(h.findText("ERR 25.0%").exists());
  EXPECT_TRUE(h.findText("10 traces \u00B7 3").exists());
  // Each chip is read as one element: the runtime with its count and share, and the error badge.
  EXPECT_TRUE(h.findLabel("MLX, 6, 60%").exists());
  EXPECT_TRUE(h.findLabel("CoreML, 1, 10%, ERR 25.0%").exists());
  // The segments are the 6-point-high colour bars of the strip, side by side 1 point apart.
  // (Leaves only, and not the 6-point dots.)
  std::vector<ui::Rect> bars;
  h.host().rootElement()->visit([&](ui::Element& e) {
    if (e.children.empty() && e.frame.height == 6 && e.frame.width > 6 && e.frame.y > 300 && e.frame.y < 440) bars.push_back(e.frame);
  });
  std::sort(bars.begin(), bars.end(), [](auto& a, auto& b) { return a.x < b.x; });
  bars.erase(std::unique(bars.begin(), bars.end()), bars.end());
  ASSERT_FALSE(bars.empty());
  const double top = std::ranges::min(bars, {}, &ui::Rect::y).y;
  std::erase_if(bars, [&](const ui::Rect& r) { return r.y != top; });
  ASSERT_GE(bars.size(), 3u);
  const double total = bars[0].width + bars[1].width + bars[2].width;
  EXPECT_NEAR(bars[0].width / total, 0.6, 0.01);
  EXPECT_NEAR(bars[2].width / total, 0.1, 0.01);
  EXPECT_NEAR(bars[1].x - bars[0].maxX(), 1, 0.01);

  auto tiny = std::make_shared<MissionControlMetrics>();
  tiny->runtimeBreakdown = {{TraceRuntimeFilter::mlx, 9999}, {TraceRuntimeFilter::ollama, 1}};
  auto t = f.harness(tiny);
  EXPECT_TRUE(t.findText("0%").exists());
}

TEST(FleetScreenView, EmptyStatesRailAndSubtitles) {
  ScreenFixture f;
  auto empty = f.harness(metricsWith({}));
  EXPECT_TRUE(empty.findText("NO SESSIONS YET").exists());
  EXPECT_TRUE(empty.findText(" \u00B7 0 active \u00B7 click to inspect").exists());
  EXPECT_TRUE(empty.findText("All clear").exists());
  EXPECT_TRUE(empty.findText("No incidents in last 24h.").exists());
  EXPECT_TRUE(empty.findText("0 \u00B7 0").exists());
  EXPECT_TRUE(empty.findText("Awaiting traces").exists());
  EXPECT_FALSE(empty.findText("Timeout 0").exists());
  EXPECT_TRUE(empty.findText("0/0").exists());

  auto h = f.harness(metricsWith(threeSessions()));
  h.press("Error state ERRORS");
  EXPECT_TRUE(h.findText(" \u00B7 1 of 3 \u00B7 Ctrl+F to focus search").exists());
  EXPECT_EQ(rowDevices(h), (std::vector<std::string>{"Bench Phone"}));
  h.press("Error state ANY");
  h.press("Time window 24h");  // a filter that keeps every row: the plain form
  EXPECT_TRUE(h.findText(" \u00B7 3 active \u00B7 click to inspect").exists());
  clickSearch(h);
  h.type("zzz");
  EXPECT_TRUE(h.findText("NO SESSIONS MATCH FILTER").exists());
  h.press("Sort by SPANS");
  h.press("Reset session filters");
  EXPECT_EQ(rowDevices(h), (std::vector<std::string>{"Bench Phone", "Loose Box", "Lab Mac"}));  // sort kept
  EXPECT_TRUE(h.findText(" \u00B7 3 active \u00B7 click to inspect").exists());
}

// In a short window the register's body has little height left: the zero state moves up into it
// rather than lying below what shows.
TEST(FleetScreenView, TheZeroStateReadsWholeInAShortRegister) {
  ScreenFixture f;
  for (const double height : {900.0, 726.0}) {
    SCOPED_TRACE(height);
    Harness h(f.wrap(ObservatoryFleetMissionControlView::make(metricsWith({}), false)), {1028, height});
    const auto texts = ui::visibleTexts(h.host());
    const auto shown = std::ranges::find(texts, std::string("NO SESSIONS YET"), &ui::VisibleText::text);
    ASSERT_NE(shown, texts.end()) << h.dump();
    EXPECT_FALSE(shown->clipped) << h.dump();
  }
}

TEST(FleetScreenView, SortBySpansThreeTimes) {
  ScreenFixture f;
  auto h = f.harness(metricsWith(threeSessions()));
  EXPECT_EQ(rowDevices(h), (std::vector<std::string>{"Lab Mac", "Bench Phone", "Loose Box"}));  // newest first
  const auto chevrons = [&] { return h.findAll(role::image).size(); };
  const auto base = chevrons();
  h.press("Sort by SPANS");
  EXPECT_EQ(rowDevices(h), (std::vector<std::string>{"Bench Phone", "Loose Box", "Lab Mac"}));
  EXPECT_EQ(chevrons(), base + 1);
  h.press("Sort by SPANS");
  EXPECT_EQ(rowDevices(h), (std::vector<std::string>{"Lab Mac", "Loose Box", "Bench Phone"}));
  EXPECT_EQ(chevrons(), base + 1);
  h.press("Sort by SPANS");
  EXPECT_EQ(rowDevices(h), (std::vector<std::string>{"Lab Mac", "Bench Phone", "Loose Box"}));
  EXPECT_EQ(chevrons(), base);
}

TEST(FleetScreenView, ClearButtonRuntimeChipAndNotable) {
  ScreenFixture f;
  auto h = f.harness(metricsWith(threeSessions()));
  EXPECT_TRUE(h.findText("Ctrl+F").exists());
  h.press("Error state CLEAN");
  clickSearch(h);
  h.type("  ");
  EXPECT_FALSE(h.findText("Ctrl+F").exists());  // blank text shows the clear button
  EXPECT_EQ(rowDevices(h).size(), 2u);          // and filters nothing more
  h.press("Clear search");
  EXPECT_EQ(h.find(role::textField).accessibilityValue(), "");
  EXPECT_TRUE(h.findText("Ctrl+F").exists());
  EXPECT_EQ(rowDevices(h).size(), 2u);  // the error state stayed
  h.press("Error state ANY");
  h.press("Runtime MLX");
  EXPECT_EQ(h.findLabel("Runtime MLX").accessibilityValue(), "on");
  EXPECT_EQ(rowDevices(h), (std::vector<std::string>{"Lab Mac"}));  // "other" has no chip and hides
  h.press("Runtime MLX");
  EXPECT_EQ(rowDevices(h).size(), 3u);
  h.press("Notable sessions only");
  EXPECT_TRUE(h.findText("NO SESSIONS MATCH FILTER").exists());
}

TEST(ChipRowStarts, ChipsWrapWhereTheNextWouldNotFit) {
  using skorvel::fleetscreen::chipRowStarts;
  struct Case {
    std::vector<double> widths;
    double maxWidth;
    std::vector<std::size_t> starts;
  };
  for (const Case& c : std::vector<Case>{{{}, 100, {}},
                                         {{40, 40}, 86, {0}},
                                         {{40, 40}, 85, {0, 1}},
                                         {{40, 40, 40, 40}, 130, {0, 2}},
                                         {{200, 10, 10}, 100, {0, 1}},  // too wide for any row: alone
                                         {{10, 200, 10}, 100, {0, 1, 2}}}) {
    EXPECT_EQ(chipRowStarts(c.widths, c.maxWidth, 6), c.starts) << c.maxWidth;
  }
}

// Over the page widths the screen gets (1188 is its width in a 1440-point window), every
// runtime chip shows whole: inside the page, clear of the time pills and of the other chips.
TEST(FleetScreenView, RuntimeChipsWrapRatherThanBeCut) {
  ScreenFixture f;
  const auto metrics = metricsWith(threeSessions());
  for (double width : {1440.0, 1188.0, 900.0}) {
    SCOPED_TRACE(width);
    Harness h(f.wrap(ObservatoryFleetMissionControlView::make(metrics, false)), {width, 900});
    const ui::Rect first = h.findLabel("Time window 5m").frame(), last = h.findLabel("Time window ALL").frame();
    const ui::Rect pills(first.minX(), first.minY(), last.maxX() - first.minX(), last.maxY() - first.minY());
    std::vector<ui::Rect> chips;
    for (const char* runtime : {"CoreML", "Ollama", "MLX", "llama.cpp", "Foundation Models", "LM Studio", "OpenClaw Gateway", "HTTP API"}) {
      const auto chip = h.findLabel(std::string("Runtime ") + runtime);
      ASSERT_TRUE(chip.exists()) << runtime;
      const ui::Rect r = chip.frame();
      EXPECT_GE(r.minX(), 0) << runtime;
      EXPECT_LE(r.maxX(), width) << runtime;
      EXPECT_FALSE(r.intersects(pills)) << runtime;
      for (const ui::Rect& other : chips) EXPECT_FALSE(r.intersects(other)) << runtime;
      chips.push_back(r);
    }
  }
}

// In the page a 1100-point window leaves (848 points), the strips' texts draw whole: the AGENTS
// subtitle uses its cell's trailing room, and the error legend moves under the runtime chips.
TEST(FleetScreenView, StripTextsReadWholeInANarrowWindow) {
  ScreenFixture f;
  auto m = std::make_shared<MissionControlMetrics>();
  m->throughput.uniqueAgents = 1;
  m->throughput.uniqueTools = 4;
  m->throughput.uniqueModels = 4;
  m->throughput.hasAgentTelemetry = m->throughput.hasToolTelemetry = m->throughput.hasModelTelemetry = true;
  for (TraceRuntimeFilter r : {TraceRuntimeFilter::coreML, TraceRuntimeFilter::foundationModels, TraceRuntimeFilter::mlx, TraceRuntimeFilter::ollama})
    m->runtimeBreakdown.push_back({.runtime = r, .traceCount = 1, .errorRate = r == TraceRuntimeFilter::ollama ? 1.0 : 0.0});
  Harness h(f.wrap(ObservatoryFleetMissionControlView::make(m, false)), {848, 760});
  const auto texts = ui::visibleTexts(h.host());
  for (const char* text : {"4 tools \u00B7 4 models", "Timeout 0", "Load fail 0", "OOM 0", "Tool fail 0", "Safety 0"}) {
    const auto shown = std::ranges::find(texts, std::string(text), &ui::VisibleText::text);
    ASSERT_NE(shown, texts.end()) << text;
    EXPECT_EQ(shown->drawnCut, std::nullopt) << text;
    EXPECT_FALSE(shown->clipped) << text;
  }
}

// At the page's width in the default windows (1440 and 1552 points) the register's device, runtime
// and model texts read whole or, where their columns give way, show whole on hover.
TEST(FleetScreenView, RegisterTextsCutShowWholeOnHover) {
  ScreenFixture f;
  auto mac = session("a", "MacBook Pro M3 Max", TraceRuntimeFilter::mlx, 5, 0, 10);
  mac.modelName = "qwen2.5-coder-7b-mlx";
  auto pad = session("b", "iPad Pro M4", TraceRuntimeFilter::foundationModels, 5, 0, 20);
  pad.modelName = "apple-foundation-language";
  const std::set<std::string> texts{"MacBook Pro M3 Max", "qwen2.5-coder-7b-mlx \u00B7 MLX", "iPad Pro M4", "Foundation Models",
                                    "apple-foundation-language \u00B7 Foundation Models"};
  for (const ui::Size size : {ui::Size{1208, 860}, ui::Size{1320, 912}}) {
    SCOPED_TRACE(size.width);
    Harness h(f.wrap(ObservatoryFleetMissionControlView::make(metricsWith({mac, pad}), false)), size);
    std::set<std::string> seen;
    for (const auto& text : texts)
      for (const auto& found : h.findAllText(text)) {
        if (found.element()->node->drawnCutText(*found.element()) == std::nullopt) continue;
        seen.insert(text);
        EXPECT_EQ(found.help(), text);
      }
    EXPECT_FALSE(seen.empty());  // the fixture is wider than the columns
  }
}

// In the page a 1280-point window leaves (1028 points), the room DEVICE does not need goes to the
// model labels and the figure columns lend what is still missing, so that device names and model
// labels read whole beside a label too long for any register.
TEST(FleetScreenView, ModelLabelsTakeTheRoomDeviceNamesLeave) {
  ScreenFixture f;
  auto phone = session("a", "iPhone 16 Pro", TraceRuntimeFilter::coreML, 5, 0, 10);
  phone.modelName = "llama-3.2-3b-coreml";
  auto mac = session("b", "MacBook Pro M3 Max", TraceRuntimeFilter::mlx, 5, 0, 20);
  mac.modelName = "qwen2.5-coder-7b-mlx";
  auto pad = session("c", "iPad Pro M4", TraceRuntimeFilter::foundationModels, 5, 0, 30);
  pad.modelName = "apple-foundation-language";
  Harness h(f.wrap(ObservatoryFleetMissionControlView::make(metricsWith({phone, mac, pad}), false)), {1028, 1000});
  for (const char* text : {"iPhone 16 Pro", "llama-3.2-3b-coreml \u00B7 CoreML", "MacBook Pro M3 Max", "qwen2.5-coder-7b-mlx \u00B7 MLX", "iPad Pro M4"}) {
    const auto shown = h.findText(text);
    ASSERT_TRUE(shown.exists()) << text;
    EXPECT_EQ(shown.element()->node->drawnCutText(*shown.element()), std::nullopt) << text;
  }
}

TEST(FleetScreenView, KeyboardNavigationAndSearchFocus) {
  ScreenFixture f;
  auto h = f.harness(metricsWith(threeSessions()));
  h.click({700, 250});  // the canvas takes the focus
  h.key(ui::KeyEquivalent::upArrow);  // from nothing, Up goes to the last row
  EXPECT_EQ(focusedRows(h), (std::vector<std::string>{"Loose Box"}));
  for (int i = 0; i < 4; ++i) h.key(ui::KeyEquivalent::downArrow);  // wraps past the last row
  EXPECT_EQ(focusedRows(h), (std::vector<std::string>{"Lab Mac"}));

  // Hover another row: both show; leaving it keeps the focus.
  EXPECT_TRUE(h.hover("Loose Box"));
  h.unhover();
  EXPECT_EQ(focusedRows(h), (std::vector<std::string>{"Lab Mac"}));

  // The focused session filtered out: Return still opens it (looked up among all sessions), and
  // Down starts again at the first visible row.
  h.press("Runtime CoreML");
  h.click({700, 250});
  EXPECT_TRUE(h.key(ui::KeyEquivalent::returnKey));
  ASSERT_TRUE(f.app.inspectedSession().has_value());
  EXPECT_EQ(f.app.inspectedSession()->deviceName, "Lab Mac");
  f.app.setInspectedSession(std::nullopt);
  h.key(ui::KeyEquivalent::downArrow);
  EXPECT_EQ(focusedRows(h), (std::vector<std::string>{"Bench Phone"}));

  // Ctrl+F focuses the search field; arrows and Return then stay in it.
  h.key('f', ui::EventModifiers::command);
  EXPECT_TRUE(h.find(role::textField).isFocused());
  h.key(ui::KeyEquivalent::downArrow);
  h.key(ui::KeyEquivalent::returnKey);
  EXPECT_EQ(focusedRows(h), (std::vector<std::string>{"Bench Phone"}));
  EXPECT_FALSE(f.app.inspectedSession().has_value());

  // Nothing visible: arrows and Return are ignored.
  h.type("zzz");
  h.click({700, 250});
  EXPECT_FALSE(h.find(role::textField).isFocused());
  EXPECT_FALSE(h.key(ui::KeyEquivalent::downArrow));
}

// The arrows scroll the focused row of a register longer than its view into view, the wrap from
// the last row to the first included.
TEST(FleetScreenView, TheArrowsKeepTheFocusedRowInView) {
  ScreenFixture f;
  std::vector<SessionSummary> many;
  for (int i = 0; i < 40; ++i) many.push_back(session("s" + std::to_string(i), "Device " + std::to_string(i), TraceRuntimeFilter::mlx, 5, 0, 10 + i));
  Harness h(f.wrap(ObservatoryFleetMissionControlView::make(metricsWith(many), false)), {1208, 860});
  h.click({700, 250});
  // The focused row lies whole inside the register's scroll view (to rounding).
  auto focusedShows = [&] {
    for (auto& row : rows(h)) {
      if (!hasTrait(row, "selected")) continue;
      ui::Element* scroll = row.element();
      while (scroll && !scroll->node->scrollsContent()) scroll = scroll->parent;
      return scroll && row.frame().y >= scroll->frame.y - 1e-6 && row.frame().maxY() <= scroll->frame.maxY() + 1e-6;
    }
    return false;
  };
  h.key(ui::KeyEquivalent::upArrow);  // from nothing, Up goes to the last row
  EXPECT_TRUE(focusedShows());
  for (int i = 0; i < 30; ++i) {
    h.key(ui::KeyEquivalent::downArrow);  // the first wraps to the first row
    EXPECT_TRUE(focusedShows()) << i;
  }
}

TEST(FleetScreenView, ClickingARowOpensItsSession) {
  ScreenFixture f;
  auto h = f.harness(metricsWith(threeSessions()), true);
  EXPECT_TRUE(h.findText("LIVE").exists());
  auto all = rows(h);
  ASSERT_EQ(all.size(), 3u);
  h.click(all[2].frame().center());
  ASSERT_TRUE(f.app.inspectedSession().has_value());
  EXPECT_EQ(f.app.inspectedSession()->deviceName, "Loose Box");
  EXPECT_EQ(focusedRows(h), (std::vector<std::string>{"Loose Box"}));
}

TEST(FleetScreenView, ThousandSessionsBuildOnlyTheRowsOnShow) {
  ScreenFixture f;
  std::vector<SessionSummary> many;
  for (int i = 0; i < 1000; ++i) many.push_back(session("s" + std::to_string(i), "Device " + std::to_string(i), TraceRuntimeFilter::mlx, i, 0, i));
  auto h = f.harness(metricsWith(std::move(many)));
  const auto rows = rowDevices(h).size();
  EXPECT_GT(rows, 0u);
  EXPECT_LT(rows, 40u);
  EXPECT_TRUE(h.findText(" \u00B7 1000 active \u00B7 click to inspect").exists());
}

}  // namespace
