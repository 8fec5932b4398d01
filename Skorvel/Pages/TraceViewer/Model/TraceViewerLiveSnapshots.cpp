/*
 * Derives what the trace viewer shows from the application's state: the trace list with its chip
 * counts, the active trace and span, and the display form of a span's payloads. The list is cached
 * under a signature of its inputs and rebuilt when that signature changes. Active trace and span
 * are picked from the selections held by the application and by the viewer, with the first entry
 * as last resort, and reconcile then writes the outcome back to both sides so that they agree.
 */
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerLiveSnapshots.h"

#include <algorithm>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetailFactory.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using State = TraceViewerPlaygroundState;
using TraceViewerSample::SpanStatus;

// A query normalised here must be compared with lower-cased text, as the filter below does for ids
// and names.
std::string traceViewerNormalisedSearch(std::string_view text) {
  return traceviewer::lowered(traceviewer::trimmed(text));
}

// Turns a span's code lines into what its tabs draw: a classified payload for each side, failure
// and fallback texts for an inference, and highlight runs.
TraceViewerDetailPresentation traceViewerPresentation(const SpanDetail& d) {
  using namespace traceviewer;
  TraceViewerDetailPresentation p;
  p.primary = payloadPresentation(d.primaryCode, CodeSyntax::json);
  // An error's output is treated as plain text, so it can come out as text, messages or fields but
  // not as raw code.
  p.output = payloadPresentation(d.outputCode, d.status == SpanStatus::error ? CodeSyntax::plain : CodeSyntax::json);
  if (d.inference) {
    p.promptFailure = failureSummary(d.inference->promptLines);
    p.responseFailure = failureSummary(d.inference->responseLines);
    // A fallback shows only in a captured block without a failure and without messages.
    const auto& inf = *d.inference;
    // The tabs show the messages as read from the span, not as parsed back from their code lines
    // (which a quote or line feed in a text would cut short).
    if (p.primary.kind == PayloadPresentation::Kind::messages && !inf.promptMessages.empty()) p.primary.messages = inf.promptMessages;
    // The kind is still decided from the code lines; only the messages themselves are replaced,
    // and only when the span supplied some.
    if (p.output.kind == PayloadPresentation::Kind::messages && !inf.responseMessages.empty()) p.output.messages = inf.responseMessages;
    if (inf.promptCaptured && !p.promptFailure && inf.promptMessages.empty()) p.promptFallback = fallbackText(inf.promptLines);
    if (inf.responseCaptured && !p.responseFailure && inf.responseMessages.empty())
      p.responseFallback = fallbackText(inf.responseLines);
  }
  // Lines are highlighted as far as a code block shows them.
  constexpr size_t shownChars = 20000;
  // One entry is kept per line, empty ones included, so runs[i] belongs to lines[i]. The cut is
  // made on a view, which copies nothing and leaves shorter lines whole.
  auto runs = [](const std::vector<std::string>& lines) {
    std::vector<std::vector<JsonRun>> out;
    out.reserve(lines.size());
    for (const auto& l : lines) out.push_back(highlightJSON(std::string_view(l).substr(0, shownChars)));
    return out;
  };
  p.rawJSONRuns = runs(d.rawJSON);
  // Runs are computed only for payloads drawn as code; the other kinds leave them empty.
  if (p.primary.kind == PayloadPresentation::Kind::rawCode) p.primaryRuns = runs(d.primaryCode);
  if (p.output.kind == PayloadPresentation::Kind::rawCode) p.outputRuns = runs(d.outputCode);
  return p;
}

namespace {

// Either identifier is enough for a match. No selection matches no trace.
bool sameTrace(const std::optional<tk::Trace>& a, const tk::Trace& b) {
  return a && (a->id() == b.id() || a->traceID() == b.traceID());
}

// A trace whose root runs reads its time so far, not the length of its latest span.
TraceViewerSample::TraceItem rowOf(const tk::Trace& t, const std::string& zone, double now) {
  // A running trace gets an empty duration and carries its run instead. An error outranks running
  // in the status, so a trace that has failed while still running shows as an error.
  std::optional<SpanRun> run = traceRun(t);
  return {t.id(),
          t.displayName(),
          "run_" + t.traceID().text().substr(0, 16),
          traceviewer::listTime(t.startTime(), now, zone),
          run ? std::string() : TraceFormatter::duration(t.duration()),
          t.hasError() ? SpanStatus::error : run ? SpanStatus::running : SpanStatus::ok,
          run};
}

// A trace of another source passes only the filter "all".
bool sameSource(OpenClawTraceSource source, OpenClawTraceSourceFilter filter) {
  return (source == OpenClawTraceSource::gateway && filter == OpenClawTraceSourceFilter::gateway) ||
         (source == OpenClawTraceSource::diagnostics && filter == OpenClawTraceSourceFilter::diagnostics);
}

// The application's filtering without its error-only filter and its sort: the chip counts.
std::vector<const tk::Trace*> tracesForStatusCounts(const AppState& app) {
  // An empty query after trimming filters nothing, so typing only spaces keeps each trace that
  // passes the source and runtime filters.
  const std::string query = traceViewerNormalisedSearch(app.searchQuery.get());
  const auto source = app.openClawSourceFilter();
  const auto runtime = app.runtimeFilter();
  std::vector<const tk::Trace*> out;
  for (const tk::Trace& t : app.traces()) {
    if (source != OpenClawTraceSourceFilter::all && !sameSource(TraceRuntimeClassifier::openClawSource(t), source)) continue;
    if (runtime != TraceRuntimeFilter::all && TraceRuntimeClassifier::detectRuntime(t) != runtime) continue;
    if (!query.empty() && traceviewer::lowered(t.id()).find(query) == std::string::npos &&
        traceviewer::lowered(t.displayName()).find(query) == std::string::npos &&
        t.traceID().text().find(query) == std::string::npos)
      continue;
    out.push_back(&t);
  }
  return out;
}

}  // namespace

// Each helper below is private to the state; they live here as the state's friends would.
namespace traceviewerlive {

// Returns the cached list when the signature matches, otherwise rebuilds it and counts the
// rebuild. The reference points into the cache and its contents change at the next rebuild. An
// input newly read while building must also join the signature, or the list would go stale.
const TraceViewerListSnapshot& list(State::Caches& c, AppState& app, State::Filter filter, const std::string& zone,
                                    double now, State::LiveCacheBuildCounts& counts) {
  const std::string& query = app.searchQuery.get();
  const TraceViewerListSignature sig{app.tracesGeneration(),       query,
                                     int(app.openClawSourceFilter()), int(app.runtimeFilter()),
                                     int(app.traceSortOrder.get()), app.showOnlyErrors.get(),
                                     filter, traceviewer::calendarDay(now, zone)};
  if (c.listSignature && *c.listSignature == sig) return c.list;
  TraceViewerListSnapshot snap;
  snap.filteredTraces = app.filteredTraces();
  for (const tk::Trace& t : snap.filteredTraces) {
    // A running trace has not ended OK (yet).
    const bool keep = filter == State::Filter::all || (filter == State::Filter::ok && !t.hasError() && !traceRun(t)) ||
                      filter == State::Filter::error;
    if (keep) snap.traceItems.push_back(rowOf(t, zone, now));
  }
  // Counted from a list that ignores the status chip and the error-only filter, so the numbers on
  // the chips stay put when another chip is chosen.
  for (const tk::Trace* t : tracesForStatusCounts(app)) snap.statusCountItems.push_back(rowOf(*t, zone, now));
  ++counts.traceList;
  // Stored only once the snapshot is complete, so a signature never stands beside a half-built
  // list.
  c.listSignature = sig;
  c.list = std::move(snap);
  return c.list;
}

// The application's selection wins, then the viewer's own id, which may be either identifier, then
// the first trace. The result points into the given vector, so it is valid only as long as that
// vector is unchanged; it is null only when the vector is empty.
const tk::Trace* activeTrace(const std::vector<tk::Trace>& traces, const AppState& app, const std::string& selectedTraceId) {
  if (const auto& selected = app.selectedTrace()) {
    for (const tk::Trace& t : traces)
      if (sameTrace(selected, t)) return &t;
  }
  if (!selectedTraceId.empty()) {
    for (const tk::Trace& t : traces)
      if (t.id() == selectedTraceId || t.traceID().text() == selectedTraceId) return &t;
  }
  return traces.empty() ? nullptr : &traces.front();
}

// Here the viewer's own selection comes before the application's, the reverse of activeTrace. An
// id that is not found in this trace falls through to the next choice, so a selection left over
// from another trace ends at the first span. Null means a trace without spans.
const tk::TelemetrySpan* effectiveSpan(const tk::Trace& trace, const AppState& app, const std::string& selectedSpanId) {
  if (!selectedSpanId.empty())
    if (const auto* s = TraceViewerSpanAdapter::findSpan(trace, selectedSpanId)) return s;
  if (const auto& span = app.selectedSpan())
    if (const auto* s = trace.span(span->spanId)) return s;
  return trace.orderedSpans().empty() ? nullptr : &trace.orderedSpans().front();
}

// Brings the viewer's and the application's selections to the given trace and span. With a trace
// present, each value is written only when it differs, so a repeated call with the same arguments
// settles without further writes.
void reconcile(State& state, AppState& app, const tk::Trace* trace, const tk::TelemetrySpan* span) {
  if (!trace) {
    state.selectedTraceId = std::string();
    state.selectedTraceTitle = std::string();
    state.selectedSpanId = std::string();
    // With no trace left, the application is told only if it still holds a selection.
    if (app.selectedTrace().has_value()) app.selectTrace(std::nullopt);
    return;
  }
  if (state.selectedTraceId.peek() != trace->id()) state.selectedTraceId = trace->id();
  if (state.selectedTraceTitle.peek() != trace->displayName()) state.selectedTraceTitle = trace->displayName();
  if (span) {
    std::string hex = span->spanId.text();
    if (state.selectedSpanId.peek() != hex) state.selectedSpanId = std::move(hex);
  } else if (!state.selectedSpanId.peek().empty()) {
    state.selectedSpanId = std::string();
  }
  if (!sameTrace(app.selectedTrace(), *trace)) app.selectTrace(*trace);
  if (!span) return;
  // Read after selectTrace, so the comparison sees whatever span selection that call left behind.
  const auto& appSpan = app.selectedSpan();
  if (appSpan && appSpan->spanId == span->spanId) return;
  app.selectSpan(*span);
}

}  // namespace traceviewerlive

}  // namespace skorvel
