/*
 * Pins how a trace is chosen for diagnostics and how it is described in text. An explicit choice
 * that matches an available trace wins, then the current selection, then the first available
 * trace. The label and summary tests compare whole strings, so separators and field order count
 * too.
 */
#include <gtest/gtest.h>

#include "Skorvel/Models/TraceWorkspace/TraceDiagnosticsChoice.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace {

using namespace workspacetest;
using namespace skorvel;

TEST(DiagnosticsChoice, NewestFirstThenId) {
  std::vector<Trace> traces{trace({span(1, 0, 1)}, "1000-b.json"), trace({span(1, 0, 1, "s", {}, 2)}, "3000-a.json"),
                            trace({span(1, 0, 1, "s", {}, 3)}, "1000-a.json")};
  // Input order is b, 3000-a, 1000-a; the two 1000 ids tie and come out in ascending id order.
  auto available = diagnostics::availableTraces(traces);
  ASSERT_EQ(available.size(), 3u);
  EXPECT_EQ(available[0]->id(), "3000-a.json");
  EXPECT_EQ(available[1]->id(), "1000-a.json");
  EXPECT_EQ(available[2]->id(), "1000-b.json");

  const std::optional<Trace> none;
  const std::optional<Trace> selected = traces[0];
  EXPECT_EQ(diagnostics::activeTrace(available, std::string("1000-a.json"), selected)->id(), "1000-a.json");
  // A stale id falls back to the selection, not to the newest trace.
  EXPECT_EQ(diagnostics::activeTrace(available, std::string("gone.json"), selected)->id(), "1000-b.json");
  EXPECT_EQ(diagnostics::activeTrace(available, std::string("gone.json"), none)->id(), "3000-a.json");
  EXPECT_EQ(diagnostics::activeTrace({}, std::nullopt, none), nullptr);
  // The selection is returned even when the available list is empty.
  EXPECT_EQ(diagnostics::activeTrace({}, std::nullopt, selected)->id(), "1000-b.json");

  EXPECT_EQ(diagnostics::choiceOnAppear(std::nullopt, selected, available), "1000-b.json");
  EXPECT_EQ(diagnostics::choiceOnAppear(std::nullopt, none, available), "3000-a.json");
  // An existing choice is kept without checking that it is in the list; "kept" matches no trace
  // here.
  EXPECT_EQ(diagnostics::choiceOnAppear(std::string("kept"), selected, available), "kept");
  EXPECT_EQ(diagnostics::choiceOnAppear(std::nullopt, none, {}), std::nullopt);
  // A selection change only fills an empty choice and never replaces one.
  EXPECT_EQ(diagnostics::choiceOnSelectionChange(std::string("kept"), std::string("new")), "kept");
  EXPECT_EQ(diagnostics::choiceOnSelectionChange(std::nullopt, std::string("new")), "new");
  EXPECT_EQ(diagnostics::choiceOnSelectionChange(std::nullopt, std::nullopt), std::nullopt);
}

TEST(DiagnosticsChoice, PickerLabelCutsTheNameByCharacters) {
  EXPECT_EQ(diagnostics::pickerLabel(trace({span(1, 0, 1, "short")})), "short \u00B7 1 spans");
  const std::string longName = "an-agent-run-with-a-very-long-name";
  EXPECT_EQ(diagnostics::pickerLabel(trace({span(1, 0, 1, longName), span(2, 0, 1, "child", 1)})),
            longName.substr(0, 28) + " \u00B7 2 spans");
  // Each emoji is three code points and 11 UTF-8 bytes, so keeping 28 of 30 means 308 bytes.
  // Cutting at 28 bytes would split the third emoji.
  std::string emoji;
  for (int i = 0; i < 30; ++i) emoji += "\U0001F469\u200D\U0001F4BB";
  std::string expected;
  for (int i = 0; i < 28; ++i) expected += "\U0001F469\u200D\U0001F4BB";
  EXPECT_EQ(diagnostics::pickerLabel(trace({span(1, 0, 1, emoji)})), expected + " \u00B7 1 spans");
}

TEST(DiagnosticsChoice, SummaryTexts) {
  // Four different counts make a swapped field show up in the text.
  TraceLinkDiagnostics l;
  l.rootCount = 1;
  l.linkedCount = 3;
  l.missingParentCount = 2;
  l.parentInOtherTraceCount = 4;
  EXPECT_EQ(diagnostics::linkageSummary(l), "roots 1 \u00B7 linked 3 \u00B7 missing 2 \u00B7 cross-trace 4");
  RuntimeDiagnostics r;
  r.detectedRuntime = TraceRuntimeFilter::other;
  r.confidence = TraceRuntimeDetectionConfidence::low;
  r.reason = "why";
  EXPECT_EQ(diagnostics::runtimeSummary(r), "detected " + std::string(TraceRuntimeFilters::shortName(r.detectedRuntime)) +
                                                " \u00B7 low \u00B7 why");
  EXPECT_EQ(diagnostics::confidenceWord(TraceRuntimeDetectionConfidence::none), "none");
}

}  // namespace
