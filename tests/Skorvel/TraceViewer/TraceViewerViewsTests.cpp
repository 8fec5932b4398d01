// The panels in the test harness: guides, rows, chips, tabs, the empty states, copying, the
// fixed columns and what a selection change lays out and paints again.
#include <QImage>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <QPainter>

#include "Platform/UI/KeptPlacement.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/ViewNode.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerFlowLayout.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"
#include "tests/Skorvel/TraceViewer/TraceViewerTestSupport.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using ui::test::Harness;
using G = TraceViewerSample::TreeGuide;
using Tab = TraceViewerPlaygroundState::DetailTab;
using Choice = TraceViewerPlaygroundState::TraceListChoice;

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

// The selected row's chevron keeps clear of the status pill, whatever the columns: a running
// span's "Running" pill (with its dot) in the narrow status column, by a waterfall, and compact.
TEST(SpanRowView, TheSelectedRowsChevronKeepsClearOfTheStatusPill) {
  FixedSpanRunClock clock(5000);
  TraceViewerSample::Span span{.id = "a", .index = 1, .depth = 0, .name = "invoke_agent", .type = "agent", .duration = "",
                               .tokens = "\u2014", .status = TraceViewerSample::SpanStatus::running};
  span.run = SpanRun{4990, 4995};
  for (const double width : {1200.0, 491.0, 362.0, 331.0, 222.0}) {
    const SpanColumns columns = SpanColumns::fitting(width);
    Harness h(ui::View(SpanRow{span, {}, true, [] {}, columns}).frame(width, 52), {width, 52});
    const auto pill = h.findText("Running");
    ASSERT_TRUE(pill.exists()) << width;
    const ui::Rect p = pill.frame();
    h.host().rootElement()->visit([&](ui::Element& e) {
      if (!e.node || std::string_view(e.node->debugName()) != "Image") return;
      const ui::Rect c = e.frame;
      EXPECT_TRUE(c.maxX() <= p.x || c.x >= p.maxX() + 2 || c.maxY() <= p.y || c.y >= p.maxY()) << width << " " << h.dump();
    });
  }
}

// The shortest spans get the waterfall's minimum mark inside the plot, at the trace's end (the
// last rows of a long trace) as at its start.
TEST(SpanRowView, TheMinimumWaterfallMarkLiesInsideThePlotAtEitherEnd) {
  // An 800-point row: the waterfall cell runs from 628 (after the fixed columns) to 768.
  constexpr int plotStart = 628, plotEnd = 768, mid = 26;
  auto markPixels = [&](double start) {
    TraceViewerSample::Span span{.id = "a", .index = 1, .depth = 0, .name = "tick", .type = "tool", .duration = "1ms", .tokens = "1",
                                 .startFraction = start, .widthFraction = 0.00001};
    Harness h(ui::View(SpanRow{span, {}, false, [] {}}).frame(800, 52), {800, 52});
    const QImage image = h.render(1);
    const QRgb background = image.pixel((plotStart + plotEnd) / 2, mid);
    int count = 0;
    for (int x = plotStart; x < plotEnd; ++x)
      if (image.pixel(x, mid) != background) ++count;
    return count;
  };
  const int atStart = markPixels(0);
  EXPECT_GE(atStart, 5);
  EXPECT_EQ(markPixels(1), atStart);
  EXPECT_EQ(markPixels(0.99999), atStart);
}

// In the narrowest name column a nested span still shows its name, middle-truncated, in what
// its guides, node and icon leave of the 120 points.
TEST(SpanRowView, ANestedNameShowsInTheNarrowestNameColumn) {
  TraceViewerSample::Span span{.id = "a", .index = 3, .depth = 2, .name = "chat claude-sonnet-4-5-20250929", .type = "llm",
                               .duration = "1s", .tokens = "12"};
  span.icon = std::string_view("sparkles");
  const SpanColumns narrow = SpanColumns::fitting(332);
  ASSERT_DOUBLE_EQ(narrow.nameWidth, SpanColumns::minimumName);
  Harness h(ui::View(SpanRow{span, {G::line, G::corner}, false, [] {}, narrow}).frame(332, 52), {332, 52});
  const auto name = h.findText("chat claude-sonnet-4-5-20250929");
  ASSERT_TRUE(name.exists());
  EXPECT_GE(name.frame().width, 30);  // room for letters either side of the ellipsis
  EXPECT_LE(h.findText("1s").frame().x, 24 + 28 + 120 + 0.5);  // the duration column starts where the name column ends
}

// A name as wide as the cell wants reads whole in a cell of that width; the estimate picks the
// widest name of a long list.
TEST(SpanRowView, TheWantedNameWidthShowsTheNameWhole) {
  for (const char* text : {"chat claude-3-5-sonnet-20241022", "execute_tool get_weather", "invoke_agent travel-planner",
                           "a name of exactly thirty-nine characters"}) {
    TraceViewerSample::Span span{.id = "a", .index = 1, .depth = 3, .name = text, .type = "llm", .duration = "1s", .tokens = "1"};
    span.icon = std::string_view("sparkles");
    const double wanted = spanNameCellWidth(span);
    const SpanColumns columns{.showsType = false, .showsTokens = false, .nameWidth = wanted, .waterfallWidth = 120};
    Harness h(ui::View(SpanRow{span, {G::line, G::line, G::corner}, false, [] {}, columns}).frame(800, 52), {800, 52});
    bool cut = false;
    for (const auto& entry : ui::visibleTexts(h.host()))
      if (entry.text == text) cut = entry.drawnCut.has_value();
    EXPECT_FALSE(cut) << text;
  }
  std::vector<TraceViewerSample::Span> rows(2000, TraceViewerSample::Span{.id = "x", .depth = 1, .name = "execute_tool get_weather"});
  rows[1234] = TraceViewerSample::Span{.id = "y", .depth = 4, .name = "chat claude-3-5-sonnet-20241022"};
  EXPECT_DOUBLE_EQ(wantedSpanNameWidth(rows), spanNameCellWidth(rows[1234]));
  rows[7] = TraceViewerSample::Span{.id = "z", .depth = 1, .name = std::string(300, 'w')};
  EXPECT_DOUBLE_EQ(wantedSpanNameWidth(rows), SpanColumns::maximumWantedName);
  EXPECT_DOUBLE_EQ(wantedSpanNameWidth(std::span<const TraceViewerSample::Span>()), 0);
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

// Agent runs differ only after their shared operation word: at the trace page's size in the
// default window on a 1440 x 900 screen, each row still names its agent whole, the operation
// word giving way first.
TEST_F(TraceViewerViewTest, TraceRowsNameTheirAgentsWhole) {
  constexpr double start = 777682688;  // 10:58:08 PM UTC, as wide as a time of day gets
  const std::pair<const char*, const char*> runs[] = {{"invoke_agent TravelAgent-proto", "TravelAgent-proto"},
                                                      {"invoke_agent OpenAIWeather", "OpenAIWeather"},
                                                      {"invoke_agent long-runner", "long-runner"}};
  std::vector<zolva::tracekit::Trace> traces;
  std::uint64_t n = 0;
  for (const auto& [title, agent] : runs) {
    ++n;
    traces.push_back(test::makeTrace({{.id = 0x10 * n, .name = title, .start = start + double(n), .end = start + double(n) + 2}},
                                     "70000000000" + std::to_string(n) + "-run", n));
  }
  state->setTraces(std::move(traces));
  auto v = std::make_unique<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(*state),
                                                        TraceViewerPlaygroundState::Environment{.now = [] { return start + 60; }, .timeZone = "UTC"});
  // The default window's content on that screen, less the shell's sidebar, tab row and dock.
  Harness h(ui::View(TraceViewerView{v.get()}), {1392 - 240 - 12, 852 - 44 - 30});
  for (const auto& [title, agent] : runs) {
    SCOPED_TRACE(title);
    const auto shown = h.findText(title);
    ASSERT_TRUE(shown.exists());
    const std::optional<std::string> cut = shown.element()->node->drawnCutText(*shown.element());
    if (cut) {
      EXPECT_TRUE(cut->ends_with(std::string(" ") + agent)) << *cut;
    }
  }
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

// The rows of the tree surface at the page widths of a 1920, 1552 (a 1600-point screen), 1440,
// 1280, 1100 and 960-point window: the trace list turns into the rail only where the tree would
// cut names below 240 or drop its waterfall (or by the user's choice), with the detail beside the
// tree or without it;
// the detail shows unasked only where beside it the names could read whole with a 120-point
// waterfall. The tree takes what the list and the detail leave.
TEST(TraceViewerPanelWidthsFit, TheListCollapsesForTheNamesAndTheDetailLiesBesideTheTree) {
  using Columns = TraceViewerPanelWidths::Columns;
  constexpr double rail = TraceViewerTracesRail::width;
  struct Case {
    double row, wanted;
    Choice choice;
    bool crowded;
    Columns without, with;
  };
  constexpr Choice none = Choice::automatic, collapsed = Choice::collapsed;
  for (const Case& c : {Case{1668, 240, none, false, {false, 290, 1377}, {false, 290, 936}},
                        Case{1668, 440, none, false, {false, 290, 1377}, {false, 290, 936}},
                        Case{1500, 440, none, true, {false, 290, 1209}, {false, 290, 768}},
                        Case{1300, 240, none, true, {false, 290, 1009}, {true, rail, 814}},
                        Case{1300, 240, collapsed, false, {true, rail, 1255}, {true, rail, 814}},
                        Case{1188, 350, none, true, {false, 290, 897}, {true, rail, 702}},
                        Case{1028, 240, none, true, {false, 290, 737}, {true, rail, 542}},
                        // Beside the detail the whole list would leave the tree under 222 points.
                        Case{848, 240, none, true, {true, rail, 803}, {true, rail, 362, true}},
                        Case{708, 350, none, true, {true, rail, 663}, {true, rail, 222, true}}}) {
    SCOPED_TRACE(testing::Message() << c.row << " wanting " << c.wanted);
    const TraceViewerPanelWidths w = TraceViewerPanelWidths::fitting(c.row, c.wanted, c.choice);
    EXPECT_EQ(w.detailCrowdsTree, c.crowded);
    EXPECT_EQ(w.withoutDetail, c.without);
    EXPECT_EQ(w.withDetail, c.with);
    // Where the list shows whole, the names get at least 240 in the tree.
    for (const Columns& columns : {w.withoutDetail, w.withDetail})
      if (!columns.tracesCollapsed) {
        EXPECT_GE(SpanColumns::fitting(columns.treeWidth, c.wanted).nameWidth, SpanColumns::name);
      }
  }
}

// The list the user showed again stays whole, beside the open detail too, in the rows of a 1920,
// 1440 and 1280-point window: the tree gives way further. Beside the detail of a 1100 or a
// 960-point window the tree would keep less than 222 points: the list stays the rail there, and
// showing it closes the detail. A list the user collapsed is the rail at every width.
TEST(TraceViewerPanelWidthsFit, TheListTheUserShowedStaysWholeWhereTheTreeKeepsItsNarrowestWidth) {
  using Columns = TraceViewerPanelWidths::Columns;
  constexpr double rail = TraceViewerTracesRail::width;
  struct Case {
    double row;
    Choice choice;
    Columns without, with;
  };
  for (const Case& c : {Case{1668, Choice::shown, {false, 290, 1377}, {false, 290, 936}},
                        Case{1188, Choice::shown, {false, 290, 897}, {false, 290, 456}},
                        Case{1028, Choice::shown, {false, 290, 737}, {false, 290, 296}},
                        Case{954, Choice::shown, {false, 290, 663}, {false, 290, 222}},
                        Case{953, Choice::shown, {false, 290, 662}, {true, rail, 467, true}},
                        Case{848, Choice::shown, {false, 290, 557}, {true, rail, 362, true}},
                        Case{708, Choice::shown, {false, 290, 417}, {true, rail, 222, true}},
                        Case{1668, Choice::collapsed, {true, rail, 1623}, {true, rail, 1182}},
                        Case{848, Choice::collapsed, {true, rail, 803}, {true, rail, 362, true}}}) {
    SCOPED_TRACE(testing::Message() << c.row << " choice " << int(c.choice));
    const TraceViewerPanelWidths w = TraceViewerPanelWidths::fitting(c.row, 240, c.choice);
    EXPECT_EQ(w.withoutDetail, c.without);
    EXPECT_EQ(w.withDetail, c.with);
  }
}

// The other surfaces' rows: without a choice the list collapses beside the open detail where the
// middle would get less than the surface asks (the Agent Trace's graph 432, the others 480), so at
// 1440 the Agent Trace keeps it; a list the user showed stays whole down to a 222-point middle.
// A detail that waits for a click shows only where the middle keeps its width beside it.
TEST(TraceViewerPanelWidthsFit, TheSurfacesKeepTheListWhereTheMiddleKeepsItsWidth) {
  using Row = TraceViewerPanelWidths::SurfaceRow;
  constexpr double rail = TraceViewerTracesRail::width;
  struct Case {
    double row, middleMinimum;
    Choice choice;
    bool opened;  // the user opened a span; else the detail waits where it crowds the middle
    Row expected;
  };
  for (const Case& c : {Case{1188, 432, Choice::automatic, true, {{false, 290, 456}, true}},
                        Case{1188, 480, Choice::automatic, true, {{true, rail, 702}, true}},
                        Case{1188, 480, Choice::shown, true, {{false, 290, 456}, true}},
                        Case{1188, 432, Choice::collapsed, true, {{true, rail, 702}, true}},
                        Case{1028, 432, Choice::automatic, true, {{true, rail, 542}, true}},
                        Case{1028, 432, Choice::shown, true, {{false, 290, 296}, true}},
                        Case{1028, 480, Choice::shown, true, {{false, 290, 296}, true}},
                        Case{848, 432, Choice::shown, true, {{true, rail, 362, true}, true}},
                        Case{848, 480, Choice::automatic, true, {{true, rail, 362, true}, true}},
                        Case{1188, 480, Choice::automatic, false, {{false, 290, 897}, false}},
                        Case{1188, 432, Choice::automatic, false, {{false, 290, 456}, true}},
                        Case{1028, 432, Choice::shown, false, {{false, 290, 737}, false}},
                        Case{1668, 480, Choice::automatic, false, {{false, 290, 936}, true}}}) {
    SCOPED_TRACE(testing::Message() << c.row << " for " << c.middleMinimum << " choice " << int(c.choice) << " opened " << c.opened);
    EXPECT_EQ(TraceViewerPanelWidths::surfaceRow(c.row, c.middleMinimum, c.choice, c.opened, true), c.expected);
  }
}

// The name takes all the width the other columns leave and what it wants before anything but
// the type column: TYPE drops, the waterfall narrows to 120, TOKENS drops, the waterfall narrows
// to 96, the name gives way to 240, the waterfall drops, DURATION and STATUS narrow to their texts,
// and only then is the name cut below 240, so that the duration and the status stay in the panel;
// below 120 the index column drops and the side padding halves to give the name room.
TEST(SpanColumnsFit, TheNameGetsItsWidthBeforeTokensAndTheWaterfall) {
  struct Case {
    double width, wanted;
    SpanColumns expected;
  };
  for (const Case& c : std::vector<Case>{{1000, 240, {.nameWidth = 388, .waterfallWidth = 200}},
                                         {852, 240, {.nameWidth = 240, .waterfallWidth = 200}},
                                         {851, 240, {.showsType = false, .nameWidth = 323, .waterfallWidth = 200}},
                                         {768, 240, {.showsType = false, .nameWidth = 240, .waterfallWidth = 200}},
                                         {767, 240, {.showsType = false, .nameWidth = 240, .waterfallWidth = 199}},
                                         {688, 240, {.showsType = false, .nameWidth = 240, .waterfallWidth = 120}},
                                         {687, 240, {.showsType = false, .showsTokens = false, .nameWidth = 240, .waterfallWidth = 195}},
                                         {612, 240, {.showsType = false, .showsTokens = false, .nameWidth = 240, .waterfallWidth = 120}},
                                         {611, 240, {.showsType = false, .showsTokens = false, .nameWidth = 240, .waterfallWidth = 119}},
                                         {588, 240, {.showsType = false, .showsTokens = false, .nameWidth = 240, .waterfallWidth = 96}},
                                         {587, 240, {.showsType = false, .showsTokens = false, .nameWidth = 335, .waterfallWidth = 0}},
                                         {492, 240, {.showsType = false, .showsTokens = false, .nameWidth = 240, .waterfallWidth = 0}},
                                         {491, 240, {.showsType = false, .showsTokens = false, .nameWidth = 279, .waterfallWidth = 0, .durationWidth = 72, .statusWidth = 64}},
                                         {362, 240, {.showsType = false, .showsTokens = false, .nameWidth = 150, .waterfallWidth = 0, .durationWidth = 72, .statusWidth = 64}},
                                         {332, 240, {.showsType = false, .showsTokens = false, .nameWidth = 120, .waterfallWidth = 0, .durationWidth = 72, .statusWidth = 64}},
                                         {331, 240, {.showsType = false, .showsTokens = false, .nameWidth = 171, .waterfallWidth = 0, .durationWidth = 72, .statusWidth = 64, .compact = true}},
                                         {222, 240, {.showsType = false, .showsTokens = false, .nameWidth = 62, .waterfallWidth = 0, .durationWidth = 72, .statusWidth = 64, .compact = true}},
                                         {150, 240, {.showsType = false, .showsTokens = false, .nameWidth = 0, .waterfallWidth = 0, .durationWidth = 72, .statusWidth = 64, .compact = true}},
                                         // A wider name wanted (a 1440-point window's tree without the detail).
                                         {737, 440, {.showsType = false, .showsTokens = false, .nameWidth = 389, .waterfallWidth = 96}},
                                         {897, 350, {.showsType = false, .nameWidth = 369, .waterfallWidth = 200}},
                                         {897, 100, {.nameWidth = 285, .waterfallWidth = 200}},
                                         {1200, 900, {.nameWidth = 588, .waterfallWidth = 200}}}) {
    EXPECT_EQ(SpanColumns::fitting(c.width, c.wanted), c.expected) << c.width << " wanting " << c.wanted;
  }
}

// Over the row widths of the tree surface the header columns stay inside the tree panel, which
// ends where the detail begins when the detail shows.
TEST_F(TraceViewerViewTest, TableColumnsStayInsideTheTreePanel) {
  load();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1900, 900});
  for (double width : {1900.0, 1440.0, 1188.0, 1100.0, 1000.0, 708.0}) {
    SCOPED_TRACE(width);
    h.resize({width, 900});
    h.settle();
    const auto w = TraceViewerPanelWidths::fitting(width, wantedSpanNameWidth(v->sharedVisibleSpans()), Choice::automatic);
    const auto& columns = w.columns(!w.detailCrowdsTree);
    const double treeEnd = columns.tracesWidth + 1 + columns.treeWidth;
    ASSERT_TRUE(h.findText("STATUS").exists());
    EXPECT_LE(h.findText("STATUS").frame().maxX(), treeEnd);
    EXPECT_LE(h.findText("DURATION").frame().maxX(), treeEnd);
    EXPECT_GE(h.findText("SPAN").frame().minX(), columns.tracesWidth);
  }
}

// With the detail open, at the tree widths of a 1440, 1280 and 1100-point window, the detail lies
// beside the tree, never over its rows: the DURATION and STATUS headers and the selected row with
// its duration and status pill end left of the detail, the columns giving way for them.
TEST_F(TraceViewerViewTest, TheOpenDetailLeavesTheSelectedRowsDurationAndStatusInView) {
  load();
  auto v = viewer();
  v->selectTrace("700000000001-alpha");
  v->openSpan("0000000000000012");
  Harness h(ui::View(TraceViewerView{v.get()}), {1188, 900});
  for (double width : {1188.0, 1028.0, 848.0}) {
    SCOPED_TRACE(width);
    h.resize({width, 900});
    h.settle();
    const auto runId = h.findText("Run ID");
    ASSERT_TRUE(runId.exists());
    const double detailLeft = width - TraceViewerPanelWidths::detail;
    EXPECT_GE(runId.frame().minX(), detailLeft);
    for (const char* header : {"DURATION", "STATUS"}) {
      ASSERT_TRUE(h.findText(header).exists()) << header;
      EXPECT_LE(h.findText(header).frame().maxX(), detailLeft) << header;
    }
    const auto row = h.findLabel("Select span alpha.child");
    ASSERT_TRUE(row.exists());
    EXPECT_LE(row.frame().maxX(), detailLeft);
    // The row's name, duration and status pill.
    for (const char* text : {"alpha.child", "400ms", "OK"}) {
      std::optional<ui::Rect> inRow;
      for (const auto& found : h.findAllText(text))
        if (found.frame().midY() > row.frame().minY() && found.frame().midY() < row.frame().maxY()) inRow = found.frame();
      ASSERT_TRUE(inRow.has_value()) << text;
      EXPECT_LE(inRow->maxX(), detailLeft) << text;
      EXPECT_GT(inRow->width, 0) << text;
    }
  }
}

// The close button hides the detail until a span is opened again: a click, Return or a double
// click opens it. Where the detail would crowd the tree it first shows on a click.
TEST_F(TraceViewerViewTest, TheCloseButtonHidesTheDetailUntilASpanIsOpened) {
  load();
  auto v = viewer();
  v->selectTrace("700000000001-alpha");
  Harness h(ui::View(TraceViewerView{v.get()}), {1900, 900});
  ASSERT_TRUE(h.findText("Metadata").exists());
  ASSERT_TRUE(h.press("Close span detail"));
  h.settle();
  EXPECT_FALSE(h.findText("Metadata").exists());
  const ui::Point child = h.findText("alpha.child").frame().center();
  h.click(child);
  h.settle();
  EXPECT_EQ(v->selectedSpanId.peek(), "0000000000000012");
  EXPECT_TRUE(h.findText("Metadata").exists());
  ASSERT_TRUE(h.press("Close span detail"));
  h.settle();
  h.click(child);  // the selected row again
  h.settle();
  EXPECT_TRUE(h.findText("Metadata").exists());
  ASSERT_TRUE(h.press("Close span detail"));
  h.settle();
  h.click(child, 2);
  h.settle();
  EXPECT_TRUE(h.findText("Metadata").exists());

  // A narrow row: hidden at first, shown by a click on a row.
  auto narrow = viewer();
  narrow->selectTrace("700000000001-alpha");
  Harness over(ui::View(TraceViewerView{narrow.get()}), {1000, 900});
  ASSERT_TRUE(TraceViewerPanelWidths::fitting(1000, wantedSpanNameWidth(narrow->sharedVisibleSpans()), Choice::automatic).detailCrowdsTree);
  EXPECT_FALSE(over.findText("Metadata").exists());
  over.click(over.findText("alpha.child").frame().center());
  over.settle();
  EXPECT_TRUE(over.findText("Metadata").exists());
  EXPECT_GT(over.findText("Metadata").frame().minX(), 1000 - 441);
}

// A click that opens the detail beside a narrow tree leaves the keys with the tree: Up, Down, Home and
// End move the selection through the rows and keep it in view.
TEST_F(TraceViewerViewTest, ArrowsHomeAndEndMoveTheSelectionAndKeepItInView) {
  std::vector<test::SpanSpec> specs{{.id = 1, .name = "root", .start = 0, .end = 100}};
  for (std::uint64_t i = 1; i <= 40; ++i)
    specs.push_back({.id = i + 1, .parent = 1, .name = "call " + std::to_string(i), .start = double(i), .end = double(i) + 0.5});
  state->setTraces({test::makeTrace(specs, "700000000003-long", 3)});
  auto v = viewer();
  v->selectTrace("700000000003-long");
  const ui::Size size{1000, 700};
  Harness h(ui::View(TraceViewerView{v.get()}), size);
  auto inView = [&](const std::string& name) { return h.showsWhole(h.findLabel("Select span " + name)); };
  ASSERT_TRUE(TraceViewerPanelWidths::fitting(size.width, wantedSpanNameWidth(v->sharedVisibleSpans()), Choice::automatic).detailCrowdsTree);
  h.click(h.findText("call 2").frame().center());
  h.settle();
  ASSERT_TRUE(h.findText("Metadata").exists());  // the detail opened beside the tree
  EXPECT_TRUE(h.findText("call 2").isInFocusedView());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  EXPECT_EQ(v->selectedSpanId.peek(), "0000000000000004");
  EXPECT_TRUE(h.findText("call 3").isInFocusedView());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::end));
  h.settle();
  EXPECT_EQ(v->selectedSpanId.peek(), "0000000000000029");
  EXPECT_TRUE(inView("call 40"));
  EXPECT_FALSE(inView("root"));
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));  // held at the last row
  h.settle();
  EXPECT_EQ(v->selectedSpanId.peek(), "0000000000000029");
  for (int i = 39; i >= 20; --i) {
    ASSERT_TRUE(h.key(ui::KeyEquivalent::upArrow));
    h.settle();
    EXPECT_TRUE(inView("call " + std::to_string(i))) << i;
  }
  ASSERT_TRUE(h.key(ui::KeyEquivalent::home));
  h.settle();
  EXPECT_EQ(v->selectedSpanId.peek(), "0000000000000001");
  EXPECT_TRUE(inView("root"));
  EXPECT_EQ(state->selectedSpan()->spanId.text(), "0000000000000001");
}

// A click on a trace gives the list the keys: the arrows, Home and End select the trace of the
// row they move to and keep that row in view.
TEST_F(TraceViewerViewTest, TheTraceListTakesTheArrowsOnceClicked) {
  state->traceSortOrder = TraceSortOrder::oldestFirst;
  std::vector<zolva::tracekit::Trace> traces;
  for (std::uint64_t i = 1; i <= 30; ++i)
    traces.push_back(test::makeTrace({{.id = 0x100 + i, .name = "Trace " + std::to_string(i), .start = 100.0 * double(i), .end = 100.0 * double(i) + 1}},
                                     "7000000000" + std::to_string(10 + i) + "-t", i));
  state->setTraces(traces);
  auto v = viewer();
  const ui::Size size{1440, 700};
  Harness h(ui::View(TraceViewerView{v.get()}), size);
  auto selected = [&] { return state->selectedTrace() ? state->selectedTrace()->id() : std::string(); };
  auto inView = [&](const std::string& label) { return h.showsWhole(h.findLabel(label)); };
  ASSERT_TRUE(h.press("Select trace Trace 2"));
  h.settle();
  ASSERT_EQ(selected(), traces[1].id());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  EXPECT_EQ(selected(), traces[2].id());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::end));
  h.settle();
  EXPECT_EQ(selected(), traces[29].id());
  EXPECT_TRUE(inView("Select trace Trace 30"));
  ASSERT_TRUE(h.key(ui::KeyEquivalent::upArrow));
  h.settle();
  EXPECT_EQ(selected(), traces[28].id());
  ASSERT_TRUE(h.key(ui::KeyEquivalent::home));
  h.settle();
  EXPECT_EQ(selected(), traces[0].id());
  EXPECT_TRUE(inView("Select trace Trace 1"));
}

// The rail keeps the user's choice: its button and Ctrl+Shift+L collapse and show the list, and
// the choice is remembered.
TEST_F(TraceViewerViewTest, TheTraceListCollapsesToARailAndRemembersIt) {
  load();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1900, 900});
  ASSERT_TRUE(h.findText("TRACES").exists());
  ASSERT_TRUE(h.press("Collapse trace list"));
  h.settle();
  EXPECT_FALSE(h.findText("TRACES").exists());
  EXPECT_EQ(AppSettings::traceListCollapsedChoice(), std::optional(true));
  EXPECT_EQ(viewer()->traceListChoice.peek(), Choice::collapsed);
  EXPECT_NEAR(h.findText("Trace Tree").frame().x, TraceViewerTracesRail::width + 1 + 24, 0.5);
  // The rail still says what it holds, to the eye (the list's symbol and count) and aloud.
  const std::size_t count = v->traceItems().size();
  const auto rail = h.findLabel("Trace list, " + std::to_string(count) + " traces");
  ASSERT_TRUE(rail.exists());
  EXPECT_EQ(rail.help(), "Trace list, " + std::to_string(count) + " traces");
  EXPECT_LE(rail.frame().maxX(), TraceViewerTracesRail::width);
  ASSERT_TRUE(h.key(ui::KeyEquivalent('l'), ui::EventModifiers::command | ui::EventModifiers::shift));
  h.settle();
  EXPECT_TRUE(h.findText("TRACES").exists());
  EXPECT_EQ(AppSettings::traceListCollapsedChoice(), std::optional(false));
}

// Beside an open detail, in the rows of a 1440 and a 1280-point window, the list stands as the
// rail; its button and Ctrl+Shift+L bring the whole list back beside the detail, the tree keeping
// the selected row's duration and status, and the list stays whole after a restart. Where the
// list has no room beside the detail (a 1100-point window), showing it closes the detail.
TEST_F(TraceViewerViewTest, ShowingTheListFromItsRailBringsItBackBesideTheOpenDetail) {
  load();
  for (double width : {1188.0, 1028.0}) {
    SCOPED_TRACE(width);
    AppSettings::defaults().removeObject(SettingsKey::traceListCollapsed);
    auto v = viewer();
    v->selectTrace("700000000001-alpha");
    v->openSpan("0000000000000012");
    Harness h(ui::View(TraceViewerView{v.get()}), {width, 900});
    ASSERT_FALSE(h.findText("TRACES").exists());
    const double detailLeft = width - TraceViewerPanelWidths::detail;
    auto listBesideDetail = [&] {
      const auto header = h.findText("TRACES");
      const auto row = h.findLabel("Select span alpha.child");
      if (!header.exists() || !row.exists() || !h.findText("Run ID").exists()) return false;
      std::optional<ui::Rect> status;
      for (const auto& found : h.findAllText("OK"))
        if (found.frame().midY() > row.frame().minY() && found.frame().midY() < row.frame().maxY()) status = found.frame();
      return h.findText("Run ID").frame().minX() >= detailLeft && h.findLabel("Select trace Alpha").frame().maxX() <= TraceViewerPanelWidths::traces &&
             row.frame().minX() >= TraceViewerPanelWidths::traces && status && status->maxX() <= detailLeft;
    };
    ASSERT_TRUE(h.press("Show trace list"));
    h.settle();
    EXPECT_TRUE(listBesideDetail());
    EXPECT_EQ(AppSettings::traceListCollapsedChoice(), std::optional(false));
    ASSERT_TRUE(h.key(ui::KeyEquivalent('l'), ui::EventModifiers::command | ui::EventModifiers::shift));
    h.settle();
    EXPECT_FALSE(h.findText("TRACES").exists());
    ASSERT_TRUE(h.key(ui::KeyEquivalent('l'), ui::EventModifiers::command | ui::EventModifiers::shift));
    h.settle();
    EXPECT_TRUE(listBesideDetail());
    auto restarted = viewer();
    restarted->selectTrace("700000000001-alpha");
    restarted->openSpan("0000000000000012");
    Harness again(ui::View(TraceViewerView{restarted.get()}), {width, 900});
    EXPECT_TRUE(again.findText("TRACES").exists());
    EXPECT_TRUE(again.findText("Run ID").exists());
  }
  auto narrow = viewer();
  narrow->selectTrace("700000000001-alpha");
  narrow->openSpan("0000000000000012");
  narrow->traceListChoice = Choice::automatic;
  Harness h(ui::View(TraceViewerView{narrow.get()}), {848, 900});
  ASSERT_TRUE(h.findText("Run ID").exists());
  ASSERT_TRUE(h.press("Show trace list"));
  h.settle();
  EXPECT_TRUE(h.findText("TRACES").exists());
  EXPECT_FALSE(h.findText("Run ID").exists());
  // A span opened again takes its room back from the list.
  h.click(h.findText("alpha.child").frame().center());
  h.settle();
  EXPECT_TRUE(h.findText("Run ID").exists());
  EXPECT_FALSE(h.findText("TRACES").exists());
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

// A chat span whose one payload is a 200-character prompt (no response captured): its bubble
// wraps the prompt whole, and the panel stands at its top, with nothing left over beside it.
TEST_F(TraceViewerViewTest, ALonePromptWrapsWholeInTheInferenceCard) {
  std::string prompt;
  const char* words[] = {"What", "is", "the", "weather", "in", "Paris", "today", "and", "tomorrow", "please"};
  for (int i = 0; prompt.size() < 200; ++i) prompt += std::string(words[i % 10]) + " ";
  prompt = prompt.substr(0, 199) + ".";
  auto chat = [](std::string id, std::uint64_t lo, const std::string& text) {
    return test::makeTrace({{.id = 0x10, .name = "chat gpt-4o", .start = 100, .end = 101,
                             .attributes = {{"gen_ai.operation.name", test::str("chat")},
                                            {"gen_ai.request.model", test::str("gpt-4o")},
                                            {"gen_ai.prompt.0.role", test::str("user")},
                                            {"gen_ai.prompt.0.content", test::str(text)}}}},
                           std::move(id), lo);
  };
  state->setTraces({chat("700000000009-chat", 9, prompt), chat("700000000010-short", 10, "Hi.")});
  auto v = viewer();
  for (double height : {900.0, 1000.0}) {
    SCOPED_TRACE(height);
    auto headerTop = [&](const char* trace) {
      v->selectTrace(trace);
      v->openSpan("0000000000000010");
      Harness h(ui::View(TraceViewerDetailPanel{v.get()}).frame(440, height), {440, height});
      EXPECT_TRUE(h.findText("Response payload not captured").exists());
      if (std::string(trace) == "700000000009-chat") {
        const auto bubble = h.findAllText(prompt);
        EXPECT_FALSE(bubble.empty());
        if (!bubble.empty()) {
          EXPECT_EQ(bubble.front().element()->node->drawnCutText(*bubble.front().element()), std::nullopt);
          EXPECT_GT(bubble.front().frame().height, 3 * 15);
        }
      }
      return h.findText("Run ID").frame().y;
    };
    EXPECT_DOUBLE_EQ(headerTop("700000000009-chat"), headerTop("700000000010-short"));
  }
}

}  // namespace
}  // namespace skorvel
