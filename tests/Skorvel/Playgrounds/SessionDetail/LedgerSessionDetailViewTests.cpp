// The ledger design: rows and their severities, the stable sort with its tie-breaks, the worst
// row, header clicks, and the screen's stripes, glyphs and related-row clicks.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/LedgerSessionDetailView.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace skorvel::testing;
using Ledger = LedgerSessionDetailView;
using Severity = Ledger::Severity;
using Kind = Ledger::RowKind;
using Column = Ledger::SortColumn;

// The time, in seconds, from which the sessions and spans below are placed. allRows takes the
// current time in the same unit, so ages come out as plain differences such as T0 + 30 less T0.
constexpr double T0 = 1'700'000'000;

// The span count is read back from the finished trace, so the two agree. Error count and latencies
// are not derived from the spans: a test that needs them sets them on the result.
SessionSummary sessionOf(const std::string& label, std::vector<zolva::tracekit::TelemetrySpan> spans, std::string device = "iPhone 13",
                         TraceRuntimeFilter runtime = TraceRuntimeFilter::ollama, double timestamp = T0) {
  SessionSummary s{makeTrace(label, std::move(spans))};
  s.deviceName = std::move(device);
  s.runtime = runtime;
  s.spanCount = std::int64_t(s.trace.orderedSpans().size());
  s.timestamp = timestamp;
  return s;
}

// A session with one root span of half a second. Tests that use several sessions give each its own
// traceLo, so that their traces differ.
SessionSummary simple(const std::string& label, std::uint64_t traceLo, std::string device = "iPhone 13",
                      TraceRuntimeFilter runtime = TraceRuntimeFilter::ollama, double timestamp = T0) {
  return sessionOf(label, {SpanBuilder(traceLo, 1).name("root").time(T0, T0 + 0.5)}, std::move(device), runtime, timestamp);
}

// Lists left out become empty lists behind valid pointers, never null ones. A test can then give
// only the part it is about.
Ledger ledgerOf(SessionSummary session, std::vector<SessionSummary> all = {}, std::vector<NotableSession> notable = {},
                MissionControlMetrics metrics = {}) {
  Ledger view{.session = std::move(session)};
  view.metrics = std::make_shared<const MissionControlMetrics>(std::move(metrics));
  view.notable = std::make_shared<const std::vector<NotableSession>>(std::move(notable));
  view.allSessions = std::make_shared<const std::vector<SessionSummary>>(std::move(all));
  return view;
}

// The reference points into the caller's vector, so the rows must be held in a variable and not
// passed as a temporary. With equal keys the first row wins.
const Ledger::LedgerRow& rowWithKey(const std::vector<Ledger::LedgerRow>& rows, std::string_view key) {
  auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.key == key; });
  EXPECT_NE(it, rows.end()) << key;
  return *it;
}

TEST(LedgerRows, MeasureThresholdsIncludeTheirBounds) {
  struct Case {
    std::optional<double> ttft, e2e;
    std::int64_t errors;
    Severity ttftSeverity, e2eSeverity, errorSeverity;
    std::string ttftText;
  };
  // The values sit on the bounds or just below them: 0.2 and 0.35 s for the first token, 0.6 and
  // 1.2 s end to end, 1 and 3 errors. The first case reads 200 ms but is still nominal, since
  // severity uses the unrounded 0.1999. Missing times show a dash and are nominal.
  const Case cases[] = {
      {0.1999, 0.5999, 0, Severity::nominal, Severity::nominal, Severity::nominal, "200 ms"},
      {0.2, 0.6, 1, Severity::warning, Severity::warning, Severity::warning, "200 ms"},
      {0.35, 1.2, 2, Severity::critical, Severity::critical, Severity::warning, "350 ms"},
      {std::nullopt, std::nullopt, 3, Severity::nominal, Severity::nominal, Severity::critical, "\u2014"},
  };
  for (const Case& c : cases) {
    auto session = simple("m", 1);
    session.ttft = c.ttft;
    session.e2e = c.e2e;
    session.errorCount = c.errors;
    const auto rows = ledgerOf(session).allRows(T0);
    // Stops a short list before the indexes up to 3 below are read.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, "KPI-1-TTFT");
    EXPECT_EQ(rows[0].value, c.ttftText);
    EXPECT_EQ(rows[0].severity, c.ttftSeverity) << c.ttft.value_or(-1);
    EXPECT_EQ(rows[1].severity, c.e2eSeverity) << c.e2e.value_or(-1);
    EXPECT_EQ(rows[3].key, "ERROR_COUNT");
    EXPECT_EQ(rows[3].severity, c.errorSeverity) << c.errors;
  }
}

TEST(LedgerRows, SpansAttributesOfTheRootAndRelatedSessions) {
  // Only agent.run has attributes, and they are given in the opposite of the expected order, so
  // the check below tests the sort.
  auto session = sessionOf("s", {SpanBuilder(1, 1).name("agent.run").time(T0, T0 + 1.2346).attr("zeta", str("z")).attr("Alpha", integer(3)),
                                 SpanBuilder(1, 2).name("tool.call").parent(1).time(T0 + 0.1, T0 + 0.3).error()});
  // The list of all sessions includes the one on display, as the ledger must leave it out by
  // itself.
  std::vector<SessionSummary> all{session};
  for (int i = 0; i < 6; ++i)
    all.push_back(simple("r" + std::to_string(i), 10 + i, "iPad", TraceRuntimeFilter::ollama, T0 - 60.0 * i));
  all.push_back(simple("x", 30, "Mac", TraceRuntimeFilter::mlx, T0));  // neither runtime nor device
  int selected = 0;
  std::string selectedID;
  auto view = ledgerOf(session, all);
  view.onSelectSession = [&](const SessionSummary& s) {
    ++selected;
    selectedID = s.id();
  };
  // Seen 30 s after T0, the others are 30, 90, 150, 210, 270 and 330 s old. The four newest stay,
  // and the last of them, at 210 s, reads 3m because minutes are cut, not rounded.
  const auto rows = view.allRows(T0 + 30);
  // 1.2346 s is 1234.6 ms and rounds to 1235.
  EXPECT_EQ(rowWithKey(rows, "agent.run").value, "1235 ms \u00B7 INTERNAL");
  EXPECT_EQ(rowWithKey(rows, "tool.call").severity, Severity::critical);
  // Root attributes in code-point order: capitals first.
  auto alpha = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.key == "Alpha"; });
  auto zeta = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.key == "zeta"; });
  ASSERT_NE(alpha, rows.end());
  EXPECT_LT(alpha - rows.begin(), zeta - rows.begin());
  EXPECT_EQ(alpha->value, "3");

  std::vector<Ledger::LedgerRow> related;
  for (const auto& row : rows)
    if (row.kind == Kind::related) related.push_back(row);
  ASSERT_EQ(related.size(), 4u);  // the four newest others, never the session itself
  EXPECT_EQ(related[0].value, "Ollama \u00B7 30s ago");
  EXPECT_EQ(related[3].value, "Ollama \u00B7 3m ago");
  related[1].tapAction();
  EXPECT_EQ(selected, 1);
  // Index 2, not 1: the session itself is first in the list, so the second related row is r1.
  EXPECT_EQ(selectedID, all[2].id());
  // The order counts from 1 across all kinds of rows without a gap. The sort uses it to settle
  // ties.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].order, std::int64_t(i + 1));
}

TEST(LedgerRows, WithoutRootSpansTheFirstSpanGivesTheAttributes) {
  // The only span names parent 99, which is not in the trace, so the trace has no root. Its
  // attributes must still reach the ledger.
  auto session = sessionOf("o", {SpanBuilder(1, 2).name("orphan").parent(99).time(T0, T0 + 0.1).attr("k", str("v"))});
  const auto rows = ledgerOf(session).allRows(T0);
  EXPECT_EQ(rowWithKey(rows, "k").value, "v");
}

TEST(LedgerRows, NotableAndIncidentsOfThisSessionOnly) {
  auto session = simple("n", 1);
  auto other = simple("o", 2);
  // One mark belongs to this session's trace and one to another's. Only the first may become a
  // row, with the reason's kind as its key and the reason's text as its value.
  std::vector<NotableSession> notable{NotableSession{.trace = session.trace, .reason = NotableReason::highLatency("slow")}};
  notable.push_back(NotableSession{.trace = other.trace, .reason = NotableReason::error("boom")});
  const auto rows = ledgerOf(session, {}, notable).allRows(T0);
  const auto& mark = rowWithKey(rows, "HIGH_LATENCY");
  EXPECT_EQ(mark.value, "slow");
  EXPECT_EQ(mark.severity, Severity::warning);
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.kind == Kind::notable; }), 1);
}

// Builds rows by hand with the same id form as the ledger, kind, order and key, so SPAN-2-b is the
// second row. The tap action stays empty, as sorting does not need one.
std::vector<Ledger::LedgerRow> rowsOf(std::vector<std::tuple<Kind, std::string, std::string, Severity>> specs) {
  std::vector<Ledger::LedgerRow> rows;
  std::int64_t order = 0;
  for (auto& [kind, key, value, severity] : specs)
    rows.push_back({std::string(Ledger::rawValue(kind)) + "-" + std::to_string(++order) + "-" + key, order, kind, key, value, severity, {}});
  return rows;
}

// Reduces rows to their build numbers, so that an expected sort can be written as a short list.
std::vector<std::int64_t> orders(const std::vector<Ledger::LedgerRow>& rows) {
  std::vector<std::int64_t> out;
  for (const auto& row : rows) out.push_back(row.order);
  return out;
}

TEST(LedgerSort, TiesKeepBuildOrderBothWays) {
  const auto rows = rowsOf({{Kind::span, "Beta", "b", Severity::nominal},
                            {Kind::kpi, "alpha", "B", Severity::warning},
                            {Kind::span, "beta", "a", Severity::critical},
                            {Kind::attr, "Alpha", "c", Severity::warning}});
  struct Case {
    Column column;
    bool ascending;
    std::vector<std::int64_t> expected;
  };
  // Descending is not the ascending list reversed. Keys ignore case, so Beta and beta tie:
  // ascending gives 2, 4, 1, 3 and descending 1, 3, 2, 4, with each pair still in build order.
  // Kinds go by rank, not by name: measure, span, attribute. Severity runs from nominal up to
  // critical.
  for (const Case& c : {Case{Column::key, true, {2, 4, 1, 3}}, Case{Column::key, false, {1, 3, 2, 4}},
                        Case{Column::value, true, {3, 1, 2, 4}}, Case{Column::kind, true, {2, 1, 3, 4}},
                        Case{Column::kind, false, {4, 1, 3, 2}}, Case{Column::severity, false, {3, 2, 4, 1}},
                        Case{Column::severity, true, {1, 2, 4, 3}}})
    EXPECT_EQ(orders(Ledger::sortedRows(rows, c.column, c.ascending)), c.expected) << int(c.column) << " " << c.ascending;
}

TEST(LedgerSort, WorstRowAndHeaderClicks) {
  // Nominal rows are never the worst, so a session without trouble has no row to mark.
  EXPECT_EQ(Ledger::worstRowID(rowsOf({{Kind::kpi, "a", "", Severity::nominal}})), std::nullopt);
  const auto warnings = rowsOf({{Kind::kpi, "a", "", Severity::nominal}, {Kind::span, "b", "", Severity::warning},
                                {Kind::span, "c", "", Severity::warning}});
  // Two warnings tie, and the first in build order is taken.
  EXPECT_EQ(Ledger::worstRowID(warnings), "SPAN-2-b");
  auto withCritical = warnings;
  withCritical.push_back({"INCIDENT-4-x", 4, Kind::incident, "x", "", Severity::critical, {}});
  // A critical row beats the warnings although it comes last, so severity counts before order.
  EXPECT_EQ(Ledger::worstRowID(withCritical), "INCIDENT-4-x");

  Ledger::State state;
  Ledger::clickHeader(state, Column::severity);
  EXPECT_EQ(state.sortColumn, Column::severity);
  EXPECT_TRUE(state.sortAscending);
  // Moving to another column keeps the direction in force. Only a second click on the same column
  // turns it round, so the last click below still finds it descending.
  Ledger::clickHeader(state, Column::key);
  EXPECT_EQ(state.sortColumn, Column::key);
  EXPECT_TRUE(state.sortAscending);
  Ledger::clickHeader(state, Column::key);
  EXPECT_FALSE(state.sortAscending);
  Ledger::clickHeader(state, Column::severity);
  EXPECT_FALSE(state.sortAscending);
}

class LedgerScreenTest : public ::testing::Test {
 protected:
  LedgerScreenTest() { ui::test::ensureApplication(); }
  // Fixes the screen's time at T0 + 30, which makes the age in the related row's label, 30s ago,
  // the same on every run.
  playgrounds::FixedPlaygroundClock clock{T0 + 30};
};

TEST_F(LedgerScreenTest, HeaderColumnsAndClicks) {
  auto session = sessionOf("a-b", {SpanBuilder(0xabcdef, 1).name("root").time(T0, T0 + 0.5),
                                   SpanBuilder(0xabcdef, 2).name("bad").parent(1).time(T0, T0 + 0.1).error()});
  // Set by hand to 4 although the trace has one failed span. The header text 4 ERRORS therefore
  // shows that it comes from the session's count and not from the spans.
  session.errorCount = 4;
  auto related = simple("r", 5, "iPad", TraceRuntimeFilter::ollama, T0);
  int selected = 0;
  int closed = 0;
  // The session is in its own list of all sessions but adds no related row, which is why the total
  // below is 7 and not 8.
  auto view = ledgerOf(session, {session, related});
  view.onSelectSession = [&](const SessionSummary&) { ++selected; };
  view.onClose = [&] { ++closed; };
  ui::test::Harness h{ui::View(view), {1600, 1000}};
  for (std::string_view text : {"LEDGER", "OLLAMA", "4 ERRORS", "ROWS", "SEV", "ERROR_COUNT", "iPhone 13"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findText("7").exists());  // 4 measures, 2 spans, 1 related session
  // Sorted by key descending, the worst row (the failed span, first critical in build order)
  // still glows and rings.
  ASSERT_TRUE(h.press("Sort by key"));
  ASSERT_TRUE(h.press("Sort by key"));
  // The label joins kind, key, value and severity, so finding it checks all four for the failed
  // span after the sort.
  EXPECT_TRUE(h.findLabel("SPAN bad 100 ms \u00B7 INTERNAL, severity critical").exists());
  auto sev = h.findLabel("Sort by sev");
  ASSERT_TRUE(sev.exists());
  ASSERT_TRUE(h.press("Sort by key"));
  // The related row is pressed through its full label, and the count of 1 shows that one press
  // fires the callback once.
  ASSERT_TRUE(h.press("RELATED iPad Ollama \u00B7 30s ago, severity nominal"));
  EXPECT_EQ(selected, 1);
  ASSERT_TRUE(h.press("Close session detail"));
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace skorvel
