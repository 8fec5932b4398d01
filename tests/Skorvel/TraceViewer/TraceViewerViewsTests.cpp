// The panels in the test harness: guides, rows, chips, tabs, the empty states, copying, the
// fixed columns and what a selection change lays out and paints again.
#include <QImage>
#include <algorithm>
#include <QPainter>

#include "Platform/UI/KeptPlacement.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerFlowLayout.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"
#include "tests/Skorvel/TraceViewer/TraceViewerTestSupport.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using ui::test::Harness;
using G = TraceViewerSample::TreeGuide;
using Tab = TraceViewerPlaygroundState::DetailTab;

TEST(SpanRowGuides, StrokesOfALineAndACorner) {
  const G guides[] = {G::line, G::corner};
  auto strokes = guideStrokes(guides, 52);
  ASSERT_EQ(strokes.size(), 3u);
  EXPECT_EQ(strokes[0], (GuideStroke{61, 0, 61, 52}));
  EXPECT_EQ(strokes[1], (GuideStroke{79, 0, 79, 26}));
  EXPECT_EQ(strokes[2], (GuideStroke{79, 26, 88, 26}));
  const G t[] = {G::empty, G::tJunction};
  auto junction = guideStrokes(t, 52);
  ASSERT_EQ(junction.size(), 2u);
  EXPECT_EQ(junction[0], (GuideStroke{79, 0, 79, 52}));
  EXPECT_TRUE(guideStrokes({}, 52).empty());
}

TEST(SpanRowView, NodeStartsWhereTheGuidesEndAndTapsAnywhere) {
  int taps = 0;
  TraceViewerSample::Span span{.id = "a", .index = 3, .depth = 2, .name = "short", .type = "tool", .duration = "1s", .tokens = "\u2014"};
  Harness h(ui::View(SpanRow{span, {G::line, G::corner}, true, [&taps] { ++taps; }}).frame(1200, 52), {1200, 52});
  EXPECT_DOUBLE_EQ(h.findText("short").frame().x, 88 + 4 + 12 + 4);
  EXPECT_TRUE(h.findText("OK").exists());
  h.click({600, 26});  // empty space right of the name
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(h.press("Select span short"));
  EXPECT_EQ(taps, 2);
}

// In the narrowest name column a nested span still shows its name, middle-truncated, in what
// its guides, node and icon leave of the 120 points.
TEST(SpanRowView, ANestedNameShowsInTheNarrowestNameColumn) {
  TraceViewerSample::Span span{.id = "a", .index = 3, .depth = 2, .name = "chat claude-sonnet-4-5-20250929", .type = "llm",
                               .duration = "1s", .tokens = "12"};
  span.icon = std::string_view("sparkles");
  SpanColumns narrow = SpanColumns::fitting(SpanColumns::allColumnsWidth);
  ASSERT_DOUBLE_EQ(narrow.nameWidth, SpanColumns::minimumName);
  Harness h(ui::View(SpanRow{span, {G::line, G::corner}, false, [] {}, narrow}).frame(SpanColumns::allColumnsWidth, 52),
            {SpanColumns::allColumnsWidth, 52});
  const auto name = h.findText("chat claude-sonnet-4-5-20250929");
  ASSERT_TRUE(name.exists());
  EXPECT_GE(name.frame().width, 30);  // room for letters either side of the ellipsis
  const double typeX = h.findText("llm").frame().x;
  EXPECT_LE(typeX, 24 + 28 + 120 + 0.5);  // the type column starts where the name column ends
}

TEST(FlowLayout, BreaksStrictlyPastTheWidth) {
  for (auto [width, secondY] : {std::pair{106.0, 0.0}, std::pair{105.9, 26.0}}) {
    Harness h(FlowLayout(6, {ui::Text("one").frame(50, 20, ui::Alignment::topLeading()), ui::Text("two").frame(50, 20, ui::Alignment::topLeading())}).frame(width, 100, ui::Alignment::topLeading()),
              {200, 100});
    EXPECT_DOUBLE_EQ(h.findText("two").frame().y, secondY) << width;
  }
  Harness tall(FlowLayout(6, {ui::Text("a").frame(20, 20, ui::Alignment::topLeading()), ui::Text("b").frame(30, 30, ui::Alignment::topLeading())}).frame(200, 100, ui::Alignment::topLeading()),
               {200, 100});
  EXPECT_DOUBLE_EQ(tall.findText("a").frame().y, tall.findText("b").frame().y);
}

class TraceViewerViewTest : public test::AppStateFixture {
 protected:
  void SetUp() override {
    AppStateFixture::SetUp();
    make();
    settle();
  }
  std::unique_ptr<TraceViewerPlaygroundState> viewer() {
    return std::make_unique<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(*state),
                                                        TraceViewerPlaygroundState::Environment{.timeZone = "UTC"});
  }
  void load() {
    state->traceSortOrder = TraceSortOrder::oldestFirst;
    state->setTraces({test::makeTrace({{.id = 0x11, .name = "Alpha", .start = 100, .end = 101},
                                       {.id = 0x12, .parent = 0x11, .name = "alpha.child", .start = 100.2, .end = 100.6,
                                        .attributes = {{"input.query", test::str("find it")}}}},
                                      "700000000001-alpha", 1),
                      test::makeTrace({{.id = 0x21, .name = "Beta", .start = 200, .end = 200.4, .error = true}}, "700000000002-beta", 2)});
  }
};

TEST_F(TraceViewerViewTest, EmptyApplication) {
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  EXPECT_TRUE(h.findText("No traces").exists());
  EXPECT_TRUE(h.findText("No spans").exists());
  EXPECT_TRUE(h.findText("Select a trace or clear the span search.").exists());
  EXPECT_TRUE(h.findText("No trace selected").exists());
  EXPECT_TRUE(h.findText("// no span selected").exists());
  // Nothing selected, so no status: the only "OK" left is the filter chip's title.
  EXPECT_EQ(h.findAllText("OK").size(), 1u);
  EXPECT_FALSE(h.findText("Error").exists());
  EXPECT_TRUE(h.findText("Trace receiver idle").exists());
}

TEST_F(TraceViewerViewTest, TraceRowsChipsAndSpans) {
  load();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  EXPECT_TRUE(h.findText("alpha.child").exists());
  ASSERT_TRUE(h.press("Select trace Beta"));
  h.settle();
  EXPECT_FALSE(h.findText("alpha.child").exists());
  EXPECT_EQ(state->selectedTrace()->id(), "700000000002-beta");
  EXPECT_TRUE(h.findText("Span ended with status .error").exists() || h.findText("failed").exists());
  // A chip says its count with its title, the way it shows them.
  std::vector<std::string> buttons;
  for (const auto& entry : ui::visibleTexts(h.host()))
    if (entry.role == "button") buttons.push_back(entry.text);
  for (const char* chip : {"All, 2", "OK, 1", "Warn, 0", "Err, 1"})
    EXPECT_NE(std::ranges::find(buttons, chip), buttons.end()) << chip;
  ASSERT_TRUE(h.press("Err, 1"));
  h.settle();
  EXPECT_TRUE(state->showOnlyErrors.get());
  EXPECT_FALSE(h.findText("Alpha").exists());
  ASSERT_TRUE(h.press("All, 2"));
  h.settle();
  EXPECT_FALSE(state->showOnlyErrors.get());
  EXPECT_TRUE(h.findText("Alpha").exists());
}

TEST_F(TraceViewerViewTest, TabsShowTheirContentAndCopy) {
  load();
  auto v = viewer();
  v->selectTrace("700000000001-alpha");
  v->selectSpan("0000000000000012");
  Harness h(ui::View(TraceViewerDetailPanel{v.get()}).frame(440, 900), {440, 900});
  EXPECT_TRUE(h.findText("find it").exists());  // the input field
  ASSERT_TRUE(h.press("Raw JSON"));
  h.settle();
  EXPECT_EQ(v->selectedTab.peek(), Tab::rawJSON);
  EXPECT_TRUE(h.findTextContaining("\"span_id\"").exists());
  ASSERT_TRUE(h.press("Copy raw payload"));
  EXPECT_NE(h.host().pasteboard().find("\"span_id\": \"0000000000000012\""), std::string::npos);
  ASSERT_TRUE(h.press("Events"));
  h.settle();
  EXPECT_TRUE(h.findText("No events emitted by this span.").exists());
  // The input attribute the Input tab shows is listed under its namespace too.
  ASSERT_TRUE(h.press("Metadata"));
  h.settle();
  EXPECT_FALSE(h.findText("No metadata recorded for this span.").exists());
  EXPECT_TRUE(h.findText("input").exists());
  EXPECT_TRUE(h.findText("input.query").exists());
}

// A long span title and model name give way (truncated) before the labels beside them: neither
// "Reveal values" nor "Inference" may wrap into a column of single letters.
TEST_F(TraceViewerViewTest, LongTitlesLeaveTheHeaderLabelsOnOneLine) {
  const std::string model = "qwen2.5-coder:14b-instruct-q4_K_M-with-a-long-quantisation-suffix";
  state->setTraces({test::makeTrace({{.id = 0x31, .name = "invoke_agent researcher", .start = 0, .end = 2},
                                     {.id = 0x32, .parent = 0x31, .name = "llm.chat " + model, .start = 0.1, .end = 0.6,
                                      .attributes = {{"gen_ai.request.model", test::str(model)},
                                                     {"gen_ai.usage.input_tokens", test::num(283)},
                                                     {"gen_ai.usage.output_tokens", test::num(91)},
                                                     {"llm.api_key", test::str("sk-test-0123456789abcdef")}}}},
                                    "700000000003-long", 3)});
  auto v = viewer();
  v->selectTrace("700000000003-long");
  v->selectSpan("0000000000000032");
  Harness h(ui::View(TraceViewerDetailPanel{v.get()}).frame(440, 900), {440, 900});
  for (const char* label : {"Reveal values", "Inference"}) {
    auto found = h.findText(label);
    ASSERT_TRUE(found.exists()) << label;
    EXPECT_LT(found.frame().height, 24) << label;
    EXPECT_GT(found.frame().width, 40) << label;
  }
}

// The side panels keep their widths while the tree between them holds every column; narrower,
// the detail panel and then the traces panel give way, down to their floors.
TEST(TraceViewerPanelWidthsFit, SidePanelsGiveWayBeforeTheTreeDropsColumns) {
  struct Case {
    double row, traces, detail;
  };
  for (const Case& c : {Case{2000, 290, 440}, Case{1440, 290, 440}, Case{1308, 290, 440}, Case{1307, 290, 439}, Case{1258, 290, 390},
                        Case{1200, 232, 390}, Case{1188, 220, 390}, Case{900, 220, 390}}) {
    SCOPED_TRACE(c.row);
    const TraceViewerPanelWidths w = TraceViewerPanelWidths::fitting(c.row);
    EXPECT_DOUBLE_EQ(w.tracesWidth, c.traces);
    EXPECT_DOUBLE_EQ(w.detailWidth, c.detail);
    if (c.row >= 1188) {
      EXPECT_GE(c.row - 2 - w.tracesWidth - w.detailWidth, SpanColumns::allColumnsWidth);
    }
  }
}

TEST_F(TraceViewerViewTest, SidePanelsOnResize) {
  load();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  struct Case {
    double width, traces, detail;
  };
  for (const Case& c : {Case{1440, 290, 440}, Case{1200, 232, 390}, Case{1100, 220, 390}, Case{1440, 290, 440}}) {
    SCOPED_TRACE(c.width);
    h.resize({c.width, 900});
    h.settle();
    EXPECT_DOUBLE_EQ(h.findText("Trace Tree").frame().x, c.traces + 1 + 24);
    EXPECT_GE(h.findText("Metadata").frame().minX(), c.width - c.detail);
    EXPECT_LT(h.findText("TRACES").frame().x, c.traces);
  }
}

// The name gives way first (240 down to 120, the waterfall keeping at least 44); then tokens,
// type, duration and status drop in that order, and the waterfall last.
TEST(SpanColumnsFit, TheNameGivesWayBeforeColumnsDropWaterfallLast) {
  struct Case {
    double width;
    SpanColumns expected;
  };
  for (const Case& c : std::vector<Case>{{900, {}},
                                         {696, {}},
                                         {680, {.nameWidth = 224}},
                                         {576, {.nameWidth = 120}},
                                         {575, {.showsTokens = false, .nameWidth = 195}},
                                         {500, {.showsTokens = false, .nameWidth = 120}},
                                         {499, {.showsType = false, .showsTokens = false, .nameWidth = 203}},
                                         {416, {.showsType = false, .showsTokens = false, .nameWidth = 120}},
                                         {415, {.showsType = false, .showsDuration = false, .showsTokens = false, .nameWidth = 211}},
                                         {324, {.showsType = false, .showsDuration = false, .showsTokens = false, .nameWidth = 120}},
                                         {323, {.showsType = false, .showsDuration = false, .showsTokens = false, .showsStatus = false, .nameWidth = 203}},
                                         {240, {.showsType = false, .showsDuration = false, .showsTokens = false, .showsStatus = false, .nameWidth = 120}},
                                         {239, {.showsType = false, .showsDuration = false, .showsTokens = false, .showsStatus = false, .waterfall = false,
                                                .nameWidth = 163}},
                                         {150, {.showsType = false, .showsDuration = false, .showsTokens = false, .showsStatus = false, .waterfall = false,
                                                .nameWidth = 120}}}) {
    EXPECT_EQ(SpanColumns::fitting(c.width), c.expected) << c.width;
  }
  EXPECT_DOUBLE_EQ(SpanColumns::allColumnsWidth, 576);
}

// Over the row widths of the tree surface (1188 is the page area of a 1440-point window), the
// table's columns stay inside the tree panel; at 1188 and wider every column shows.
TEST_F(TraceViewerViewTest, TableColumnsStayInsideTheTreePanel) {
  load();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1900, 900});
  struct Case {
    double width;
    bool tokens, type, duration;
  };
  // At 1100 the tree is 488 wide (tokens and type drop), at 1000 388 (duration too); status stays.
  for (const Case& c : {Case{1900, true, true, true}, Case{1440, true, true, true}, Case{1188, true, true, true},
                        Case{1100, false, false, true}, Case{1000, false, false, false}}) {
    SCOPED_TRACE(c.width);
    h.resize({c.width, 900});
    h.settle();
    const double treeEnd = c.width - TraceViewerPanelWidths::fitting(c.width).detailWidth - 1;
    EXPECT_EQ(h.findText("TOKENS").exists(), c.tokens);
    EXPECT_EQ(h.findText("TYPE").exists(), c.type);
    EXPECT_EQ(h.findText("DURATION").exists(), c.duration);
    ASSERT_TRUE(h.findText("STATUS").exists());
    EXPECT_LE(h.findText("STATUS").frame().maxX(), treeEnd);
    if (c.duration) {
      EXPECT_LE(h.findText("DURATION").frame().maxX(), treeEnd);
    }
  }
}

QImage paintWindow(ui::ViewHost& host) {
  QImage target(1440, 900, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter q(&target);
  host.paint(q, ui::Rect(0, 0, 1440, 900));
  return target;
}

// Selecting a span changes two rows of the list and the detail: the other rows, the panel tops and
// the traces column keep their placement and pixels, and the window shows what a window opened on
// the new selection shows.
TEST_F(TraceViewerViewTest, ASelectionChangeLaysOutOnlyTheRowsItChangesAndPaintsAsAFreshWindow) {
  auto run = test::agentRun(4, 3, "700000000100-run", 100);
  state->setTraces({run});
  auto v = viewer();
  v->selectTrace(run.id());
  const auto& spans = v->visibleSpans();
  ASSERT_GE(spans.size(), 10u);
  v->selectSpan(spans[1].id.str());
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  for (int frame = 0; frame < 3; ++frame) paintWindow(h.host());
  for (size_t next : {size_t(4), size_t(5), size_t(2)}) {
    v->selectSpan(spans[next].id.str());
    const auto placed = ui::keptPlacementsPlaced();
    h.settle();
    EXPECT_EQ(ui::keptPlacementsPlaced() - placed, 2u) << next;  // the row left and the row selected
    const QImage shown = paintWindow(h.host());
    Harness fresh(ui::View(TraceViewerView{v.get()}), {1440, 900});
    // Kept parts are copied from pictures made on the panel's colour: antialiased edges of their
    // shapes and symbols may round up to two levels apart from painting them in place.
    EXPECT_LE(ui::test::largestChannelDifference(shown, paintWindow(fresh.host())), 2) << next;
  }
}

}  // namespace
}  // namespace skorvel

namespace skorvel {
namespace {

// Pictures for people to look at (written only when SKORVEL_UI_PNG_DIR names a folder).
TEST_F(TraceViewerViewTest, ScreensForPeople) {
  if (!std::getenv("SKORVEL_UI_PNG_DIR")) GTEST_SKIP() << "SKORVEL_UI_PNG_DIR is not set";
  TraceViewerPlaygroundState sample(TraceViewerPlaygroundState::Backing::sample());
  {
    Harness h(ui::View(TraceViewerView{&sample}), {1440, 900});
    EXPECT_TRUE(h.findText("Email Agent").exists());
    h.writePng("traceviewer-sample.png", 1);
  }
  state->applyDemoData(ZolvaViewerDemoData::make(800000000));
  auto v = viewer();
  {
    Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
    h.writePng("traceviewer-demo.png", 1);
    ASSERT_TRUE(h.press("Raw JSON"));
    h.settle();
    h.writePng("traceviewer-demo-raw.png", 1);
  }
  for (int steps : {200, 2000}) {
    auto run = test::agentRun(steps, 48, "700000000100-run" + std::to_string(steps), 100 + std::uint64_t(steps));
    state->setTraces({run});
    v->selectTrace(run.id());
    v->selectSpan(run.orderedSpans()[2].spanId.text());
    Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
    EXPECT_TRUE(h.findText("agent.executor").exists());
    h.writePng("traceviewer-run" + std::to_string(steps * 50) + ".png", 1);
    h.scroll({700, 600}, 0, 56.0 * 5000);
    h.settle();
    h.writePng("traceviewer-run" + std::to_string(steps * 50) + "-scrolled.png", 1);
  }
}

}  // namespace
}  // namespace skorvel
