#pragma once
// The main-thread hub every page reads: the loaded traces with their selection, filters and
// navigation, the reload pipeline (one load at a time, folded requests, telemetry throttle, live
// polling), retention pruning, the two live trace sources and the settings the pages change.
// Members notify only when a new value differs (values without equality on every assignment);
// members with a setter persist or act on every assignment.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/Task.h"
#include "Platform/Host/Panels.h"
#include "Platform/Services/SecureStoring.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/App/SettingsEnums.h"
#include "Skorvel/AppState/AppPage.h"
#include "Skorvel/AppState/AppStateEvaluations.h"
#include "Skorvel/AppState/AppStateTraceNavigation.h"
#include "Skorvel/AppState/EveryAssignment.h"
#include "Skorvel/AppState/OpenClawIntegration.h"
#include "Skorvel/AppState/TraceEnrichmentOrchestrator.h"
#include "Skorvel/AppState/TraceListEnums.h"
#include "Skorvel/AppState/TraceReloadCoordinator.h"
#include "Skorvel/AppState/UnloadedTraceFile.h"
#include "Skorvel/FlowGraph/FlowGraphModel.h"
#include "Skorvel/FlowGraph/FlowGraphStreamingController.h"
#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Ingestion/Demo/ZolvaViewerDemoData.h"
#include "Skorvel/Ingestion/Devices/ZolvaDeviceBrowser.h"
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"
#include "Skorvel/Ingestion/Watcher/TraceDirectoryWatcher.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Services/TraceTelemetryFocus.h"
#include "ZolvaTraceKit/Trace.h"
#include "ZolvaTraceKit/TraceLoader.h"

namespace skorvel {

// Collaborators. Unset members fall back to the process-wide ones.
struct AppStateEnvironment {
  std::shared_ptr<platform::services::SecureStoring> secureStore;
  std::optional<ZolvaViewerDemoData> demoData;
  // One application-log line ("[INFO] ..."); AppLog::shared() when unset.
  std::function<void(std::string line)> writeLogLine;
  // "~/.ollama/logs" when unset.
  std::optional<std::filesystem::path> ollamaLogsDirectory;
  // Desktop reduce-motion setting for the live flow-graph reveal.
  std::function<bool()> reduceMotion;
  // Watcher event queue (tests give a manual executor); the watcher's own when unset.
  platform::concurrency::Executor* watcherQueue = nullptr;
  // The evaluation store and runner; an in-memory store and a runner on the shared HTTP client
  // when unset (the coordinator gives the store on disk).
  std::shared_ptr<EvalArtifactStore> evalStore;
  std::shared_ptr<EvalRunner> evalRunner;
  // The enrichment pair (on-device model, then rules) when unset.
  std::shared_ptr<TraceEnrichmentCoordinator> enrichmentCoordinator;
  // The DNS-SD browser behind device discovery; the system's when unset.
  std::function<std::unique_ptr<platform::services::DnsSdBrowser>()> makeDnsSdBrowser;
  // The folder dialog of chooseTracesFolder(); the host's panel when unset.
  std::function<void(const platform::host::OpenFolderOptions&, platform::host::PathCompletion)> chooseFolder;
  OpenClawIntegrationEnvironment openClaw;
  // Whether the OTLP receiver and the folder watcher start as the settings say; off for a
  // program that only looks at the current state (the snapshot tool).
  bool startsLiveSources = true;
};

class AppState final : public platform::ui::Observable {
 public:
  static constexpr std::int64_t kMaxTraceFileBytes = 52'428'800;
  static constexpr platform::concurrency::Duration telemetryThrottle = std::chrono::milliseconds(200);
  static constexpr platform::concurrency::Duration livePollInterval = std::chrono::seconds(2);
  static constexpr int watcherDebounceMilliseconds = 250;
  // The error text when the watched traces folder is deleted or moved away, which stops watching.
  static constexpr const char* tracesFolderLostMessage = "Stopped watching traces folder: the folder was moved or deleted.";
  // About a frame's work: 5,000 spans take 24 ms to build a graph of.
  static constexpr std::size_t eagerSelectionWorkSpanCount = 2000;
  static constexpr const char* gatewayTokenAccount = "skorvel.openClawGatewayBearerToken";

  // Runs the whole start-up on the main thread.
  explicit AppState(AppStateEnvironment environment = {});
  // Stops every timer, task, receiver and watcher it started.
  ~AppState() override;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Trace list and loading.
  const std::vector<zolva::tracekit::Trace>& traces() const { return traces_.get(); }
  void setTraces(std::vector<zolva::tracekit::Trace> traces);
  std::uint64_t tracesGeneration() const { return tracesGeneration_.get(); }
  void setTracesGenerationForTesting(std::uint64_t value) { tracesGeneration_.set(value); }
  std::int64_t loadedTraceFileCount() const { return loadedTraceFileCount_.get(); }
  std::int64_t totalTraceFileCount() const { return totalTraceFileCount_.get(); }
  bool isLoading() const { return isLoading_.get(); }
  std::int64_t tracePageSize() const { return tracePageSize_.get(); }
  void setTracePageSize(std::int64_t value);
  std::int64_t requestedTraceFileCount() const { return requestedTraceFileCount_.get(); }
  bool isLiveMode() const { return isLiveMode_.get(); }
  void setLiveMode(bool on);
  TraceReloadCoordinator& traceReloadCoordinator();
  // The reload commands of the menu and the workspace header.
  void requestReload();

  // Ingestion control.
  const std::shared_ptr<OTLPReceiver>& otlpReceiver() const { return otlpReceiver_.get(); }
  const std::shared_ptr<TraceDirectoryWatcher>& watcher() const { return watcher_.get(); }
  bool isOTLPReceiverBindAll() const { return isOTLPReceiverBindAll_.get(); }
  void setOTLPReceiverBindAll(bool value);
  const std::optional<double>& lastTraceReceivedAt() const { return lastTraceReceivedAt_.get(); }
  const std::optional<double>& lastTraceArrivalAt() const { return lastTraceArrivalAt_.get(); }
  void startOTLPReceiver();
  void stopOTLPReceiver();
  // The start and stop commands a person gives (header, Settings): they also record whether the
  // user wants the receiver off, so an automatic start never undoes a stop.
  void userStartOTLPReceiver();
  void userStopOTLPReceiver();
  // True from the receiver's ready report until it fails, stops or is replaced.
  bool isReceiverRunning() const { return isReceiverRunning_.get(); }
  // Why the last start failed (listener or folder); cleared by a successful start, a stop or a dismissal.
  const std::optional<std::string>& receiverStartError() const { return receiverStartError_.get(); }
  // The shell's dismissal of the error banner.
  void dismissErrorMessage();
  // The files the last trace load could not load or passed over, in the banner's list.
  const std::vector<UnloadedTraceFile>& unloadedTraceFiles() const { return unloadedTraceFiles_.get(); }
  bool isReceiverLive(double now, double stalenessInterval) const;
  // False for a program that only looks at the current state: pages start no receiver either.
  bool startsLiveSources() const { return environment_.startsLiveSources; }
  void configureTracesDirectory(const std::filesystem::path& folder);
  void startWatching();
  void stopWatching();

  // Selection, filters and navigation.
  const std::optional<zolva::tracekit::Trace>& selectedTrace() const { return selectedTrace_.get(); }
  const std::optional<zolva::tracekit::TelemetrySpan>& selectedSpan() const { return selectedSpan_.get(); }
  std::vector<zolva::tracekit::Trace> filteredTraces() const;
  // A trace of up to eagerSelectionWorkSpanCount spans gets its flow graph and enrichment at once;
  // a larger one gets its flow graph only when asked (requestSelectedTraceGraph) and its
  // enrichment when a view that shows it asks (the agent trace's step cards).
  void selectTrace(std::optional<zolva::tracekit::Trace> trace);
  // Builds the selected trace's flow graph unless it is built or building for this selection. No
  // view draws the flow graph (the agent trace makes its own nodes for the rows in view), so
  // nothing asks for a large trace's.
  void requestSelectedTraceGraph();
  void selectSpan(std::optional<zolva::tracekit::TelemetrySpan> span);
  void selectDashboardSession(std::optional<std::string> id);
  void openTraceInTraces(const zolva::tracekit::Trace& trace,
                         std::optional<zolva::tracekit::TelemetrySpan> span = std::nullopt);
  TraceTelemetryFocus selectedTraceTelemetryFocus() const;
  TraceRuntimeFilter runtimeFilter() const { return runtimeFilter_.get(); }
  void setRuntimeFilter(TraceRuntimeFilter value);
  OpenClawTraceSourceFilter openClawSourceFilter() const { return openClawSourceFilter_.get(); }
  void setOpenClawSourceFilter(OpenClawTraceSourceFilter value);
  double timelineZoomScale() const { return timelineZoomScale_.get(); }
  void setTimelineZoomScale(double value);
  std::int64_t timelineMaxEventMarkers() const { return timelineMaxEventMarkers_.get(); }
  void setTimelineMaxEventMarkers(std::int64_t value);
  const std::shared_ptr<FlowGraphModel>& flowGraphModel() const { return flowGraphModel_.get(); }
  const std::optional<SessionSummary>& inspectedSession() const { return inspectedSession_.get(); }
  void setInspectedSession(std::optional<SessionSummary> session) { inspectedSession_.set(std::move(session)); }

  // Plain tracked members the pages read and assign directly.
  platform::ui::Tracked<std::string> searchQuery{std::string()};
  platform::ui::Tracked<bool> showOnlyErrors{false};
  platform::ui::Tracked<TraceSortOrder> traceSortOrder{TraceSortOrder::newestFirst};
  platform::ui::Tracked<std::optional<std::string>> dashboardSelectedSessionID;
  platform::ui::Tracked<TraceTelemetryFocus::Filters> telemetryFocusFilters;
  platform::ui::Tracked<AppPage> activePage{AppPage::dashboard};
  platform::ui::Tracked<TraceWorkspaceSurface> traceWorkspaceSurface{TraceWorkspaceSurface::agentTrace};
  // The Workspace page in its design-playground layout over sample data (the snapshot tool's choice).
  platform::ui::Tracked<bool> workspacePlaygroundLayout{false};
  // Set once at creation (the tree mode from skorvel.traceTreePresentationMode); nothing reads them.
  platform::ui::Tracked<TraceViewMode> traceViewMode{TraceViewMode::events};
  platform::ui::Tracked<TraceTreePresentationMode> traceTreePresentationMode{TraceTreePresentationMode::graph};
  platform::ui::Tracked<bool> showingMissionControl{true};
  platform::ui::Tracked<bool> sidebarCollapsed{false};
  // The agent trace's expanded and selected steps, and the trace they belong to (its hexadecimal
  // trace id): a step's id is its span id, which another trace may use too.
  platform::ui::Tracked<std::set<std::string>> agentTraceExpandedNodeIDs;
  platform::ui::Tracked<std::optional<std::string>> agentTraceSelectedNodeID;
  platform::ui::Tracked<std::optional<std::string>> agentTraceNodesTraceID;
  platform::ui::Tracked<std::optional<std::string>> expandedStreamSpanId;
  platform::ui::Tracked<std::vector<std::string>> insightsPinnedTraceIDs;
  platform::ui::Tracked<bool> isInsightsComparePresented{false};
  platform::ui::Tracked<std::optional<std::string>> errorMessage;
  // Whether the error banner shows its list of unloaded trace files.
  platform::ui::Tracked<bool> showsUnloadedTraceFiles{false};

  // Enrichment settings.
  bool isTraceEnrichmentEnabled() const { return isTraceEnrichmentEnabled_.get(); }
  void setTraceEnrichmentEnabled(bool value);
  bool isTraceEnrichmentPayloadsEnabled() const { return isTraceEnrichmentPayloadsEnabled_.get(); }
  void setTraceEnrichmentPayloadsEnabled(bool value);
  std::int64_t traceEnrichmentMaxLatencyMs() const { return traceEnrichmentMaxLatencyMs_.get(); }
  void setTraceEnrichmentMaxLatencyMs(std::int64_t value);

  // OpenClaw and Ollama settings.
  bool isOpenClawGatewayCaptureEnabled() const { return isOpenClawGatewayCaptureEnabled_.get(); }
  void setOpenClawGatewayCaptureEnabled(bool value);
  const std::string& openClawGatewayEndpoint() const { return openClawGatewayEndpoint_.get(); }
  void setOpenClawGatewayEndpoint(std::string value);
  OpenClawGatewayAuthMode openClawGatewayAuthMode() const { return openClawGatewayAuthMode_.get(); }
  void setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode value);
  // From the secure store once bearer mode uses it (or once set); empty before.
  const std::string& openClawGatewayBearerToken() const { return openClawGatewayBearerToken_.get(); }
  void setOpenClawGatewayBearerToken(std::string token);
  bool isOllamaMonitoringEnabled() const { return isOllamaMonitoringEnabled_.get(); }
  void setOllamaMonitoringEnabled(bool value);

  // Enrichment of the selected and shown traces, cached per trace id.
  std::optional<TraceEnrichmentSnapshot> traceEnrichment(const std::optional<zolva::tracekit::Trace>& trace) const;
  void requestEnrichment(const zolva::tracekit::Trace& trace);
  // Enriches a trace whose id has no snapshot and no task yet: what a view that shows enrichment
  // asks for when it appears, so a large trace is enriched only once something shows it.
  void requestEnrichmentIfAbsent(const zolva::tracekit::Trace& trace);
  // The cached snapshot of the trace's id in place (no copy of its per-span lines), or nullptr.
  const TraceEnrichmentSnapshot* cachedEnrichment(const zolva::tracekit::Trace& trace) const;
  const std::map<std::string, TraceEnrichmentSnapshot>& enrichmentByTraceID() const;
  const std::map<std::string, TraceEnrichmentStatus>& enrichmentStatusByTraceID() const;
  const TraceEnrichmentOrchestrator& traceEnrichmentOrchestrator() const { return *enrichment_; }

  // OpenClaw integration.
  using OpenClawPluginStatus = skorvel::OpenClawPluginStatus;
  const OpenClawPluginStatus& openClawPluginStatus() const { return openClaw_->pluginStatus(); }
  // Points the traces folder at the OpenClaw diagnostics, installs the plugin, starts capture.
  void setupOpenClawTracing();
  void installOpenClawDiagnosticsPlugin();
  bool isUsingOpenClawDiagnosticsDirectory() const;
  void openOpenClawApp();
  // The gateway token for a request to the gateway endpoint; none unless it may be sent there.
  std::optional<std::string> openClawGatewayBearerTokenForRequests() const;

  // Devices announcing themselves on the local network.
  void startDeviceDiscovery();
  const std::vector<ZolvaDiscoveredDevice>& discoveredDevices() const { return discoveredDevices_.get(); }
  std::uint64_t deviceRosterGeneration() const { return deviceRosterGeneration_.get(); }
  const std::optional<std::string>& deviceDiscoveryErrorMessage() const { return deviceDiscoveryErrorMessage_.get(); }
  std::vector<MissionControlDeviceRosterEntry> missionControlDeployedDevices() const;

  // The folder dialog of the traces-folder command.
  void chooseTracesFolder();

  // What the dashboard's snapshot reads; the trace span stays valid until `traces` is next assigned.
  DashboardSnapshotInputs dashboardSnapshotInputs() const;
  // The navigation the dashboard's insight actions drive.
  DashboardTraceNavigation& dashboardTraceNavigation();

  // Demo mode.
  bool isDemoMode() const { return isDemoMode_.get(); }
  bool isInvestorMode() const { return isInvestorMode_.get(); }
  // Set by the demo access sign-in: the window shows the demo badge.
  void setInvestorMode(bool on) { isInvestorMode_.set(on); }
  void applyDemoData(const ZolvaViewerDemoData& data);

  // Evaluation sets, runs, snapshots and the run queue.
  AppStateEvaluations& evaluations() { return *evaluations_; }
  const AppStateEvaluations& evaluations() const { return *evaluations_; }

  // Joins traces sharing a trace id, keeps the last of equal ids and sorts newest first.
  static std::vector<zolva::tracekit::Trace> mergeTraces(std::vector<zolva::tracekit::Trace> primary,
                                                         std::vector<zolva::tracekit::Trace> secondary);

 private:
  struct TraceLoadExecution;

  void writeLog(std::string line) const;
  platform::concurrency::Task<void> performTraceLoad(bool resetPagination);
  void publishUnloadedTraceFiles(const zolva::tracekit::TraceLoadResult& result);
  void startRetentionPass();
  void reconcileDashboardSelection();
  void restoreSelection(const std::optional<std::string>& id, const std::optional<zolva::tracekit::TelemetryTraceId>& traceID,
                        bool wasSelected, bool readFailed);
  void prunePins();
  void requestTelemetryDrivenReload();
  void cancelTelemetryThrottle();
  // The watcher lost its folder and stopped: shown as stopped, with the reason.
  void tracesFolderLost(const TraceDirectoryWatcher& watcher);
  void startLivePolling();
  void scheduleLivePoll();
  void cancelLivePolling();
  void onReceiverLifecycle(const OTLPReceiver* receiver, std::uint16_t port, const OTLPReceiver::LifecycleState& state);
  zolva::tracekit::TraceLoader makeLoader(const std::filesystem::path& folder) const;
  std::string readGatewayToken();
  static bool hasLegacyGatewayToken();
  void loadGatewayToken();
  void pruneEnrichmentState(std::span<const zolva::tracekit::Trace> traces);
  void handleDeviceRoster(const std::vector<ZolvaDiscoveredDevice>& roster);

  AppStateEnvironment environment_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);

  EveryAssignment<std::vector<zolva::tracekit::Trace>> traces_;
  platform::ui::Tracked<std::uint64_t> tracesGeneration_{0};
  platform::ui::Tracked<std::int64_t> loadedTraceFileCount_{0};
  platform::ui::Tracked<std::int64_t> totalTraceFileCount_{0};
  platform::ui::Tracked<bool> isLoading_{false};
  platform::ui::Tracked<std::int64_t> tracePageSize_{300};
  platform::ui::Tracked<std::int64_t> requestedTraceFileCount_{300};
  platform::ui::Tracked<bool> isLiveMode_{false};
  platform::ui::Tracked<std::set<std::string>> knownTraceIDs_;
  platform::concurrency::DelayedJobId telemetryThrottleJob_ = 0;
  platform::concurrency::DelayedJobId livePollJob_ = 0;
  std::shared_ptr<TraceReloadCoordinator> coordinator_;
  zolva::tracekit::TraceLoader loader_;

  platform::ui::Tracked<std::shared_ptr<OTLPReceiver>> otlpReceiver_;
  platform::ui::Tracked<std::shared_ptr<TraceDirectoryWatcher>> watcher_;
  platform::ui::Tracked<bool> isOTLPReceiverBindAll_{false};
  platform::ui::Tracked<bool> isReceiverRunning_{false};
  platform::ui::Tracked<std::optional<std::string>> receiverStartError_;
  platform::ui::Tracked<std::vector<UnloadedTraceFile>> unloadedTraceFiles_;
  platform::ui::Tracked<std::optional<double>> lastTraceReceivedAt_;
  platform::ui::Tracked<std::optional<double>> lastTraceArrivalAt_;

  EveryAssignment<std::optional<zolva::tracekit::Trace>> selectedTrace_;
  platform::ui::Tracked<std::optional<zolva::tracekit::TelemetrySpan>> selectedSpan_;
  platform::ui::Tracked<TraceRuntimeFilter> runtimeFilter_{TraceRuntimeFilter::all};
  platform::ui::Tracked<OpenClawTraceSourceFilter> openClawSourceFilter_{OpenClawTraceSourceFilter::all};
  platform::ui::Tracked<double> timelineZoomScale_{1.0};
  platform::ui::Tracked<std::int64_t> timelineMaxEventMarkers_{1200};
  platform::ui::Tracked<std::shared_ptr<FlowGraphModel>> flowGraphModel_;
  std::unique_ptr<FlowGraphStreamingController> streamingController_;
  EveryAssignment<std::optional<SessionSummary>> inspectedSession_;
  // Bumped by every selection, so a graph built for an older one is dropped.
  std::uint64_t selectionToken_ = 0;
  // The selection whose graph was built or started; its enrichment follows every reload.
  std::uint64_t graphSelectionToken_ = 0;
  std::vector<platform::concurrency::TaskHandle<void>> graphTasks_;

  platform::ui::Tracked<bool> isTraceEnrichmentEnabled_{false};
  platform::ui::Tracked<bool> isTraceEnrichmentPayloadsEnabled_{false};
  platform::ui::Tracked<std::int64_t> traceEnrichmentMaxLatencyMs_{1200};
  std::unique_ptr<TraceEnrichmentOrchestrator> enrichment_;

  std::unique_ptr<OpenClawIntegration> openClaw_;

  std::unique_ptr<ZolvaDeviceBrowser> deviceBrowser_;
  platform::ui::Tracked<std::vector<ZolvaDiscoveredDevice>> discoveredDevices_;
  platform::ui::Tracked<std::uint64_t> deviceRosterGeneration_{0};
  platform::ui::Tracked<std::optional<std::string>> deviceDiscoveryErrorMessage_;

  std::unique_ptr<AppStateTraceNavigation> traceNavigation_;

  platform::ui::Tracked<bool> isOpenClawGatewayCaptureEnabled_{false};
  platform::ui::Tracked<std::string> openClawGatewayEndpoint_{std::string()};
  platform::ui::Tracked<OpenClawGatewayAuthMode> openClawGatewayAuthMode_{OpenClawGatewayAuthMode::none};
  platform::ui::Tracked<std::string> openClawGatewayBearerToken_{std::string()};
  bool folderReadBefore_ = false;  // a read of the traces folder succeeded since it was chosen
  bool gatewayTokenLoaded_ = false;  // read from the secure store, or set, since the start
  platform::ui::Tracked<bool> isOllamaMonitoringEnabled_{false};

  platform::ui::Tracked<bool> isDemoMode_{false};
  platform::ui::Tracked<bool> isInvestorMode_{false};

  std::unique_ptr<AppStateEvaluations> evaluations_;
};

}  // namespace skorvel
