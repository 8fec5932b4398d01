#include <gtest/gtest.h>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Services/Inspector/SpanInspector.h"
#include "Skorvel/Services/Inspector/TraceUI.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
namespace pc = platform::concurrency;
using Table = SpanDetailViewController::Table;

class MainExecutorFixture : public ::testing::Test {
protected:
  void SetUp() override { pc::setMainExecutor(&main); }
  void TearDown() override { pc::setMainExecutor(nullptr); }
  void update(SpanDetailViewController& detail, TelemetrySpan span) {
    auto handle = pc::spawn(main, detail.updateSpan(std::move(span)));
    ASSERT_TRUE(main.runUntil([&] { return handle.isFinished(); }));
  }
  pc::ManualExecutor main;
};

TelemetrySpan spanWithEvents(int count) {
  auto span = makeSpan(1, "call", attrs({{"a", integer(1)}}), 0, 1.5);
  for (int i = 0; i < count; ++i) span = withEvent(span, "zolva.hw.sample", attrs({{"i", integer(i)}}), i);
  span.links.push_back({{{0xab, 0xcd}, {0xef}}, {}});
  return span;
}

using SpanInspectorTest = MainExecutorFixture;

TEST_F(SpanInspectorTest, RowLimitFollowsTheSetting) {
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
      {1000, 1000}, {0, 1000}, {-5, 1000}, {10, 25}, {20000, 10000}, {500, 500}};
  for (const auto& [stored, limit] : cases) {
    SpanDetailViewController detail([stored] { return stored; });
    EXPECT_EQ(detail.eventsRowLimit(), limit) << stored;
  }
  std::int64_t setting = 10;
  SpanDetailViewController detail([&setting] { return setting; });
  update(detail, spanWithEvents(30));
  EXPECT_EQ(detail.numberOfRows(Table::events), 25u);
  EXPECT_EQ(detail.numberOfRows(Table::hardware), 25u);
  EXPECT_EQ(detail.numberOfRows(Table::attributes), 1u);
  EXPECT_EQ(detail.numberOfRows(Table::links), 1u);
  EXPECT_EQ(detail.limitedEventItems(detail.viewModel().eventItems()).size(), 25u);
  setting = 500;  // read afresh at every use
  EXPECT_EQ(detail.numberOfRows(Table::events), 30u);
}

TEST_F(SpanInspectorTest, SubtitleAndCells) {
  SpanDetailViewController detail;
  update(detail, withError(spanWithEvents(2)));
  EXPECT_EQ(detail.subtitle(), "call  \u2022  2s  \u2022  ERROR");
  EXPECT_EQ(detail.cellValue(Table::attributes, 0, "Key"), "a");
  EXPECT_EQ(detail.cellValue(Table::attributes, 0, "Value"), "1");
  EXPECT_EQ(detail.cellValue(Table::attributes, 0, std::nullopt), "1");
  EXPECT_EQ(detail.cellValue(Table::events, 0, "Event"), "zolva.hw.sample");
  EXPECT_EQ(detail.cellValue(Table::events, 0, "Attributes"), "i=0");
  EXPECT_EQ(detail.cellValue(Table::events, 0, "Timestamp"), "12:00:00 AM");
  EXPECT_EQ(detail.cellValue(Table::events, 0, std::nullopt), "");
  EXPECT_EQ(detail.cellValue(Table::events, 0, "Other"), "");
  EXPECT_EQ(detail.cellValue(Table::links, 0, "Trace ID"), "00000000000000ab00000000000000cd");
  EXPECT_EQ(detail.cellValue(Table::links, 0, "Span ID"), "00000000000000ef");
  EXPECT_EQ(detail.cellValue(Table::links, 5, "Span ID"), "");
  EXPECT_EQ(detail.cellValue(Table::lifecycle, 0, "Event"), "");

  auto ok = makeSpan(2, "fine", {}, 0, 0.25);
  ok.status = zolva::tracekit::TelemetryStatus::ok();
  update(detail, ok);
  EXPECT_EQ(detail.subtitle(), "fine  \u2022  250ms  \u2022  OK");
  update(detail, makeSpan(3, "plain", {}, 0, 0.25));
  EXPECT_EQ(detail.subtitle(), "plain  \u2022  250ms  \u2022  UNSET");
}

// The list row and the detail's subtitle read a span's length in the shared duration form, as the
// span tree does: hours and minutes for a long span, never a count of minutes past the hour.
TEST_F(SpanInspectorTest, RowsAndSubtitleReadSpanLengthsAsEverySurface) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{0.328, "328ms"}, {1.08, "1s"},     {1.52, "2s"},    {59.999, "1m"},
                        {125.9, "2m 6s"}, {3725, "1h 2m"}, {22 * 3600 + 60 + 19, "22h 1m"}, {-0.002, "0ms"}};
  SpanListViewController list;
  SpanDetailViewController detail;
  for (const auto& c : cases) {
    const auto span = makeSpan(1, "step", {}, 100, 100 + c.seconds);
    list.setRows(makeTrace({span}));
    const auto runs = list.rowText(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, std::string("  ") + c.text) << c.seconds;
    update(detail, span);
    EXPECT_EQ(detail.subtitle(), std::string("step  \u2022  ") + c.text + "  \u2022  UNSET") << c.seconds;
  }
}

TEST_F(SpanInspectorTest, TabsAndColumns) {
  const auto& tabs = SpanDetailViewController::tabItems();
  ASSERT_EQ(tabs.size(), 8u);
  EXPECT_EQ(tabs[0].identifier, "attributes");
  EXPECT_EQ(tabs[4].label, "Recommendations");
  EXPECT_EQ(tabs[7].table, Table::links);
  EXPECT_EQ(SpanDetailViewController::columns(Table::events)[1].title, "Timestamp");
  EXPECT_EQ(SpanDetailViewController::columns(Table::links)[0].width, 220);
}

TEST_F(SpanInspectorTest, ListRowsSelectionAndWiring) {
  const Trace trace = makeTrace({makeSpan(1, "root", {}, 0, 3), withParent(makeSpan(2, "child", {}, 1, 2), 1),
                                 withError(withParent(makeSpan(3, "grandchild", {}, 1.5, 1.75), 2)),
                                 withParent(makeSpan(4, "orphan", {}, 2, 2.5), 99)});
  auto split = SpanInspectorSplitViewController::make();
  std::vector<std::string> heard;
  split->onSelectSpan = [&](const TelemetrySpan& span) {
    heard.push_back(span.name);
    // The host hears first: the detail has not been updated yet.
    EXPECT_TRUE(split->spanDetailViewController.subtitle().empty());
  };
  auto& list = split->spanListViewController;
  list.setRows(trace);
  ASSERT_EQ(list.numberOfRows(), 4u);
  EXPECT_EQ(list.rows[2].depth, 2);
  const auto runs = list.rowText(2);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "    grandchild");
  EXPECT_EQ(runs[0].color, TraceUI::systemRedColor);
  EXPECT_EQ(runs[1].text, "  250ms");
  EXPECT_EQ(list.rowText(0)[0].color, TraceUI::labelColor);
  EXPECT_EQ(list.rows[3].span.name, "orphan");
  EXPECT_EQ(list.rows[3].depth, 0);

  list.tableViewSelectionDidChange(std::nullopt);
  list.tableViewSelectionDidChange(7);
  list.selectRowProgrammatically(1);
  EXPECT_TRUE(heard.empty());

  list.tableViewSelectionDidChange(1);
  ASSERT_EQ(heard, std::vector<std::string>{"child"});
  main.runUntil([&] { return !split->spanDetailViewController.subtitle().empty(); });
  EXPECT_EQ(split->spanDetailViewController.subtitle(), "child  \u2022  1s  \u2022  UNSET");
}

TEST_F(SpanInspectorTest, ViewsShowTheirTexts) {
  auto split = SpanInspectorSplitViewController::make();
  split->spanListViewController.setRows(makeTrace({makeSpan(1, "root-span", {}, 0, 2)}));
  platform::ui::test::Harness h(split->view(600), {800, 600});
  EXPECT_TRUE(h.findText("Spans").exists());
  EXPECT_TRUE(h.findText("Details").exists());
  EXPECT_TRUE(h.findText("Recommendations").exists());
  EXPECT_TRUE(h.findTextContaining("root-span").exists());
}

// Drawn, the list reads each span's length and the detail's subtitle the selected one's, as the
// trace's other surfaces read them.
TEST_F(SpanInspectorTest, ViewsShowSpanLengthsAsEverySurface) {
  auto split = SpanInspectorSplitViewController::make();
  split->spanListViewController.setRows(makeTrace({makeSpan(1, "invoke_agent planner", {}, 0, 79279),
                                                   withParent(makeSpan(2, "chat llama-3.1-8b", {}, 0.02, 1.10), 1),
                                                   withParent(makeSpan(3, "execute_tool web_search", {}, 0.1, 75.6), 1)}));
  split->spanListViewController.tableViewSelectionDidChange(2);
  ASSERT_TRUE(main.runUntil([&] { return !split->spanDetailViewController.subtitle().empty(); }));
  platform::ui::test::Harness h(split->view(600), {800, 600});
  for (const char* row : {"invoke_agent planner  22h 1m", "chat llama-3.1-8b  1s", "execute_tool web_search  1m 16s"})
    EXPECT_TRUE(h.findTextContaining(row).exists()) << row;
  EXPECT_TRUE(h.findText("execute_tool web_search  \u2022  1m 16s  \u2022  UNSET").exists());
  h.writePng("span-inspector-durations.png");
}

}  // namespace
}  // namespace skorvel
