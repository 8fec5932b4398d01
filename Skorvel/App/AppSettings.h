#pragma once

// The application's persisted preferences: the `skorvel.` keys of user defaults, their registered
// values, the read rules (fallbacks and clamps) and the settings derived from the environment, the
// launch arguments and the build configuration. Every component reads and writes these keys only
// here. Nothing here fails: absent, ill-typed or out-of-range values read back as usable values.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/Services/SecureStoring.h"
#include "Platform/Services/UserDefaults.h"
#include "Skorvel/App/SettingsEnums.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

// Keys under which the preferences are stored.
namespace SettingsKey {
inline constexpr const char* crashReportingEnabled = "skorvel.crashReportingEnabled";
inline constexpr const char* automaticUpdateChecksEnabled = "skorvel.automaticUpdateChecksEnabled";
inline constexpr const char* traceRetentionDays = "skorvel.traceRetentionDays";
inline constexpr const char* otlpReceiverEnabled = "skorvel.otlpReceiverEnabled";
inline constexpr const char* otlpReceiverPort = "skorvel.otlpReceiverPort";
inline constexpr const char* otlpReceiverBindAll = "skorvel.otlpReceiverBindAll";
inline constexpr const char* otlpReceiverStoppedByUser = "skorvel.otlpReceiverStoppedByUser";
inline constexpr const char* tracePageSize = "skorvel.tracePageSize";
inline constexpr const char* timelineMaxEventMarkers = "skorvel.timelineMaxEventMarkers";
inline constexpr const char* spanEventsRowLimit = "skorvel.spanEventsRowLimit";
inline constexpr const char* timelineZoomScale = "skorvel.timelineZoomScale";
inline constexpr const char* traceTreeZoomScale = "skorvel.traceTreeZoomScale";
inline constexpr const char* traceTreePresentationMode = "skorvel.traceTreePresentationMode";
inline constexpr const char* runtimeFilter = "skorvel.runtimeFilter";
inline constexpr const char* openClawSourceFilter = "skorvel.openClawSourceFilter";
inline constexpr const char* openClawGatewayCaptureEnabled = "skorvel.openClawGatewayCaptureEnabled";
inline constexpr const char* openClawTransparentModeEnabled = "skorvel.openClawTransparentModeEnabled";
inline constexpr const char* openClawGatewayEndpoint = "skorvel.openClawGatewayEndpoint";
inline constexpr const char* openClawGatewayAuthMode = "skorvel.openClawGatewayAuthMode";
inline constexpr const char* ollamaMonitoringEnabled = "skorvel.ollamaMonitoringEnabled";
inline constexpr const char* enrichmentEnabled = "skorvel.enrichmentEnabled";
inline constexpr const char* enrichmentMaxLatencyMs = "skorvel.enrichmentMaxLatencyMs";
inline constexpr const char* enrichmentUsePayloads = "skorvel.enrichmentUsePayloads";
inline constexpr const char* otlpForwardingEndpoints = "skorvel.otlpForwardingEndpoints";
inline constexpr const char* accountGateEnabled = "skorvel.accountGateEnabled";
inline constexpr const char* controlPlaneBaseURL = "skorvel.controlPlaneBaseURL";
inline constexpr const char* clerkFrontendAPI = "skorvel.clerkFrontendAPI";
inline constexpr const char* desktopAuthClientID = "skorvel.desktopAuthClientID";
inline constexpr const char* desktopAuthRedirectURL = "skorvel.desktopAuthRedirectURL";
inline constexpr const char* demoModeEnabled = "skorvel.demoModeEnabled";
// Read or written, never registered.
inline constexpr const char* tracesDirectoryPath = "skorvel.tracesDirectoryPath";
inline constexpr const char* watchTracesDirectory = "skorvel.watchTracesDirectory";
inline constexpr const char* didCompleteOnboarding = "skorvel.didCompleteOnboarding";
inline constexpr const char* traceListCollapsed = "skorvel.traceListCollapsed";
inline constexpr const char* desktopAuthAuthorizeURL = "skorvel.desktopAuthAuthorizeURL";
inline constexpr const char* legacyOpenClawGatewayBearerToken = "skorvel.openClawGatewayBearerToken";
}  // namespace SettingsKey

// A value of the build configuration (what a bundle's Info dictionary holds elsewhere).
using BuildSettingValue = std::variant<bool, std::int64_t, std::string>;

class AppSettings {
public:
  AppSettings() = delete;

  // Registered values.
  static constexpr std::uint16_t defaultOTLPReceiverPort = 4318;
  static constexpr const char* localGatewayEndpoint = "http://localhost:3000/v1/chat/completions";
  static constexpr const char* localControlPlaneBaseURL = "http://localhost:8080";
  static constexpr const char* developmentIdentityFrontend = "https://identity.skorvel.localhost";
  static constexpr const char* loopbackAuthRedirectURL = "http://127.0.0.1:8787/callback";
  static constexpr const char* productWebsiteBaseURL = "https://skorvel.dev";
  static constexpr const char* fallbackBundleIdentifier = "com.zolva.Skorvel";

  // The 29 registered key/value pairs.
  static std::map<std::string, platform::services::DefaultsValue> registeredDefaults();

  // The process's standard user defaults with the registered values in place (registered once).
  static platform::services::UserDefaults& defaults();

  // Typed accessors: getters apply the key's read rule; setters store the value unchanged.
  static bool isCrashReportingEnabled();
  static void setCrashReportingEnabled(bool value);
  static bool isAutomaticUpdateChecksEnabled();
  static void setAutomaticUpdateChecksEnabled(bool value);
  static std::int64_t traceRetentionDays();  // 0 or less: never prune
  static bool isOTLPReceiverEnabled();
  static void setOTLPReceiverEnabled(bool value);
  // Set when the user stops the receiver, cleared when they start it: automatic starts skip while set.
  static bool isOTLPReceiverStoppedByUser();
  static void setOTLPReceiverStoppedByUser(bool value);
  static std::uint16_t otlpReceiverPort();  // below 1 → 4318, above 65535 → 65535
  // The user's choice for the trace workspace's trace list: collapsed to a narrow rail (true) or
  // shown whole (false); absent while they made none.
  static std::optional<bool> traceListCollapsedChoice();
  static void setTraceListCollapsed(bool value);
  static bool isOTLPReceiverBindAll();      // false: loopback only
  static void setOTLPReceiverBindAll(bool value);
  static std::int64_t tracePageSize();  // below 1 → 300, else 25...5000
  static void setTracePageSize(std::int64_t value);
  static std::int64_t timelineMaxEventMarkers();  // below 1 → 1200, else 200...25000
  static void setTimelineMaxEventMarkers(std::int64_t value);
  static std::int64_t spanEventsRowLimit();  // below 1 → 1000, else 25...10000
  static double timelineZoomScale();         // not > 0 → 1.0, then 0.5...5.0
  static void setTimelineZoomScale(double value);
  static double traceTreeZoomScale();  // not > 0 → 1.0, then 0.25...4.0
  static TraceTreePresentationMode traceTreePresentationMode();
  static TraceRuntimeFilter runtimeFilter();
  static void setRuntimeFilter(TraceRuntimeFilter value);
  static OpenClawTraceSourceFilter openClawSourceFilter();
  static void setOpenClawSourceFilter(OpenClawTraceSourceFilter value);
  static bool isOpenClawGatewayCaptureEnabled();
  static void setOpenClawGatewayCaptureEnabled(bool value);
  static bool isOpenClawTransparentModeEnabled();
  static std::string openClawGatewayEndpoint();
  static void setOpenClawGatewayEndpoint(const std::string& value);
  static OpenClawGatewayAuthMode openClawGatewayAuthMode();
  static void setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode value);
  // Kept in the secure store; a copy left in user defaults by older versions moves there on first read.
  // Blocking secure-store calls: call off the main thread where it matters.
  static std::string openClawGatewayBearerToken();
  static void setOpenClawGatewayBearerToken(const std::string& token);
  static bool isOllamaMonitoringEnabled();
  static void setOllamaMonitoringEnabled(bool value);
  static bool isTraceEnrichmentEnabled();
  static void setTraceEnrichmentEnabled(bool value);
  static std::int64_t traceEnrichmentMaxLatencyMs();  // below 1 → 1200, else 200...10000
  static void setTraceEnrichmentMaxLatencyMs(std::int64_t value);
  static bool isTraceEnrichmentPayloadsEnabled();
  static void setTraceEnrichmentPayloadsEnabled(bool value);
  // Each stored text that parses as an http(s) URL, in order; the others are dropped.
  static std::vector<std::string> otlpForwardingEndpoints();
  static bool isWatchingTracesDirectory();
  static void setWatchingTracesDirectory(bool value);
  static bool didCompleteOnboarding();
  static void setDidCompleteOnboarding(bool value);
  static std::optional<std::string> tracesDirectoryPath();
  static void setTracesDirectoryPath(const std::string& path);

  // Derived settings, evaluated afresh on every call.
  static std::filesystem::path tracesDirectoryURL();
  static std::filesystem::path openClawDiagnosticsDirectoryURL();
  static bool isDemoModeEnabled();
  static bool isAccountGateEnabled();
  // Whether this build offers a way to sign in: browser sign-in or a demo access list of its own.
  static bool isSignInConfigured();
  static std::string controlPlaneBaseURL();
  // The build flag SkorvelAllowsAuthDebugOverrides: user defaults may then override the sign-in
  // endpoints, and development identity tokens sign in locally.
  static bool allowsAuthDebugOverrides();
  static std::string desktopAuthClientID();
  static std::string desktopAuthRedirectURL();
  static std::string desktopAuthAuthorizeURL();
  static std::string websiteURL(std::string_view path);

  // The bundle identifier of this build (service name of the secure-store items).
  static std::string bundleIdentifier();

  // What the settings read besides user defaults. The process uses the real environment, the
  // launch arguments recorded by AppRuntime and the generated build settings; tests swap in their own.
  struct Sources {
    platform::services::UserDefaults* defaults = nullptr;  // registered on installation
    std::function<std::optional<std::string>(const std::string&)> environment;
    std::vector<std::string> arguments;
    std::map<std::string, BuildSettingValue> buildSettings;
    std::shared_ptr<platform::services::SecureStoring> tokenStore;
  };
  static void overrideSourcesForTesting(Sources sources);
  static void resetSourcesForTesting();

  // The secure store that holds the gateway token (in memory under the test harness).
  static std::shared_ptr<platform::services::SecureStoring> makeTokenStore();
};

}  // namespace skorvel
