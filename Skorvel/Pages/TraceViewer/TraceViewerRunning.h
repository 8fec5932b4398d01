#pragma once
// How a running span (or a trace whose root runs) shows its status and its time so far. While the
// run is live both are read against the clock once a second, only where they are on screen; a run
// gone silent reads "No end recorded" and stands still, so nothing ticks while nothing runs.
#include <optional>

#include "Platform/UI/View.h"
#include "Skorvel/Components/SpanRunClockView.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"

namespace skorvel {

// "Running" with the pulsing dot, or "No end" once the run went silent.
platform::ui::View runningStatusPill(const SpanRun& run);
// The pill of any status: a running one reads its run, the others "OK", "Warn" and "Error".
platform::ui::View statusPill(TraceViewerSample::SpanStatus status, const std::optional<SpanRun>& run);

// The width the pill of `status` takes; for a run, its widest form ("Running" with its dot, or
// "No end"), as it may change on screen.
double statusPillWidth(TraceViewerSample::SpanStatus status, const std::optional<SpanRun>& run);

// Where a run gone silent says so: in words, or (a narrow cell beside its "No end" status) as "—",
// or in words where they fit and else as "—" (a tile under a "No end" pill).
enum class NoEndForm { words, dash, wordsWhereTheyFit };

// The time so far ("12s…") or that no end was recorded, in the given font and colour; screen
// readers hear "running 12s" or "no end recorded".
platform::ui::View runningDuration(const SpanRun& run, platform::ui::Font font, platform::ui::Color color,
                                   NoEndForm noEnd = NoEndForm::words);
// `duration` as it is, or the run's time so far while there is one.
platform::ui::View durationText(const std::string& duration, const std::optional<SpanRun>& run, platform::ui::Font font,
                                platform::ui::Color color, NoEndForm noEnd = NoEndForm::words);

}  // namespace skorvel
