/*
 * Keeps the trace viewer's selection and serves its lists, span tree and detail from snapshots
 * that are rebuilt when their inputs change. Each method splits on the backing: live reads go
 * through the shared trace list snapshot and the application state, sample reads through the
 * built-in sample. A live read of the tree or the detail first finds the active trace and
 * reconciles the selection with it, then compares cache keys, so reading can also write the
 * selection. Selecting writes this state first and then the application, and skips the work when
 * both already agree. References handed out point into the caches and hold until the next rebuild.
 */
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/LocaleText.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerLiveSnapshots.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetailFactory.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using State = TraceViewerPlaygroundState;
using TraceViewerSample::SpanStatus;
using TraceViewerSample::TraceItem;

namespace traceviewerlive {
// The result is a reference to a snapshot that a later call may rebuild, so the selection methods
// below copy the trace or span they need before changing anything.
const TraceViewerListSnapshot& list(State::Caches& c, AppState& app, State::Filter filter, const std::string& zone,
                                    double now, State::LiveCacheBuildCounts& counts);
const tk::Trace* activeTrace(const std::vector<tk::Trace>& traces, const AppState& app, const std::string& selectedTraceId);
const tk::TelemetrySpan* effectiveSpan(const tk::Trace& trace, const AppState& app, const std::string& selectedSpanId);
// Takes both states as mutable: it runs on every activeLiveTrace call, which makes the tree and
// detail getters more than plain reads.
void reconcile(State& state, AppState& app, const tk::Trace* trace, const tk::TelemetrySpan* span);
}  // namespace traceviewerlive

namespace live = traceviewerlive;

namespace {

// Finds the sample trace to start on; without that title the first trace serves, and an empty
// sample gives null, which leaves the selected trace id empty.
const TraceItem* firstSampleTrace() {
  const auto& traces = TraceViewerSample::traces();
  for (const auto& t : traces)
    if (t.title == "Email Agent") return &t;
  return traces.empty() ? nullptr : &traces.front();
}

// The query must come in already normalised, since only the title and run id are lowered here. An
// empty query matches every trace.
bool sampleMatches(const TraceItem& t, const std::string& query) {
  return query.empty() || traceviewer::lowered(t.title).find(query) != std::string::npos ||
         traceviewer::lowered(t.runId).find(query) != std::string::npos;
}

// Keeps the rows whose name, type or id contains the normalised query, in their old order.
// Matching is per row, with no regard for parents: "geo" keeps "tool.call.geocode" but drops the
// span above it unless that one matches too. Guides therefore have to be made from the filtered
// rows.
std::vector<TraceViewerSample::Span> filterSpans(std::vector<TraceViewerSample::Span> rows, const std::string& query) {
  if (query.empty()) return rows;
  std::erase_if(rows, [&](const TraceViewerSample::Span& s) {
    return traceviewer::lowered(s.name.view()).find(query) == std::string::npos &&
           traceviewer::lowered(s.type).find(query) == std::string::npos &&
           traceviewer::lowered(s.id.view()).find(query) == std::string::npos;
  });
  return rows;
}

}  // namespace

State::TraceViewerPlaygroundState(Backing backing, Environment environment)
    : backing_(backing), environment_(std::move(environment)), caches_(std::make_unique<Caches>()) {
  // Settled before any live list is asked for, because the zone is passed to every list build and
  // to the detail factory.
  if (environment_.timeZone.empty()) environment_.timeZone = platform::foundation::hostTimeZoneID();
  if (backing_.isLive()) {
    // With no stored choice the value stays automatic, so the width goes on deciding.
    if (const std::optional<bool> collapsed = AppSettings::traceListCollapsedChoice())
      traceListChoice = *collapsed ? TraceListChoice::collapsed : TraceListChoice::shown;
    const AppState& app = *backing_.app;
    // The application's selection is taken over as it stands, without writing back. A selected
    // trace without a selected span falls back to its first ordered span; a trace with no spans
    // leaves the span id empty.
    if (const auto& trace = app.selectedTrace()) {
      selectedTraceId = trace->id();
      selectedTraceTitle = trace->displayName();
      if (const auto& span = app.selectedSpan()) selectedSpanId = span->spanId.text();
      else if (!trace->orderedSpans().empty()) selectedSpanId = trace->orderedSpans().front().spanId.text();
    } else if (const auto& span = app.selectedSpan()) {
      selectedSpanId = span->spanId.text();
    }
  } else {
    if (const TraceItem* t = firstSampleTrace()) selectedTraceId = t->id;
    selectedTraceTitle = std::string("Email Agent");
    const auto& spans = TraceViewerSample::spans();
    // The first span is only the fallback; the loop replaces it when the named tool call is
    // present.
    const TraceViewerSample::Span* pick = spans.empty() ? nullptr : &spans.front();
    for (const auto& s : spans)
      if (s.name == "tool.call.geocode") { pick = &s; break; }
    if (pick) selectedSpanId = pick->id.str();
  }
}

State::~TraceViewerPlaygroundState() = default;

// An empty id keeps the current selection and just opens its detail. With nothing selected either,
// the visibility is left alone, so no empty panel opens.
void State::openSpan(std::string_view id) {
  if (!id.empty()) selectSpan(id);
  if (!selectedSpanId.peek().empty()) detailVisibility = DetailVisibility::open;
}

namespace {

// The position of the row whose id is `id`; nothing for an empty id.
template <class Rows>
std::optional<std::size_t> rowWithId(const Rows& rows, const std::string& id) {
  // Without this test an empty selection could match a row that itself has an empty id.
  if (id.empty()) return std::nullopt;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id == id) return i;
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> State::selectedSpanRow() { return rowWithId(visibleSpans(), selectedSpanId.peek()); }

void State::selectSpanRow(std::size_t row) {
  // Holding the shared pointer keeps these rows alive while selectSpan runs, even if the span tree
  // snapshot is replaced meanwhile.
  const auto rows = sharedVisibleSpans();
  if (row >= rows->size()) return;
  selectSpan((*rows)[row].id.str());
  // The keys only move the selection: a detail the user closed stays closed.
  if (detailVisibility.peek() == DetailVisibility::automatic && !selectedSpanId.peek().empty()) detailVisibility = DetailVisibility::open;
  // The growing request number makes a repeat for the same row a new value: row 3 asked for twice
  // goes from {4, 3} to {5, 3}, where the row alone would look unchanged.
  spanRowReveal = RowReveal{spanRowReveal.peek().request + 1, row};
}

std::optional<std::size_t> State::selectedTraceRow() { return rowWithId(traceItems(), selectedTraceId.peek()); }

void State::selectTraceRow(std::size_t row) {
  const auto& rows = traceItems();
  if (row >= rows.size()) return;
  const std::string id = rows[row].id;  // the list may be rebuilt by the selection
  selectTrace(id);
  // The row is the position before the selection was made, and the request number grows as it does
  // for span rows.
  traceRowReveal = RowReveal{traceRowReveal.peek().request + 1, row};
}

void State::closeDetail() { detailVisibility = DetailVisibility::closed; }

// Only the automatic state looks at the layout: beside the tree the detail shows, over the tree it
// stays away. An explicit open or close holds in both layouts.
bool State::showsDetail(bool overTree) const {
  switch (detailVisibility.get()) {
    case DetailVisibility::open: return true;
    case DetailVisibility::closed: return false;
    case DetailVisibility::automatic: return !overTree;
  }
  return !overTree;
}

void State::setTraceListChoice(TraceListChoice choice) {
  traceListChoice = choice;
  // Only a real choice from a live window is stored. Automatic changes this window alone and
  // leaves the stored choice as it was, and the sample never touches the settings.
  if (backing_.isLive() && choice != TraceListChoice::automatic) AppSettings::setTraceListCollapsed(choice == TraceListChoice::collapsed);
}

void State::focusSearch() {
  // Only sets the flag of the field to focus; the other field's flag is not cleared here.
  if (spanTreeFocused.peek()) spanSearchFocused = true;
  else traceSearchFocused = true;
}

// The injected clock wins when set, so list building, receiver liveness and its expiry all follow
// the same time.
double State::now() const { return environment_.now ? environment_.now() : platform::foundation::currentDate(); }

// Live, the id is looked up among the traces the current chip lets through, so a trace filtered
// out of the list cannot be selected and the call does nothing.
void State::selectTrace(std::string_view id) {
  if (backing_.isLive()) {
    AppState& app = *backing_.app;
    const auto& snap = live::list(*caches_, app, selectedFilter.peek(), environment_.timeZone, now(), buildCounts_);
    const tk::Trace* match = nullptr;
    for (const tk::Trace& t : snap.filteredTraces)
      if (t.id() == id || t.traceID().text() == id) { match = &t; break; }
    if (!match) return;
    const tk::Trace trace = *match;  // the snapshot may be rebuilt by what follows
    const auto& selected = app.selectedTrace();
    // Returns early only when this state and the application both hold the trace already; then the
    // title alone is refreshed and the open tab and revealed values survive. If the application
    // has moved to another trace, the full selection below runs again.
    if (selectedTraceId.peek() == trace.id() && selected && (selected->id() == trace.id() || selected->traceID() == trace.traceID())) {
      selectedTraceTitle = trace.displayName();
      return;
    }
    selectedTraceId = trace.id();
    selectedTraceTitle = trace.displayName();
    // Values revealed for one span must not carry over to the next, so every real change of trace
    // masks them again.
    revealsCredentialValues = false;
    selectedTab = DetailTab::input;
    if (!trace.orderedSpans().empty()) {
      // Copied before the application is told. The trace goes first and the span second, so the
      // span is set on top of whatever the trace selection leaves.
      const tk::TelemetrySpan first = trace.orderedSpans().front();
      selectedSpanId = first.spanId.text();
      app.selectTrace(trace);
      app.selectSpan(first);
    } else {
      selectedSpanId = std::string();
      app.selectTrace(trace);
    }
    return;
  }
  const auto& traces = TraceViewerSample::traces();
  auto it = std::find_if(traces.begin(), traces.end(), [&](const TraceItem& t) { return t.id == id; });
  // Selecting the current sample trace again changes nothing, so the chosen span and tab are kept.
  if (it == traces.end() || selectedTraceId.peek() == it->id) return;
  selectedTraceId = it->id;
  selectedTraceTitle = it->title;
  const auto& spans = TraceViewerSample::spans();
  selectedSpanId = spans.empty() ? std::string() : spans.front().id.str();
  revealsCredentialValues = false;
  selectedTab = DetailTab::input;
}

// Looks the id up in the active trace and mirrors a hit into the application. An id not found
// there, and any sample id, takes the last lines instead, which change this state alone.
void State::selectSpan(std::string_view id) {
  if (id.empty()) return;
  if (backing_.isLive()) {
    AppState& app = *backing_.app;
    const auto& snap = live::list(*caches_, app, selectedFilter.peek(), environment_.timeZone, now(), buildCounts_);
    const tk::Trace* active = live::activeTrace(snap.filteredTraces, app, selectedTraceId.peek());
    const tk::TelemetrySpan* span = active ? TraceViewerSpanAdapter::findSpan(*active, id) : nullptr;
    if (active && span) {
      // Trace and span are copied because both pointers lead into the list snapshot, which the
      // application calls below may cause to be rebuilt.
      const tk::Trace trace = *active;
      const tk::TelemetrySpan found = *span;
      const auto& appSpan = app.selectedSpan();
      // Both sides must agree before the call is skipped. If only the local id matches, the
      // application still gets the span.
      if (selectedSpanId.peek() == id && appSpan && appSpan->spanId == found.spanId) return;
      selectedSpanId = std::string(id);
      revealsCredentialValues = false;
      selectedTab = DetailTab::input;
      const auto& selected = app.selectedTrace();
      // The trace is passed on only when the application shows a different one, by either of its
      // two ids, so picking a span within the current trace does not select the trace again.
      if (!selected || !(selected->id() == trace.id() || selected->traceID() == trace.traceID())) app.selectTrace(trace);
      // Read afresh after the possible trace selection, so the span is sent only if the
      // application does not already hold it.
      const auto& now = app.selectedSpan();
      if (!now || now->spanId != found.spanId) app.selectSpan(found);
      return;
    }
  }
  if (selectedSpanId.peek() == id) return;
  selectedSpanId = std::string(id);
  revealsCredentialValues = false;
  selectedTab = DetailTab::input;
}

void State::selectFilter(Filter filter) {
  selectedFilter = filter;
  // Any chip other than error switches the application's flag off: going from error to warn clears
  // it.
  if (backing_.isLive()) backing_.app->showOnlyErrors = filter == Filter::error;
}

void State::setRevealsCredentialValues(bool reveal) { revealsCredentialValues = reveal; }

// Live rows come from the shared list snapshot. Sample rows are filtered here and kept under the
// pair of chip and normalised query, so a search that differs only in what normalising removes
// reuses them.
const std::vector<TraceItem>& State::traceItems() {
  if (backing_.isLive())
    return live::list(*caches_, *backing_.app, selectedFilter.get(), environment_.timeZone, now(), buildCounts_).traceItems;
  const Filter filter = selectedFilter.get();
  std::string query = traceViewerNormalisedSearch(sampleTraceSearchText.get());
  if (caches_->sampleItemsKey && caches_->sampleItemsKey->first == filter && caches_->sampleItemsKey->second == query)
    return caches_->sampleItems;
  std::vector<TraceItem> rows;
  for (const auto& t : TraceViewerSample::traces()) {
    // There is no chip for running traces, so they pass under all alone.
    const bool chip = filter == Filter::all || (filter == Filter::ok && t.status == SpanStatus::ok) ||
                      (filter == Filter::warn && t.status == SpanStatus::warn) ||
                      (filter == Filter::error && t.status == SpanStatus::error);
    if (chip && sampleMatches(t, query)) rows.push_back(t);
  }
  caches_->sampleItems = std::move(rows);
  // The key is stored after the rows and takes the query by move, so the query must not be used
  // past this line.
  caches_->sampleItemsKey = {filter, std::move(query)};
  return caches_->sampleItems;
}

// The counts ignore the chosen chip, so the numbers on the chips do not change when one is picked;
// sample counts do follow the search. Two OK traces and a running one give a total of 3 with ok at
// 2, so the parts need not add up to the total.
State::StatusCounts State::traceStatusCounts() {
  StatusCounts c;
  auto count = [&c](const TraceItem& t) {
    ++c.total;
    // A running trace counts under none of OK, Warn and Err: it has not ended.
    if (t.status == SpanStatus::ok) ++c.ok;
    else if (t.status == SpanStatus::warn) ++c.warn;
    else if (t.status == SpanStatus::error) ++c.error;
  };
  if (backing_.isLive()) {
    for (const auto& t : live::list(*caches_, *backing_.app, selectedFilter.get(), environment_.timeZone, now(), buildCounts_)
                             .statusCountItems)
      count(t);
    return c;
  }
  const std::string query = traceViewerNormalisedSearch(sampleTraceSearchText.get());
  for (const auto& t : TraceViewerSample::traces())
    if (sampleMatches(t, query)) count(t);
  return c;
}

bool State::isTraceSelected(const TraceItem& item) const {
  const std::string& id = selectedTraceId.get();
  // An empty selection marks no row, even one with an empty id.
  return !id.empty() && id == item.id;
}

std::string State::connectionStatusText() const {
  if (!backing_.isLive()) return "Connected to localhost:4318";
  const AppState& app = *backing_.app;
  const auto& receiver = app.otlpReceiver();
  if (receiver && receiver->isRunning()) {
    const std::string address =
        std::string(app.isOTLPReceiverBindAll() ? "0.0.0.0" : "localhost") + ":" + std::to_string(receiver->boundPort());
    if (app.isReceiverLive(now(), liveStalenessInterval)) return "Receiver live on " + address;
    return "Receiver listening on " + address;
  }
  if (app.watcher()) return "Watching traces folder";
  if (app.isLoading()) return "Loading traces";
  return "Trace receiver idle";
}

bool State::isConnectionActive() const {
  if (!backing_.isLive()) return true;
  const AppState& app = *backing_.app;
  // A receiver that merely listens does not count; it needs a recent arrival or a watched folder
  // beside it.
  return app.isReceiverLive(now(), liveStalenessInterval) || app.watcher() != nullptr;
}

std::optional<double> State::liveTextExpiry() const {
  if (!backing_.isLive()) return std::nullopt;
  const auto& arrival = backing_.app->lastTraceArrivalAt();
  if (!arrival) return std::nullopt;
  // An arrival at 1000 gives 1005. The window is the one connectionStatusText uses, so a refresh
  // at this time finds the text due to change.
  return *arrival + liveStalenessInterval;
}

// Builds rows, guides and header together and caches them as one, so that guides and rows always
// describe the same filtered list.
const State::SpanTreeSnapshot& State::spanTree() {
  auto& cache = caches_->spanTree;
  if (!backing_.isLive()) {
    const std::string query = traceViewerNormalisedSearch(spanSearchText.get());
    // The sample data is fixed, so the normalised search is the whole key.
    if (cache && cache->spanSearch == query) return *cache;
    SpanTreeSnapshot s;
    s.spanSearch = query;
    s.spans = std::make_shared<const std::vector<TraceViewerSample::Span>>(filterSpans(TraceViewerSample::spans(), query));
    s.guides = std::make_shared<const TraceViewerGuideTable>(TraceViewerGuideTable::make(*s.spans));
    s.agentTitle = "Email Agent";
    s.agentSubtitle = {"15.78s", "5,846 tokens", "23 spans"};
    s.agentStatus = SpanStatus::ok;
    cache = std::move(s);
    return *cache;
  }
  // The trace shares its storage with the list's; finding it keeps the selection in step.
  const std::optional<tk::Trace> activeCopy = activeLiveTrace();
  const std::uint64_t generation = backing_.app->tracesGeneration();
  const std::string& rawSearch = spanSearchText.get();
  const std::string_view traceID = activeCopy ? std::string_view(activeCopy->id()) : std::string_view();
  // All three parts are needed: the generation catches new data in the same trace, the id a change
  // of trace, the search a change of filter. No active trace counts as an empty id, so the "No
  // trace selected" snapshot is cached too.
  const bool hit = cache && cache->tracesGeneration == generation && cache->traceID == traceID &&
                   cache->spanSearch == traceViewerNormalisedSearch(rawSearch);
  if (!hit) {
    SpanTreeSnapshot s;
    s.tracesGeneration = generation;
    s.traceID = std::string(traceID);
    s.spanSearch = traceViewerNormalisedSearch(rawSearch);
    s.trace = activeCopy;
    std::vector<TraceViewerSample::Span> rows;
    if (activeCopy) {
      auto adapted = TraceViewerSpanAdapter::adaptWithTotal(*activeCopy, "");
      rows = filterSpans(std::move(adapted.rows), s.spanSearch);
      s.agentTitle = activeCopy->displayName();
      s.agentRun = traceRun(*activeCopy);
      s.waterfallAxis = TraceAxis::of(*activeCopy);
      // Tokens and span count describe the whole trace, not the filtered rows: a search that
      // leaves 2 rows of 23 still reads "23 spans". The duration stays empty while the trace runs.
      s.agentSubtitle = {s.agentRun ? std::string() : TraceFormatter::duration(activeCopy->duration()),
                         adapted.totalTokens + " tokens", std::to_string(activeCopy->spanCount()) + " spans"};
      // An error outranks running, so a trace that has failed but not ended shows as an error.
      s.agentStatus = activeCopy->hasError() ? SpanStatus::error : s.agentRun ? SpanStatus::running : SpanStatus::ok;
    } else {
      s.agentTitle = "No trace selected";
      s.agentSubtitle = {"\u2014", "\u2014", "0 spans"};
    }
    // Must come before the next line, which moves the rows away.
    s.guides = std::make_shared<const TraceViewerGuideTable>(TraceViewerGuideTable::make(rows));
    s.spans = std::make_shared<const std::vector<TraceViewerSample::Span>>(std::move(rows));
    ++buildCounts_.spanTree;
    cache = std::move(s);
  }
  return *cache;
}

// Finds the span to show, then reuses the cached detail if trace data, trace, span and reveal
// state are unchanged. The reveal state belongs in the key because credentials are masked while
// the detail is made; without it, a toggle would keep showing the old text.
const State::DetailSnapshot& State::detailSnapshot() {
  auto& cache = caches_->detail;
  const bool reveal = revealsCredentialValues.get();
  if (!backing_.isLive()) {
    const std::string& id = selectedSpanId.get();
    if (cache && cache->spanID == id && cache->revealed == reveal) return *cache;
    const auto& index = TraceViewerSample::detailIndex();
    auto it = index.find(id);
    DetailSnapshot s;
    s.spanID = id;
    s.revealed = reveal;
    // An id without an entry shows the first detail of the index, which therefore must not be
    // empty.
    s.detail = it != index.end() ? it->second : index.begin()->second;
    s.presentation = traceViewerPresentation(s.detail);
    cache = std::move(s);
    return *cache;
  }
  AppState& app = *backing_.app;
  // The span's trace, not the span tree's rows: beside the agent trace, the timeline or the event
  // stream the detail shows a span of a trace nothing lays out as a tree.
  const std::optional<tk::Trace> trace = activeLiveTrace();
  // Runs after activeLiveTrace, which may have moved the selection. The pointer leads into the
  // local trace copy, so that copy has to live until the detail is made.
  const tk::TelemetrySpan* span = trace ? live::effectiveSpan(*trace, app, selectedSpanId.get()) : nullptr;
  const std::uint64_t generation = app.tracesGeneration();
  // The key holds the span actually shown, which can differ from the selected id; without a span
  // it is empty and the empty detail is cached under it.
  const std::string spanID = span ? span->spanId.text() : std::string();
  const std::string_view traceID = trace ? std::string_view(trace->id()) : std::string_view();
  if (cache && cache->tracesGeneration == generation && cache->traceID == traceID && cache->spanID == spanID &&
      cache->revealed == reveal)
    return *cache;
  DetailSnapshot s;
  s.tracesGeneration = generation;
  s.traceID = std::string(traceID);
  s.spanID = spanID;
  s.revealed = reveal;
  s.detail = span ? TraceViewerSpanDetailFactory::makeDetail(*span, *trace,
                                                             {.revealCredentials = reveal, .timeZone = environment_.timeZone})
                  : SpanDetail::empty();
  s.presentation = traceViewerPresentation(s.detail);
  ++buildCounts_.detail;
  cache = std::move(s);
  return *cache;
}

const SpanDetail& State::selectedDetail() { return detailSnapshot().detail; }
const TraceViewerDetailPresentation& State::selectedDetailPresentation() { return detailSnapshot().presentation; }
std::optional<tk::Trace> State::activeLiveTrace() {
  if (!backing_.isLive()) return std::nullopt;
  // The trace the Traces page shows, found without making the span tree's rows: the surfaces that ask
  // (agent trace, timeline, events) draw the trace their own way.
  AppState& app = *backing_.app;
  const auto& list = live::list(*caches_, app, selectedFilter.get(), environment_.timeZone, now(), buildCounts_);
  const tk::Trace* active = live::activeTrace(list.filteredTraces, app, selectedTraceId.get());
  // Copied before reconcile, which may change the selection and the application state, while the
  // pointer leads into the list snapshot.
  std::optional<tk::Trace> copy;
  if (active) copy = *active;
  // The selection follows the shown trace, whichever surface asks.
  live::reconcile(*this, app, copy ? &*copy : nullptr, copy ? live::effectiveSpan(*copy, app, selectedSpanId.get()) : nullptr);
  return copy;
}
// This reference, like the guides' below, lasts only until the tree is rebuilt; a holder that must
// outlast that takes the shared version.
const std::vector<TraceViewerSample::Span>& State::visibleSpans() { return *spanTree().spans; }
const TraceViewerGuideTable& State::spanGuides() { return *spanTree().guides; }
std::shared_ptr<const std::vector<TraceViewerSample::Span>> State::sharedVisibleSpans() { return spanTree().spans; }
std::shared_ptr<const TraceViewerGuideTable> State::sharedSpanGuides() { return spanTree().guides; }
const std::string& State::agentTitle() { return spanTree().agentTitle; }
const State::AgentSubtitle& State::agentSubtitle() { return spanTree().agentSubtitle; }
std::optional<SpanStatus> State::agentStatus() { return spanTree().agentStatus; }
const std::optional<SpanRun>& State::agentRun() { return spanTree().agentRun; }

const std::optional<TraceAxis>& State::waterfallAxis() { return spanTree().waterfallAxis; }

}  // namespace skorvel
