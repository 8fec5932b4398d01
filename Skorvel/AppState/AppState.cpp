/*
 * Keeps the main window's state in step with the traces on disk. The watcher, the receiver, the
 * live poll and some settings ask the reload coordinator for a load; performTraceLoad then reads
 * on a worker, replaces the list through setTraces and repairs the selection and pins that refer
 * to it. Delayed and asynchronous callbacks hold a weak reference to lifetime_, which the
 * destructor drops first, so that late ones do nothing. Graph and enrichment work carries a
 * selection token, and a result whose token is no longer current is thrown away.
 */
#include "Skorvel/AppState/AppState.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Services/FreeMemory.h"
#include "Platform/Services/StandardFolders.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/TraceRetention.h"
#include "Skorvel/AppState/UnloadedTraceFilesBanner.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "Skorvel/Ingestion/Ollama/OllamaLogTraceLoader.h"
#include "Skorvel/Services/InsightsService.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"

namespace skorvel {

namespace fs = std::filesystem;
namespace pc = platform::concurrency;
namespace tk = zolva::tracekit;

namespace {

// Retention passes run on the worker pool; the owner waits for them when it goes away so that no
// pass outlives the folder it was given.
struct PassTracker {
  std::mutex mutex;
  std::condition_variable idle;
  // Counts passes from the moment they are queued, not from when they begin, and is touched only
  // under the mutex.
  int running = 0;
};

// One tracker serves the whole process, so a waiting owner also waits for passes of other
// instances. Each pass takes its own shared copy, which keeps the mutex alive until the pass has
// let go of it.
std::shared_ptr<PassTracker>& passTracker() {
  static auto tracker = std::make_shared<PassTracker>();
  return tracker;
}

std::int64_t clampInt(std::int64_t value, std::int64_t low, std::int64_t high) {
  return std::clamp(value, low, high);
}

// The chain of tie-breakers gives the same traces the same order after each load, which std::sort
// alone does not promise for equal elements. Times run downwards but ids upwards, here as in
// oldestFirstLess, so ties on all three times come out alike in both orders.
bool newestFirstLess(const tk::Trace& a, const tk::Trace& b) {
  if (a.startTime() != b.startTime()) return a.startTime() > b.startTime();
  if (a.endTime() != b.endTime()) return a.endTime() > b.endTime();
  if (a.fileTimestamp() != b.fileTimestamp()) return a.fileTimestamp() > b.fileTimestamp();
  if (a.id() != b.id()) return a.id() < b.id();
  return a.traceID() < b.traceID();  // same order as the lower-case hex text
}

bool oldestFirstLess(const tk::Trace& a, const tk::Trace& b) {
  if (a.startTime() != b.startTime()) return a.startTime() < b.startTime();
  if (a.endTime() != b.endTime()) return a.endTime() < b.endTime();
  if (a.fileTimestamp() != b.fileTimestamp()) return a.fileTimestamp() < b.fileTimestamp();
  if (a.id() != b.id()) return a.id() < b.id();
  return a.traceID() < b.traceID();  // same order as the lower-case hex text
}

// These words are compared with rawValue of the source filter in filteredTraces. A spelling
// changed on one side only would make that filter hide its traces.
std::string_view openClawSourceRaw(const tk::Trace& trace) {
  switch (TraceRuntimeClassifier::openClawSource(trace)) {
    case OpenClawTraceSource::gateway: return "gateway";
    case OpenClawTraceSource::diagnostics: return "diagnostics";
    case OpenClawTraceSource::other: return "other";
  }
  return "other";
}

// The receiver's start failure, with the way to another port: there is no control for it on screen.
std::string receiverStartFailure(std::uint16_t port, std::string_view reason) {
  // The full stop is added only where the reason lacks one: "Address in use" becomes "Address in
  // use." while "Access denied." stays as it is.
  return fmt::format("Could not start OTLP receiver on port {}: {}{} To use another port, quit Skorvel, set {}=PORT "
                     "in {} and start it again.",
                     port, reason, reason.ends_with('.') ? "" : ".", SettingsKey::otlpReceiverPort,
                     platform::services::StandardFolders::userDefaultsFile().string());
}

bool isMissingFileFailure(const tk::TraceLoadFailure& failure) {
  const auto* fileError = std::get_if<tk::TraceFileError>(&failure.error);
  return fileError != nullptr && fileError->kind == tk::TraceFileError::Kind::fileMissing;
}

}  // namespace

// Carries everything the worker produced back across the await. When the listing failed, merged
// stays empty and the Ollama traces are still in ollamaLoad; when it succeeded, they have been
// moved into merged.
struct AppState::TraceLoadExecution {
  std::expected<tk::TraceLoadResult, std::error_code> result;
  OllamaLogTraceLoadResult ollamaLoad;
  // After a successful listing: the loaded traces and Ollama's, merged off the main thread.
  std::vector<tk::Trace> merged;
  // The counts are kept apart because the merge empties the vectors they were taken from.
  std::size_t loadedTraceCount = 0;
  std::size_t ollamaTraceCount = 0;
};

AppState::AppState(AppStateEnvironment environment) : environment_(std::move(environment)) {
  // Start values from the settings; the accessors apply the fallbacks and clamps.
  AppSettings::defaults();
  tracePageSize_.set(AppSettings::tracePageSize());
  requestedTraceFileCount_.set(AppSettings::tracePageSize());
  isOTLPReceiverBindAll_.set(AppSettings::isOTLPReceiverBindAll());
  runtimeFilter_.set(AppSettings::runtimeFilter());
  timelineZoomScale_.set(AppSettings::timelineZoomScale());
  timelineMaxEventMarkers_.set(AppSettings::timelineMaxEventMarkers());
  traceTreePresentationMode.set(AppSettings::traceTreePresentationMode());
  isTraceEnrichmentEnabled_.set(AppSettings::isTraceEnrichmentEnabled());
  isTraceEnrichmentPayloadsEnabled_.set(AppSettings::isTraceEnrichmentPayloadsEnabled());
  traceEnrichmentMaxLatencyMs_.set(AppSettings::traceEnrichmentMaxLatencyMs());
  isOpenClawGatewayCaptureEnabled_.set(AppSettings::isOpenClawGatewayCaptureEnabled());
  openClawGatewayEndpoint_.set(AppSettings::openClawGatewayEndpoint());
  openClawGatewayAuthMode_.set(AppSettings::openClawGatewayAuthMode());
  openClawSourceFilter_.set(AppSettings::openClawSourceFilter());
  isOllamaMonitoringEnabled_.set(AppSettings::isOllamaMonitoringEnabled());
  // The token is read where it is used (bearer mode) or where an old copy in user defaults waits to
  // move: otherwise the start would reach the secure store for nothing.
  if (openClawGatewayAuthMode_.peek() == OpenClawGatewayAuthMode::bearer || hasLegacyGatewayToken()) loadGatewayToken();
  // The helpers come before any data: the demo branch and the artifact load below use
  // evaluations_, and a finished load uses enrichment_.
  evaluations_ = std::make_unique<AppStateEvaluations>(*this, environment_.evalStore, environment_.evalRunner);
  enrichment_ = std::make_unique<TraceEnrichmentOrchestrator>(environment_.enrichmentCoordinator);
  openClaw_ = std::make_unique<OpenClawIntegration>(environment_.openClaw);
  traceNavigation_ = std::make_unique<AppStateTraceNavigation>(*this);

  // Has to be set before the first request, since each load starts from a copy of loader_.
  loader_ = makeLoader(AppSettings::tracesDirectoryURL());

  // Demo mode ends the construction here, with no load, no device discovery, no watcher and no
  // receiver.
  if (environment_.demoData) {
    applyDemoData(*environment_.demoData);
    return;
  }
  evaluations_->loadEvalArtifacts();
  traceReloadCoordinator().request(true);
  startDeviceDiscovery();
  // The folder is still read once without live sources; only the watcher and the receiver are left
  // out.
  if (!environment_.startsLiveSources) return;
  if (AppSettings::isWatchingTracesDirectory()) startWatching();
  if (AppSettings::isOTLPReceiverEnabled()) startOTLPReceiver();
}

AppState::~AppState() {
  // Goes first, so that callbacks already queued find the weak reference expired and return before
  // touching a member.
  lifetime_.reset();
  // At shutdown the main executor can be gone before this object; there is then no delayed job
  // left to cancel.
  if (pc::hasMainExecutor()) {
    if (telemetryThrottleJob_ != 0) pc::mainExecutor().cancelDelayed(telemetryThrottleJob_);
    if (livePollJob_ != 0) pc::mainExecutor().cancelDelayed(livePollJob_);
  }
  if (coordinator_) coordinator_->cancel();
  for (auto& task : graphTasks_) task.cancel();
  streamingController_.reset();
  // The callbacks are cleared before the stop, so a state change reported while stopping cannot
  // call into an object that is being destroyed.
  if (const auto& receiver = otlpReceiver_.peek()) {
    receiver->onTracesReceived = nullptr;
    receiver->onLifecycleStateChange = nullptr;
    receiver->stop();
  }
  if (const auto& watcher = watcher_.peek()) watcher->stop();
  // Blocks until no pass is queued or running. The local copy keeps the tracker alive during the
  // wait, and the predicate makes a wake-up with passes still open go back to waiting.
  auto tracker = passTracker();
  std::unique_lock lock(tracker->mutex);
  tracker->idle.wait(lock, [&] { return tracker->running == 0; });
}

void AppState::writeLog(std::string line) const {
  if (environment_.writeLogLine) {
    environment_.writeLogLine(std::move(line));
  } else {
    AppLog::shared().writeLine(std::move(line));
  }
}

tk::TraceLoader AppState::makeLoader(const fs::path& folder) const {
  tk::TraceLoader loader;
  loader.locator.tracesDirectoryURL = folder;
  loader.reader.maxFileSizeBytes = kMaxTraceFileBytes;
  return loader;
}

// ---- Gateway token -------------------------------------------------------------------------------

bool AppState::hasLegacyGatewayToken() {
  auto legacy = AppSettings::defaults().stringForKey(SettingsKey::legacyOpenClawGatewayBearerToken);
  return legacy && !legacy->empty();
}

void AppState::loadGatewayToken() {
  // Set before the read and whatever its result: a store that gave nothing is not asked again by a
  // later switch to bearer mode.
  gatewayTokenLoaded_ = true;
  openClawGatewayBearerToken_.set(readGatewayToken());
}

std::string AppState::readGatewayToken() {
  // A store supplied by the environment takes precedence over the one made from the settings.
  auto store = environment_.secureStore ? environment_.secureStore : AppSettings::makeTokenStore();
  if (!store) return {};
  // The result has two levels: the outer one says whether the store could be read, the inner one
  // whether it holds an entry. Only a readable store without an entry goes on to the old copy in
  // user defaults.
  auto item = store->readData(gatewayTokenAccount);
  // A store that cannot be read gives no token; the token never falls back to user defaults.
  if (!item) return {};
  if (*item) return std::string((*item)->begin(), (*item)->end());
  auto& defaults = AppSettings::defaults();
  auto legacy = defaults.stringForKey(SettingsKey::legacyOpenClawGatewayBearerToken);
  if (!legacy || legacy->empty()) return {};
  platform::services::SecureBytes bytes(legacy->begin(), legacy->end());
  // The copy in user defaults goes only once the secure store holds it.
  if (store->writeData(bytes, gatewayTokenAccount)) {
    defaults.removeObject(SettingsKey::legacyOpenClawGatewayBearerToken);
  }
  // Returned even when the write failed: the token works for this run, and the copy left in user
  // defaults is tried again at the next read.
  return *legacy;
}

void AppState::setOpenClawGatewayBearerToken(std::string token) {
  // Marks the token as known, so that a later switch to bearer mode does not read the store over
  // the value just given.
  gatewayTokenLoaded_ = true;
  openClawGatewayBearerToken_.set(token);
  auto store = environment_.secureStore ? environment_.secureStore : AppSettings::makeTokenStore();
  if (!store) return;
  // An empty token means removal, not an empty entry. The tracked value has changed by now, so a
  // failure below concerns only what the next start will find.
  if (token.empty()) {
    // A token the store still holds would come back at the next start: say so.
    if (!store->deleteData(gatewayTokenAccount)) {
      errorMessage = std::string("Could not remove the OpenClaw gateway token from the secure store.");
    }
  } else if (!store->writeData(platform::services::SecureBytes(token.begin(), token.end()), gatewayTokenAccount)) {
    errorMessage = std::string("Could not store the OpenClaw gateway token in the secure store.");
  }
}

// ---- Settings with assignment effects ------------------------------------------------------------

void AppState::setTracePageSize(std::int64_t value) {
  // Both limits are allowed values: 10 becomes 25, 9000 becomes 5000, and 300 stays 300.
  const std::int64_t clamped = clampInt(value, 25, 5000);
  tracePageSize_.set(clamped);
  AppSettings::setTracePageSize(clamped);
  // The requested count only rises here. Going from 300 to 500 lifts a request of 300 to 500,
  // while going from 500 to 100 leaves 500 in place until a load that resets pagination.
  if (requestedTraceFileCount_.peek() < clamped) requestedTraceFileCount_.set(clamped);
}

// The bind address is fixed when the receiver's configuration is built, so a started receiver has
// to be restarted. The member is set first because that start reads it.
void AppState::setOTLPReceiverBindAll(bool value) {
  isOTLPReceiverBindAll_.set(value);
  AppSettings::setOTLPReceiverBindAll(value);
  const auto& receiver = otlpReceiver_.peek();
  if (receiver && receiver->isStarted()) startOTLPReceiver();
}

// No reload is needed: filteredTraces applies the filter each time it is called.
void AppState::setRuntimeFilter(TraceRuntimeFilter value) {
  runtimeFilter_.set(value);
  AppSettings::setRuntimeFilter(value);
}

void AppState::setOpenClawSourceFilter(OpenClawTraceSourceFilter value) {
  openClawSourceFilter_.set(value);
  AppSettings::setOpenClawSourceFilter(value);
}

void AppState::setTimelineZoomScale(double value) {
  // Values from 0.5 to 5.0 pass unchanged; 0.2 becomes 0.5 and 7 becomes 5.0.
  const double clamped = value <= 0.5 ? 0.5 : (value > 5.0 ? 5.0 : value);
  timelineZoomScale_.set(clamped);
  AppSettings::setTimelineZoomScale(clamped);
}

void AppState::setTimelineMaxEventMarkers(std::int64_t value) {
  const std::int64_t clamped = clampInt(value, 200, 25000);
  timelineMaxEventMarkers_.set(clamped);
  AppSettings::setTimelineMaxEventMarkers(clamped);
}

void AppState::setTraceEnrichmentEnabled(bool value) {
  isTraceEnrichmentEnabled_.set(value);
  AppSettings::setTraceEnrichmentEnabled(value);
}

void AppState::setTraceEnrichmentPayloadsEnabled(bool value) {
  isTraceEnrichmentPayloadsEnabled_.set(value);
  AppSettings::setTraceEnrichmentPayloadsEnabled(value);
}

void AppState::setTraceEnrichmentMaxLatencyMs(std::int64_t value) {
  // The member keeps what was assigned; the stored value is clamped.
  traceEnrichmentMaxLatencyMs_.set(value);
  AppSettings::setTraceEnrichmentMaxLatencyMs(clampInt(value, 200, 10000));
}

void AppState::setOpenClawGatewayCaptureEnabled(bool value) {
  isOpenClawGatewayCaptureEnabled_.set(value);
  AppSettings::setOpenClawGatewayCaptureEnabled(value);
}

void AppState::setOpenClawGatewayEndpoint(std::string value) {
  // The setting is written first, because the move below takes the text out of value.
  AppSettings::setOpenClawGatewayEndpoint(value);
  openClawGatewayEndpoint_.set(std::move(value));
}

void AppState::setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode value) {
  openClawGatewayAuthMode_.set(value);
  AppSettings::setOpenClawGatewayAuthMode(value);
  // The secure store is reached at the first switch to bearer mode; later switches use the token
  // already in memory.
  if (value == OpenClawGatewayAuthMode::bearer && !gatewayTokenLoaded_) loadGatewayToken();
}

void AppState::setOllamaMonitoringEnabled(bool value) {
  isOllamaMonitoringEnabled_.set(value);
  AppSettings::setOllamaMonitoringEnabled(value);
  // Ollama traces enter the list only during a load, so the change shows after a new one. Demo
  // data is never reloaded.
  if (!isDemoMode_.peek()) traceReloadCoordinator().request(true);
}

// ---- Reload coordination -------------------------------------------------------------------------

TraceReloadCoordinator& AppState::traceReloadCoordinator() {
  // Made at the first use and then kept, so requests from all sources meet in one coordinator.
  if (!coordinator_) {
    std::weak_ptr<int> alive = lifetime_;
    coordinator_ = TraceReloadCoordinator::make([this, alive](bool reset) -> pc::Task<void> {
      // A run that begins after the owner is gone gets a task that does nothing. The little lambda
      // captures nothing on purpose: its coroutine would outlive the lambda object and any
      // captures in it.
      if (alive.expired()) return [] () -> pc::Task<void> { co_return; }();
      return performTraceLoad(reset);
    });
  }
  return *coordinator_;
}

// Asks for a load without a pagination reset, so files the user already paged in stay in the list.
void AppState::requestReload() {
  if (isDemoMode_.peek()) return;
  traceReloadCoordinator().request(false);
}

// Folds a burst of changes into one reload. The first call starts the delay and later calls return
// while it runs, without extending it, so a steady stream of changes cannot put the reload off for
// ever.
void AppState::requestTelemetryDrivenReload() {
  if (telemetryThrottleJob_ != 0) return;
  std::weak_ptr<int> alive = lifetime_;
  telemetryThrottleJob_ = pc::mainExecutor().postAfter(telemetryThrottle, [this, alive] {
    if (alive.expired()) return;
    // Cleared before the request, so that a change arriving from now on can start the next delay.
    telemetryThrottleJob_ = 0;
    if (!isDemoMode_.peek()) traceReloadCoordinator().request(false);
  });
}

// Also drops the reload that was waiting for the delay to end. An id of 0 stands for no job, here
// and for the live poll.
void AppState::cancelTelemetryThrottle() {
  if (telemetryThrottleJob_ == 0) return;
  pc::mainExecutor().cancelDelayed(telemetryThrottleJob_);
  telemetryThrottleJob_ = 0;
}

void AppState::setLiveMode(bool on) {
  isLiveMode_.set(on);
  if (on) {
    startLivePolling();
  } else {
    cancelLivePolling();
  }
}

void AppState::cancelLivePolling() {
  if (livePollJob_ == 0) return;
  pc::mainExecutor().cancelDelayed(livePollJob_);
  livePollJob_ = 0;
}

// The old poll is cancelled first, so that two chains of ticks never run side by side. The ids
// already in the list are recorded so that only traces found later count as new.
void AppState::startLivePolling() {
  cancelLivePolling();
  std::set<std::string> ids;
  for (const auto& trace : traces_.peek()) ids.insert(trace.id());
  knownTraceIDs_.set(std::move(ids));
  // Live mode brings the watcher with it, but cancelling the poll does not stop the watcher again.
  if (!watcher_.peek()) startWatching();
  scheduleLivePoll();
}

// Each tick posts the next one itself, also when it skipped its reload. The chain ends when the
// job is cancelled or the owner is gone.
void AppState::scheduleLivePoll() {
  std::weak_ptr<int> alive = lifetime_;
  livePollJob_ = pc::mainExecutor().postAfter(livePollInterval, [this, alive] {
    if (alive.expired()) return;
    livePollJob_ = 0;
    // A tick that finds a load running is skipped, not folded.
    if (!isLoading_.peek() && !isDemoMode_.peek()) traceReloadCoordinator().request(false);
    scheduleLivePoll();
  });
}

// ---- Trace load ----------------------------------------------------------------------------------

void AppState::startRetentionPass() {
  const fs::path folder = AppSettings::tracesDirectoryURL();
  const std::int64_t days = AppSettings::traceRetentionDays();
  // A retention of zero or fewer days turns pruning off, so no files are deleted.
  if (days <= 0) return;
  auto writeLine = environment_.writeLogLine;
  // The worker gets a log function of its own rather than writeLog, which would need this object
  // on another thread.
  if (!writeLine) writeLine = [](std::string line) { AppLog::shared().writeLine(std::move(line)); };
  auto tracker = passTracker();
  {
    // Counted before the post: a pass still waiting in the pool would otherwise be missed by the
    // destructor's wait.
    std::lock_guard lock(tracker->mutex);
    ++tracker->running;
  }
  pc::WorkerPool::shared().post([tracker, folder, days, writeLine = std::move(writeLine)] {
    TraceRetention::prune(folder, days, std::chrono::system_clock::now(), writeLine);
    // The count changes under the mutex that the destructor's predicate is checked with; without
    // it the wake-up could fall between that check and the wait.
    std::lock_guard lock(tracker->mutex);
    --tracker->running;
    tracker->idle.notify_all();
  });
}

// Works in two halves around one await. The first copies what the worker needs out of the members,
// the worker lists, reads and merges, and the second publishes the outcome and repairs what
// depended on the old list.
pc::Task<void> AppState::performTraceLoad(bool resetPagination) {
  std::weak_ptr<int> alive = lifetime_;
  const std::int64_t pageSize = tracePageSize_.peek();
  // With a page of 300 and 900 files asked for before, a reset goes back to 300 and a plain reload
  // asks for 900 again.
  const std::int64_t requested =
      resetPagination ? pageSize : std::max(requestedTraceFileCount_.peek(), pageSize);
  requestedTraceFileCount_.set(requested);

  // Pruning is queued, not awaited, so files can vanish while this load reads the folder; failures
  // of that kind are dropped further down.
  startRetentionPass();
  isLoading_.set(true);
  errorMessage = std::nullopt;

  const std::size_t previousCount = traces_.peek().size();
  const bool wasSelected = selectedTrace_.peek().has_value();
  // The ids are copied out because the list is about to be replaced, and the selected trace has to
  // be found again in the new one.
  std::optional<std::string> selectedID;
  std::optional<tk::TelemetryTraceId> selectedTraceID;
  if (wasSelected) {
    selectedID = selectedTrace_.peek()->id();
    selectedTraceID = selectedTrace_.peek()->traceID();
  }

  // The job gets a copy, so a folder chosen during the load changes loader_ without disturbing the
  // worker.
  const tk::TraceLoader loader = loader_;
  const bool ollama = isOllamaMonitoringEnabled_.peek();
  const fs::path ollamaFolder =
      environment_.ollamaLogsDirectory ? *environment_.ollamaLogsDirectory : OllamaLogTraceLoader::defaultLogsDirectoryURL();
  auto job = [loader, requested, ollama, ollamaFolder] {
    TraceLoadExecution execution{loader.loadTracesWithFailures(requested), {}, {}, 0, 0};
    if (ollama) execution.ollamaLoad = OllamaLogTraceLoader::loadRecent(requested, ollamaFolder);
    // Taken before the merge below moves the Ollama traces away.
    execution.ollamaTraceCount = execution.ollamaLoad.traces.size();
    if (execution.result) {
      execution.loadedTraceCount = execution.result->traces.size();
      // The files' traces are given to the merge: the pieces of a trace written in several files
      // hand their spans over rather than being copied.
      execution.merged = mergeTraces(std::move(execution.result->traces), std::move(execution.ollamaLoad.traces));
    }
    // The decode threads' file bytes and parsers are freed by now, in arenas of their own: handed
    // back, so that resident memory follows what the traces hold rather than the load's peak.
    platform::services::returnFreeMemoryToSystem();
    return execution;
  };
  TraceLoadExecution execution = co_await pc::runOnWorker(std::move(job));
  // The object may have been destroyed during the await, so no member can be used before this
  // check.
  if (alive.expired()) co_return;

  const auto ollamaCount = static_cast<std::int64_t>(execution.ollamaTraceCount);
  // A folder that could not be listed still leaves the Ollama traces to show. They go in without
  // the merge step, which the worker runs only after a good listing.
  if (!execution.result) {
    errorMessage = execution.result.error().message();
    unloadedTraceFiles_.set({});
    loadedTraceFileCount_.set(ollamaCount);
    totalTraceFileCount_.set(execution.ollamaLoad.totalEntries);
    // Has to precede the calls below, which prune and restore against the new list.
    setTraces(std::move(execution.ollamaLoad.traces));
    pruneEnrichmentState(traces_.peek());
    restoreSelection(selectedID, selectedTraceID, wasSelected, true);
    prunePins();
  } else {
    tk::TraceLoadResult& result = *execution.result;
    // A file pruned or removed between listing and reading is gone, not broken.
    std::erase_if(result.failures, isMissingFileFailure);
    loadedTraceFileCount_.set(result.loadedFileCount + ollamaCount);
    totalTraceFileCount_.set(result.totalFileCount + execution.ollamaLoad.totalEntries);
    // The saved count is used because the merge emptied the result's own vector. It counts traces
    // before Ollama's were added and pieces were joined.
    const std::size_t loaded = execution.loadedTraceCount;
    setTraces(std::move(execution.merged));
    pruneEnrichmentState(traces_.peek());
    writeLog(fmt::format("[INFO] trace.load_success dir={} loaded={} failures={} totalFiles={}",
                         AppLog::field(AppSettings::tracesDirectoryURL().string()), loaded, result.failures.size(),
                         result.totalFileCount));
    // Growth of the list is what counts as an arrival: going from 10 to 12 traces stamps the time,
    // a reload that ends at 10 again does not.
    if (traces_.peek().size() > previousCount) {
      const double now = platform::foundation::currentDate();
      lastTraceReceivedAt_.set(now);
      // The first read of a folder finds what was there before: no arrival, so nothing reads live.
      if (folderReadBefore_) lastTraceArrivalAt_.set(now);
    }
    folderReadBefore_ = true;
    restoreSelection(selectedID, selectedTraceID, wasSelected, false);
    prunePins();
    publishUnloadedTraceFiles(result);
  }

  // The selection now holds the freshly read copy of the trace, so an existing graph is handed its
  // latest spans.
  if (selectedTrace_.peek() && streamingController_) streamingController_->update(*selectedTrace_.peek());

  if (isLiveMode_.peek()) {
    std::set<std::string> all;
    // Points into the current list; selectTrace takes a copy and leaves that list in place, so the
    // pointer stays good.
    const tk::Trace* newest = nullptr;
    for (const auto& trace : traces_.peek()) {
      all.insert(trace.id());
      if (knownTraceIDs_.peek().contains(trace.id())) continue;
      // Among unseen traces the latest file timestamp wins, and on a tie the one that comes first
      // in the list.
      if (newest == nullptr || trace.fileTimestamp() > newest->fileTimestamp()) newest = &trace;
    }
    if (newest != nullptr) selectTrace(*newest);
    // Replaced rather than added to, so a trace that disappears and later returns counts as new
    // again.
    knownTraceIDs_.set(std::move(all));
  }

  // A large selection is enriched by reloads once something asked for its graph or its
  // enrichment (a view that shows it), so what it shows stays fresh as the trace grows.
  if (const auto& selected = selectedTrace_.peek();
      selected && (graphSelectionToken_ == selectionToken_ || enrichment_->hasSnapshotOrTask(*selected)))
    requestEnrichment(*selected);
  // Cleared last: live ticks skip their reload for as long as this is set.
  isLoading_.set(false);
}

void AppState::publishUnloadedTraceFiles(const tk::TraceLoadResult& result) {
  const std::string receiverURL = fmt::format("http://localhost:{}/v1/traces", AppSettings::otlpReceiverPort());
  std::vector<UnloadedTraceFile> unloaded;
  // Failures come first and skipped files after them in one list, and each entry is also logged.
  // The log lines are written before the move, which empties the texts.
  for (const auto& failure : result.failures) {
    UnloadedTraceFile file{failure.file.filename().string(), failure.problem.text(failure.file, receiverURL)};
    writeLog(fmt::format("[ERROR] trace.load_failure file={} error={} reason={}", AppLog::field(file.fileName),
                         AppLog::field(tk::description(failure.error)), AppLog::field(file.reason)));
    unloaded.push_back(std::move(file));
  }
  // The OpenClaw diagnostics folder holds the gateway's own files, which its source reads.
  const bool othersBelongHere = !isUsingOpenClawDiagnosticsDirectory();
  for (const auto& skipped : result.skipped) {
    if (skipped.problem.kind == tk::TraceFileProblem::Kind::notTraceFileName && !othersBelongHere) continue;
    UnloadedTraceFile file{skipped.file.filename().string(), skipped.problem.text(skipped.file, receiverURL)};
    writeLog(fmt::format("[ERROR] trace.load_skipped file={} reason={}", AppLog::field(file.fileName),
                         AppLog::field(file.reason)));
    unloaded.push_back(std::move(file));
  }
  // The load cleared the message when it began, so the banner is set anew each time files remain
  // unloaded. With none left, the flag for showing them is switched off too.
  if (!unloaded.empty()) errorMessage = unloadedTraceFilesBanner(unloaded.size());
  if (unloaded.empty()) showsUnloadedTraceFiles = false;
  unloadedTraceFiles_.set(std::move(unloaded));
}

// The way in for each new list. The generation rises even if the contents are the same, so it
// tells that the list was replaced, not that it differs.
void AppState::setTraces(std::vector<tk::Trace> traces) {
  traces_.set(std::move(traces));
  tracesGeneration_.set(tracesGeneration_.peek() + 1);  // wraps at 2^64
  reconcileDashboardSelection();
}

// Looks for the earlier selection by id, then by trace id, and gives it up if neither is found.
// The two ids are read only with wasSelected set, so the caller must fill them in that case. If
// nothing was selected before a successful load, whatever was selected meanwhile stays.
void AppState::restoreSelection(const std::optional<std::string>& id,
                                const std::optional<tk::TelemetryTraceId>& traceID, bool wasSelected,
                                bool readFailed) {
  const auto& list = traces_.peek();
  if (wasSelected) {
    auto byID = std::find_if(list.begin(), list.end(), [&](const tk::Trace& t) { return t.id() == *id; });
    if (byID != list.end()) {
      // Set even though the id is the same, because the newly read trace may hold more spans than
      // the old copy.
      selectedTrace_.set(*byID);
    } else {
      auto byTrace =
          std::find_if(list.begin(), list.end(), [&](const tk::Trace& t) { return t.traceID() == *traceID; });
      if (byTrace != list.end()) {
        selectedTrace_.set(*byTrace);
      } else {
        selectedTrace_.set(std::nullopt);
      }
    }
  } else if (readFailed) {
    selectedTrace_.set(std::nullopt);
  }
  // Without a trace no span can stay selected, and its graph goes as well. Moving the token on
  // makes graph and enrichment work begun for the old selection discard itself.
  if (!selectedTrace_.peek()) {
    selectedSpan_.set(std::nullopt);
    if (flowGraphModel_.peek()) {
      ++selectionToken_;
      flowGraphModel_.set(nullptr);
      streamingController_.reset();
    }
  }
}

// Removes pins whose trace has left the list and keeps the others in their order.
void AppState::prunePins() {
  std::unordered_set<std::string> ids;
  for (const auto& trace : traces_.peek()) ids.insert(trace.id());
  std::vector<std::string> kept;
  for (const auto& pin : insightsPinnedTraceIDs.peek()) {
    if (ids.contains(pin)) kept.push_back(pin);
  }
  // Comparing takes two traces, so with fewer pins the comparison is closed. The size is checked
  // before the move empties the vector.
  const bool tooFew = kept.size() < 2;
  insightsPinnedTraceIDs = std::move(kept);
  if (tooFew) isInsightsComparePresented = false;
}

// Keeps the chosen session while it still exists; otherwise the first one takes over, or none if
// there are no sessions.
void AppState::reconcileDashboardSelection() {
  const auto sessions = DashboardSessionBuilder::sessionIDs(traces_.peek());
  const auto& current = dashboardSelectedSessionID.peek();
  if (current && std::find(sessions.begin(), sessions.end(), *current) != sessions.end()) return;
  dashboardSelectedSessionID = sessions.empty() ? std::nullopt : std::optional<std::string>(sessions.front());
}

// Takes both lists by value so that the traces can be moved instead of copied. The secondary ones
// are appended, pieces sharing a trace id are joined, duplicate ids are dropped and the rest is
// sorted newest first.
std::vector<tk::Trace> AppState::mergeTraces(std::vector<tk::Trace> primary, std::vector<tk::Trace> secondary) {
  primary.reserve(primary.size() + secondary.size());
  for (auto& trace : secondary) primary.push_back(std::move(trace));
  std::vector<tk::Trace> coalesced = InsightsService::coalesceTracesByTraceID(std::move(primary));
  // One trace per id, the last one winning.
  std::unordered_map<std::string, std::size_t> lastIndex;
  // Later positions overwrite earlier ones: for the ids a, b, a the map holds a at 2 and b at 1,
  // so the loop below keeps positions 1 and 2.
  for (std::size_t i = 0; i < coalesced.size(); ++i) lastIndex[coalesced[i].id()] = i;
  std::vector<tk::Trace> unique;
  unique.reserve(lastIndex.size());
  for (std::size_t i = 0; i < coalesced.size(); ++i) {
    if (lastIndex[coalesced[i].id()] == i) unique.push_back(std::move(coalesced[i]));
  }
  std::sort(unique.begin(), unique.end(), newestFirstLess);
  return unique;
}

// ---- Ingestion control ---------------------------------------------------------------------------

void AppState::startOTLPReceiver() {
  // Makes this a restart as well. The stop also switches the enabled setting off, and it comes
  // back on only at the end, after a successful start.
  stopOTLPReceiver();
  const std::uint16_t port = AppSettings::otlpReceiverPort();
  errorMessage = std::nullopt;
  const fs::path folder = AppSettings::tracesDirectoryURL();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    AppSettings::setOTLPReceiverEnabled(false);
    errorMessage = fmt::format("OTLP receiver cannot access traces folder ({}): {}", folder.string(), error.message());
    receiverStartError_.set(errorMessage.peek());
    return;
  }
  OTLPReceiverConfiguration configuration;
  configuration.port = port;
  configuration.tracesDirectoryURL = folder;
  configuration.bindAllAddresses = isOTLPReceiverBindAll_.peek();
  configuration.forwardingEndpoints = AppSettings::otlpForwardingEndpoints();
  OTLPReceiverEnvironment receiverEnvironment;
  receiverEnvironment.writeLogLine = environment_.writeLogLine;
  auto receiver = OTLPReceiver::make(std::move(configuration), std::move(receiverEnvironment));

  std::weak_ptr<int> alive = lifetime_;
  receiver->onTracesReceived = [this, alive] {
    if (alive.expired()) return;
    const double now = platform::foundation::currentDate();
    lastTraceArrivalAt_.set(now);
    lastTraceReceivedAt_.set(now);
    requestTelemetryDrivenReload();
  };
  // A weak reference, because a receiver that owned itself through its own callback would never be
  // freed.
  std::weak_ptr<OTLPReceiver> weakReceiver = receiver;
  receiver->onLifecycleStateChange = [this, alive, weakReceiver, port](const OTLPReceiver::LifecycleState& state) {
    if (alive.expired()) return;
    auto current = weakReceiver.lock();
    if (!current) return;
    onReceiverLifecycle(current.get(), port, state);
  };
  // Published before the start: onReceiverLifecycle ignores any receiver but the published one, so
  // a state reported during the start would otherwise be lost.
  otlpReceiver_.set(receiver);
  auto started = receiver->start();
  if (!started) {
    otlpReceiver_.set(nullptr);
    AppSettings::setOTLPReceiverEnabled(false);
    errorMessage = receiverStartFailure(port, started.error().description());
    receiverStartError_.set(errorMessage.peek());
    return;
  }
  // Enabled means that the start was accepted. Whether the receiver is running is set separately,
  // when it reports that it is ready.
  AppSettings::setOTLPReceiverEnabled(true);
}

void AppState::onReceiverLifecycle(const OTLPReceiver* receiver, std::uint16_t port,
                                   const OTLPReceiver::LifecycleState& state) {
  // A receiver stopped or replaced meanwhile no longer speaks for the application.
  if (otlpReceiver_.peek().get() != receiver) return;
  // Ready is the one good state here; any other is handled as a failure that shuts the receiver
  // down and turns its setting off.
  if (state.kind == OTLPReceiver::LifecycleState::Kind::ready) {
    isReceiverRunning_.set(true);
    receiverStartError_.set(std::nullopt);
    return;
  }
  errorMessage = receiverStartFailure(port, state.message);
  receiverStartError_.set(errorMessage.peek());
  isReceiverRunning_.set(false);
  otlpReceiver_.peek()->stop();
  otlpReceiver_.set(nullptr);
  AppSettings::setOTLPReceiverEnabled(false);
}

// Also drops a waiting telemetry reload and forgets the last arrival, so isReceiverLive cannot
// answer true on the strength of old traffic.
void AppState::stopOTLPReceiver() {
  cancelTelemetryThrottle();
  if (const auto& receiver = otlpReceiver_.peek()) receiver->stop();
  otlpReceiver_.set(nullptr);
  lastTraceArrivalAt_.set(std::nullopt);
  isReceiverRunning_.set(false);
  receiverStartError_.set(std::nullopt);
  AppSettings::setOTLPReceiverEnabled(false);
}

void AppState::userStartOTLPReceiver() {
  AppSettings::setOTLPReceiverStoppedByUser(false);
  startOTLPReceiver();
}

// Records that the stop was the user's wish. Internal restarts, such as the one on a change of
// folder, call stopOTLPReceiver directly and leave that record alone.
void AppState::userStopOTLPReceiver() {
  AppSettings::setOTLPReceiverStoppedByUser(true);
  stopOTLPReceiver();
}

void AppState::dismissErrorMessage() {
  errorMessage = std::nullopt;
  receiverStartError_.set(std::nullopt);
}

bool AppState::isReceiverLive(double now, double stalenessInterval) const {
  const auto& receiver = otlpReceiver_.get();
  const auto& arrival = lastTraceArrivalAt_.get();
  if (!receiver || !receiver->isRunning() || !arrival) return false;
  // The limit itself still counts as live: with an interval of 30, an arrival at 70 is live at 100
  // and no longer at 101.
  return now - *arrival <= stalenessInterval;
}

void AppState::configureTracesDirectory(const fs::path& folder) {
  cancelLivePolling();
  const auto& receiver = otlpReceiver_.peek();
  // Remembered before the stop below, after which there is no receiver left to ask.
  const bool receiverWasStarted = receiver && receiver->isStarted();
  if (receiverWasStarted) stopOTLPReceiver();
  // Stored before anything restarts, because the watcher and the receiver take their folder from
  // the settings, not from an argument.
  AppSettings::setTracesDirectoryPath(folder.string());
  loader_ = makeLoader(folder);
  // What the new folder already holds is not an arrival, so its first read must not make anything
  // look live.
  folderReadBefore_ = false;
  if (!isDemoMode_.peek()) traceReloadCoordinator().request(true);
  if (AppSettings::isWatchingTracesDirectory()) startWatching();
  if (receiverWasStarted) startOTLPReceiver();
  if (isLiveMode_.peek()) startLivePolling();
}

void AppState::startWatching() {
  // Ends the previous watcher and turns the setting off, so a failure below leaves watching off in
  // the settings too.
  stopWatching();
  const fs::path folder = AppSettings::tracesDirectoryURL();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    errorMessage = "Could not watch traces folder: " + error.message();
    return;
  }
  std::weak_ptr<int> alive = lifetime_;
  TraceDirectoryWatcherEnvironment watcherEnvironment;
  watcherEnvironment.queue = environment_.watcherQueue;
  auto watcher = TraceDirectoryWatcher::make(
      folder, watcherDebounceMilliseconds,
      [this, alive] {
        if (!alive.expired()) requestTelemetryDrivenReload();
      },
      watcherEnvironment);
  // The raw pointer serves to tell which watcher is speaking; a shared one would make the watcher
  // own itself through its callback.
  watcher->onFolderLost = [this, alive, lost = watcher.get()] {
    if (!alive.expired()) tracesFolderLost(*lost);
  };
  auto started = watcher->start();
  if (!started) {
    errorMessage = "Could not watch traces folder: " + started.error().description();
    return;
  }
  // Kept only once it has started; after a failure the local pointer is the last owner and the
  // watcher goes away.
  watcher_.set(std::move(watcher));
  AppSettings::setWatchingTracesDirectory(true);
}

// A reload waiting for the delay is dropped too, so a change seen just before the stop does not
// trigger a load.
void AppState::stopWatching() {
  cancelTelemetryThrottle();
  if (const auto& watcher = watcher_.peek()) {
    watcher->stop();
    watcher_.set(nullptr);
  }
  AppSettings::setWatchingTracesDirectory(false);
}

void AppState::tracesFolderLost(const TraceDirectoryWatcher& watcher) {
  if (watcher_.peek().get() != &watcher) return;  // a watcher replaced since
  // Off as the user's stop turns it off, so the menu's check mark and the header agree; a reload
  // would clear the reason before it is read, and the traces shown stay until the next one.
  stopWatching();
  errorMessage = std::string(tracesFolderLostMessage);
}

// ---- Selection, filters and navigation -----------------------------------------------------------

std::vector<tk::Trace> AppState::filteredTraces() const {
  // Trimmed and lower-cased once, so " Foo " searches for "foo" and a query of blanks alone
  // filters nothing.
  const std::string query =
      platform::foundation::lowercased(platform::foundation::trimWhitespace(searchQuery.get()));
  const auto sourceFilter = openClawSourceFilter_.get();
  const auto runtime = runtimeFilter_.get();
  const bool errorsOnly = showOnlyErrors.get();
  std::vector<tk::Trace> result;
  for (const auto& trace : traces_.get()) {
    if (sourceFilter != OpenClawTraceSourceFilter::all && openClawSourceRaw(trace) != rawValue(sourceFilter)) continue;
    if (runtime != TraceRuntimeFilter::all && TraceRuntimeClassifier::detectRuntime(trace) != runtime) continue;
    if (errorsOnly && !trace.hasError()) continue;
    result.push_back(trace);
  }
  // The sorts are stable, so traces of equal duration keep the order they have in traces_.
  switch (traceSortOrder.get()) {
    case TraceSortOrder::newestFirst: std::stable_sort(result.begin(), result.end(), newestFirstLess); break;
    case TraceSortOrder::oldestFirst: std::stable_sort(result.begin(), result.end(), oldestFirstLess); break;
    case TraceSortOrder::durationDesc:
      std::stable_sort(result.begin(), result.end(),
                       [](const tk::Trace& a, const tk::Trace& b) { return a.duration() > b.duration(); });
      break;
    case TraceSortOrder::durationAsc:
      std::stable_sort(result.begin(), result.end(),
                       [](const tk::Trace& a, const tk::Trace& b) { return a.duration() < b.duration(); });
      break;
  }
  if (query.empty()) return result;
  // A trace stays if its id, its display name or its trace id contains the query. The trace id's
  // text is lower-case already, so it is searched as it is.
  std::erase_if(result, [&](const tk::Trace& trace) {
    return platform::foundation::lowercased(trace.id()).find(query) == std::string::npos &&
           platform::foundation::lowercased(trace.displayName()).find(query) == std::string::npos &&
           trace.traceID().text().find(query) == std::string::npos;
  });
  return result;
}

void AppState::selectTrace(std::optional<tk::Trace> trace) {
  std::optional<std::string> previousID;
  // Read before the selection is replaced, to tell a new trace from another copy of the same one.
  if (selectedTrace_.peek()) previousID = selectedTrace_.peek()->id();
  std::optional<std::string> newID;
  if (trace) newID = trace->id();
  selectedTrace_.set(trace);
  selectedSpan_.set(std::nullopt);
  expandedStreamSpanId = std::nullopt;
  // Choosing the same id again keeps the focus filters; another trace, or none, starts with fresh
  // ones.
  if (newID != previousID) telemetryFocusFilters = TraceTelemetryFocus::Filters{};
  // Moves on for each call, also for the same trace or none, so work begun for earlier calls is
  // recognised as outdated.
  const std::uint64_t token = ++selectionToken_;
  // A large trace's graph and enrichment wait until they are asked for; a small one's cost less
  // than a frame and are ready before anyone asks.
  if (!trace || trace->spanCount() > eagerSelectionWorkSpanCount) {
    // Removed at once, or the previous trace's graph would stay beside the new selection until
    // someone asked for one. For a small trace the old graph remains until its successor is ready.
    flowGraphModel_.set(nullptr);
    streamingController_.reset();
    return;
  }
  std::weak_ptr<int> alive = lifetime_;
  // The enrichment does not wait for the graph: both run on workers side by side. It is asked for
  // once the caller's turn is over, so a selection replaced at once requests nothing.
  pc::mainExecutor().post([this, alive, trace = *trace, token] {
    if (!alive.expired() && token == selectionToken_) requestEnrichment(trace);
  });
  requestSelectedTraceGraph();
}

// Starts at most one build per selection: the token noted here makes repeated calls return at
// once. selectTrace calls it for small traces, while a large one waits for a view to ask.
void AppState::requestSelectedTraceGraph() {
  const auto& selected = selectedTrace_.peek();
  if (!selected || graphSelectionToken_ == selectionToken_) return;
  const std::uint64_t token = selectionToken_;
  graphSelectionToken_ = token;
  // Finished handles are dropped at each request so the list does not grow with every selection;
  // the destructor cancels those that remain.
  std::erase_if(graphTasks_, [](const pc::TaskHandle<void>& task) { return task.isFinished(); });
  // Captures nothing and takes all it needs as parameters. The coroutine keeps copies of its
  // parameters, whereas captures would die with this local lambda while the build is still
  // suspended.
  auto build = [](AppState* self, std::weak_ptr<int> alive, tk::Trace trace, std::uint64_t token) -> pc::Task<void> {
    auto job = [trace] {
      auto model = std::make_shared<FlowGraphModel>();
      model->build(trace);
      return model;
    };
    std::shared_ptr<FlowGraphModel> model = co_await pc::runOnWorker(std::move(job));
    // A graph built for an older selection never replaces the newer one.
    if (alive.expired() || token != self->selectionToken_) co_return;
    // Created before the model is published, so that whoever reacts to the new graph finds its
    // controller in place. It also needs its copy of the pointer before the move below.
    self->streamingController_ =
        std::make_unique<FlowGraphStreamingController>(model, self->environment_.reduceMotion);
    self->flowGraphModel_.set(std::move(model));
  };
  graphTasks_.push_back(pc::spawn(pc::mainExecutor(), build(this, lifetime_, *selected, token)));
}

// Selecting the span that is already selected, or clearing an empty selection, sets nothing. Spans
// are compared by span id alone.
void AppState::selectSpan(std::optional<tk::TelemetrySpan> span) {
  const auto& current = selectedSpan_.peek();
  if (!current && !span) return;
  if (current && span && current->spanId == span->spanId) return;
  selectedSpan_.set(std::move(span));
}

// An id that no session has falls back to the first session, or to none when there are no
// sessions. The trace selection is cleared in either case.
void AppState::selectDashboardSession(std::optional<std::string> id) {
  const auto sessions = DashboardSessionBuilder::sessionIDs(traces_.peek());
  if (id && std::find(sessions.begin(), sessions.end(), *id) != sessions.end()) {
    dashboardSelectedSessionID = id;
  } else {
    dashboardSelectedSessionID = sessions.empty() ? std::nullopt : std::optional<std::string>(sessions.front());
  }
  selectTrace(std::nullopt);
}

void AppState::openTraceInTraces(const tk::Trace& trace, std::optional<tk::TelemetrySpan> span) {
  // Must come before the span is chosen, because selecting a trace clears the selected span.
  selectTrace(trace);
  if (span) selectSpan(std::move(span));
  inspectedSession_.set(std::nullopt);
  showingMissionControl = true;
  activePage = AppPage::traceTree;
  traceWorkspaceSurface = TraceWorkspaceSurface::tree;
}

TraceTelemetryFocus AppState::selectedTraceTelemetryFocus() const {
  const auto& trace = selectedTrace_.get();
  if (!trace) return TraceTelemetryFocus::empty();
  std::vector<tk::TelemetrySpan> spans(trace->spans().begin(), trace->spans().end());
  return TraceTelemetryFocus::build(spans);
}

// ---- Demo mode -----------------------------------------------------------------------------------

void AppState::applyDemoData(const ZolvaViewerDemoData& data) {
  // Set first, since the reload paths test it before they replace the list with files from disk.
  isDemoMode_.set(true);
  setTraces(data.traces);
  const auto& list = traces_.peek();
  std::optional<tk::Trace> chosen;
  for (const auto& trace : list) {
    if (trace.id() == data.selectedTraceID) {
      chosen = trace;
      break;
    }
  }
  // A demo id that matches no trace falls back to the first one, and an empty list leaves nothing
  // selected.
  if (!chosen && !list.empty()) chosen = list.front();
  // Through selectTrace, so the flow graph follows the demo selection.
  selectTrace(chosen);
  // Follows selectTrace, which clears the span, and picks the first span in order so that the
  // details have something to show.
  if (chosen && chosen->orderedSpans().size() > 0) selectedSpan_.set(*chosen->orderedSpans().begin());
  const auto count = static_cast<std::int64_t>(list.size());
  loadedTraceFileCount_.set(count);
  totalTraceFileCount_.set(count);
  // Never below 300: 12 demo traces give 300, while 450 give 450.
  requestedTraceFileCount_.set(std::max<std::int64_t>(count, 300));
  isLoading_.set(false);
  errorMessage = std::nullopt;
  lastTraceReceivedAt_.set(platform::foundation::currentDate());
  lastTraceArrivalAt_.set(platform::foundation::currentDate());
  showingMissionControl = true;
  const auto sessions = DashboardSessionBuilder::sessionIDs(list);
  dashboardSelectedSessionID = sessions.empty() ? std::nullopt : std::optional<std::string>(sessions.front());
  evaluations_->applyDemoArtifacts(data.evalArtifacts);
}

}  // namespace skorvel
