/*
 * Turns stored preferences, environment variables, launch arguments and build settings into typed
 * settings. Lookups that tests can replace ask currentOverride() first and go to the real process
 * only when no sources are installed. Setters store what they are given, so ranges and unknown
 * values are dealt with in the getters, each time a setting is read. Sign-in values pass through
 * bundledAuthSetting(), which ranks a stored value, a build value and a fallback. The gateway
 * token is kept apart, in a secure store, and moves there from the plain preferences when it is
 * first read.
 */
#include "Skorvel/App/AppSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "Platform/Foundation/Unicode.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/KeychainStore.h"
#include "Platform/Services/StandardFolders.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/App/BuildSettings.h"
#include "ZolvaTraceKit/TraceFiles.h"

namespace skorvel {

using platform::services::DefaultsValue;
using platform::services::UserDefaults;

namespace {

// A function-local static is built on first use, so settings can be read even while other files'
// globals are still being initialised.
std::mutex& sourcesMutex() {
  static std::mutex mutex;
  return mutex;
}

// Test sources, when installed. Kept behind a shared pointer so a reader never sees a half swap.
std::shared_ptr<const AppSettings::Sources>& overriddenSources() {
  static std::shared_ptr<const AppSettings::Sources> sources;
  return sources;
}

// Returns a copy of the pointer, so the caller can go on using the sources after the lock is
// released, even if a test replaces or resets them meanwhile.
std::shared_ptr<const AppSettings::Sources> currentOverride() {
  std::lock_guard lock(sourcesMutex());
  return overriddenSources();
}

std::optional<std::string> environmentValue(const std::string& name) {
  if (auto sources = currentOverride()) {
    // Installed sources without an environment function mean an empty environment; the real one is
    // not consulted, so the machine's variables cannot leak into a test.
    return sources->environment ? sources->environment(name) : std::nullopt;
  }
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> launchArguments() {
  if (auto sources = currentOverride()) return sources->arguments;
  return AppRuntime::launchArguments();
}

std::map<std::string, BuildSettingValue> processBuildSettings() {
  std::map<std::string, BuildSettingValue> settings;
  auto put = [&](const char* key, const char* value) {
    // An empty build value is left out of the map, so lookups report it as absent and callers move
    // on to their fallback. The two flags above are likewise entered only when true.
    if (value[0] != '\0') settings[key] = std::string(value);
  };
  if (buildsettings::allowsAuthDebugOverrides) settings["SkorvelAllowsAuthDebugOverrides"] = true;
  if (buildsettings::hasOwnDemoAccessList) settings["SkorvelHasOwnDemoAccessList"] = true;
  put("SkorvelControlPlaneBaseURL", buildsettings::controlPlaneBaseURL);
  put("SkorvelClerkFrontendAPI", buildsettings::clerkFrontendAPI);
  put("SkorvelDesktopAuthAuthorizeURL", buildsettings::desktopAuthAuthorizeURL);
  put("SkorvelDesktopAuthClientID", buildsettings::desktopAuthClientID);
  put("SkorvelDesktopAuthRedirectURL", buildsettings::desktopAuthRedirectURL);
  put("SkorvelPrivacyPolicyURL", buildsettings::privacyPolicyURL);
  put("SkorvelEULAURL", buildsettings::eulaURL);
  return settings;
}

std::optional<BuildSettingValue> buildSetting(const std::string& key) {
  if (auto sources = currentOverride()) {
    auto it = sources->buildSettings.find(key);
    // A key missing from the test settings is reported as missing and does not fall through to the
    // real build's value.
    if (it == sources->buildSettings.end()) return std::nullopt;
    return it->second;
  }
  // Build settings cannot change while the process runs, so the map is built once and then only
  // read.
  static const auto settings = processBuildSettings();
  auto it = settings.find(key);
  if (it == settings.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> buildSettingString(const std::string& key) {
  auto value = buildSetting(key);
  if (!value) return std::nullopt;
  // A flag or a number under the key gives nothing; it is not converted to text.
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  return std::nullopt;
}

std::string trimmed(std::string_view text) { return std::string(platform::foundation::trimWhitespace(text)); }

// Returns a view into the argument's characters, so the text passed in must outlive the result. A
// text made only of slashes comes back empty.
std::string_view trimSlashes(std::string_view text) {
  while (!text.empty() && text.front() == '/') text.remove_prefix(1);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

std::string asciiLowercased(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// The setting may arrive as a flag, a text or a number. " YES " is trimmed and lowercased to "yes"
// and counts as true; "on" and the number 2 do not. An absent setting means no.
bool allowsAuthDebugOverrides() {
  auto value = buildSetting("SkorvelAllowsAuthDebugOverrides");
  if (!value) return false;
  if (const auto* flag = std::get_if<bool>(&*value)) return *flag;
  if (const auto* text = std::get_if<std::string>(&*value)) {
    std::string normalised = asciiLowercased(trimmed(*text));
    return normalised == "1" || normalised == "true" || normalised == "yes";
  }
  if (const auto* number = std::get_if<std::int64_t>(&*value)) return *number == 1;
  return false;
}

// Picks the first value that is not blank: the stored preference, but only in builds that allow
// debug overrides, then the build setting, then the fallback. Elsewhere a stored preference is
// ignored, so editing the preferences cannot redirect sign-in. Stored and bundled values come back
// trimmed, the fallback as given.
std::string bundledAuthSetting(const char* defaultsKey, const char* infoKey, std::string fallback) {
  if (allowsAuthDebugOverrides()) {
    if (auto stored = AppSettings::defaults().stringForKey(defaultsKey)) {
      std::string value = trimmed(*stored);
      if (!value.empty()) return value;
    }
  }
  if (auto bundled = buildSettingString(infoKey)) {
    std::string value = trimmed(*bundled);
    if (!value.empty()) return value;
  }
  return fallback;
}

// The gate is on by default only where the build gives a way through it. Otherwise nobody could
// pass it, and the local traces stay out of reach.
bool accountGateByDefault() { return AppSettings::isSignInConfigured(); }

std::string identityFrontendSetting() {
  return bundledAuthSetting(SettingsKey::clerkFrontendAPI, "SkorvelClerkFrontendAPI",
                            AppSettings::developmentIdentityFrontend);
}

std::string websiteBaseURLString() {
  std::string frontend = trimmed(identityFrontendSetting());
  // The identity frontend doubles as the website only when it is an https address other than the
  // development one. Otherwise links go to the product website.
  if (frontend.starts_with("https://") && frontend != AppSettings::developmentIdentityFrontend) return frontend;
  return AppSettings::productWebsiteBaseURL;
}

// Anything below 1 counts as unset and gives the fallback, not the lower bound. For the page size
// (300, 25 to 5000), 0 gives 300, 10 gives 25 and 9000 gives 5000.
std::int64_t clampedInteger(const char* key, std::int64_t fallback, std::int64_t low, std::int64_t high) {
  std::int64_t value = AppSettings::defaults().integerForKey(key);
  if (value < 1) return fallback;
  return std::clamp(value, low, high);
}

// Zero and negative scales become 1.0 before clamping. For the timeline (0.5 to 5.0), 0 gives 1.0,
// 0.1 gives 0.5 and 9 gives 5.0.
double clampedScale(const char* key, double low, double high) {
  double value = AppSettings::defaults().doubleForKey(key);
  if (!(value > 0)) value = 1.0;  // also catches NaN
  return std::clamp(value, low, high);
}

// An absolute URL: a scheme, "://", a host, and nothing a URL cannot hold.
bool parsesAsURL(std::string_view text) {
  auto schemeEnd = text.find("://");
  // Both a missing "://" and one at the very start fail, so a bare host and port is not accepted.
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return false;
  for (std::size_t i = 0; i < schemeEnd; ++i) {
    char c = text[i];
    // Digits, "+", "-" and "." are allowed from the second character on; the first must be a
    // letter.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' ||
                                                                         c == '-' || c == '.'));
    if (!ok) return false;
  }
  std::string_view rest = text.substr(schemeEnd + 3);
  // The host part ends at the first "/", "?" or "#", or at the end of the text. A file URL with
  // three slashes has nothing there and is rejected.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return false;
  // The bytes are read as unsigned, so those of non-ASCII characters are above 0x7f and pass. As
  // signed values they could be negative and fail the test against 0x20, which is meant for spaces
  // and control characters.
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}') {
      return false;
    }
  }
  return true;
}

// Logs the operation, the kind of error and the status code. The token is not a parameter, so it
// cannot end up in the log from here.
void logTokenFailure(std::string_view operation, const platform::services::SecureStoreError& error) {
  AppLog::shared().error("settings.gateway_token_" + std::string(operation) +
                         "_failed error=" + std::string(description(error)) + " status=" + std::to_string(error.status));
}

}  // namespace

// Some keys are left out on purpose of meaning: traceListCollapsedChoice() must be able to tell
// "never chosen" from false, and an absent traces folder path selects the default folder.
std::map<std::string, DefaultsValue> AppSettings::registeredDefaults() {
  using S = std::string;
  // The explicit types decide how each value is held, and the getters depend on that. The values
  // 300, 1200, 1000 and 1200 for page size, event markers, row limit and latency are repeated as
  // fallbacks in their getters; change both together.
  return {
      {SettingsKey::crashReportingEnabled, false},
      {SettingsKey::automaticUpdateChecksEnabled, false},
      {SettingsKey::traceRetentionDays, std::int64_t{30}},
      {SettingsKey::otlpReceiverEnabled, false},
      {SettingsKey::otlpReceiverPort, std::int64_t{4318}},
      // An unauthenticated receiver listens on loopback unless the user opts in.
      {SettingsKey::otlpReceiverBindAll, false},
      {SettingsKey::otlpReceiverStoppedByUser, false},
      {SettingsKey::tracePageSize, std::int64_t{300}},
      {SettingsKey::timelineMaxEventMarkers, std::int64_t{1200}},
      {SettingsKey::spanEventsRowLimit, std::int64_t{1000}},
      {SettingsKey::timelineZoomScale, 1.0},
      {SettingsKey::traceTreeZoomScale, 1.0},
      {SettingsKey::traceTreePresentationMode, S("graph")},
      {SettingsKey::runtimeFilter, S("all")},
      {SettingsKey::openClawSourceFilter, S("all")},
      {SettingsKey::openClawGatewayCaptureEnabled, false},
      {SettingsKey::openClawTransparentModeEnabled, false},
      {SettingsKey::openClawGatewayEndpoint, S(localGatewayEndpoint)},
      {SettingsKey::openClawGatewayAuthMode, S("none")},
      {SettingsKey::ollamaMonitoringEnabled, false},
      {SettingsKey::enrichmentEnabled, true},
      {SettingsKey::enrichmentMaxLatencyMs, std::int64_t{1200}},
      {SettingsKey::enrichmentUsePayloads, true},
      // Received traces go nowhere else unless the user names a forwarding address.
      {SettingsKey::otlpForwardingEndpoints, std::vector<std::string>{}},
      {SettingsKey::accountGateEnabled, accountGateByDefault()},
      {SettingsKey::controlPlaneBaseURL, S(localControlPlaneBaseURL)},
      {SettingsKey::clerkFrontendAPI, S(developmentIdentityFrontend)},
      {SettingsKey::desktopAuthClientID, S("")},
      {SettingsKey::desktopAuthRedirectURL, S(loopbackAuthRedirectURL)},
      {SettingsKey::demoModeEnabled, false},
  };
}

UserDefaults& AppSettings::defaults() {
  // A test may replace other sources and leave this pointer null, in which case the standard
  // object is still used. The pointer does not own its object, so the test must keep it alive
  // while the sources are installed.
  if (auto sources = currentOverride(); sources && sources->defaults) return *sources->defaults;
  // The initialiser runs once, even with several threads calling, and no caller gets the standard
  // object before its defaults are registered.
  static UserDefaults& standard = []() -> UserDefaults& {
    UserDefaults& object = UserDefaults::standard();
    object.registerDefaults(registeredDefaults());
    return object;
  }();
  return standard;
}

void AppSettings::overrideSourcesForTesting(Sources sources) {
  // Taken out first, because the sources are moved from below.
  UserDefaults* defaults = sources.defaults;
  {
    // The lock must end with this block: registeredDefaults() looks up build settings, which locks
    // the same mutex again, and std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(sourcesMutex());
    overriddenSources() = std::make_shared<const Sources>(std::move(sources));
  }
  // Registered once the sources are in place: the account gate's value follows their build settings.
  if (defaults) defaults->registerDefaults(registeredDefaults());
}

// A reader that already holds the old sources finishes with them; later lookups see the real
// process.
void AppSettings::resetSourcesForTesting() {
  std::lock_guard lock(sourcesMutex());
  overriddenSources().reset();
}

// Booleans.
bool AppSettings::isCrashReportingEnabled() { return defaults().boolForKey(SettingsKey::crashReportingEnabled); }
void AppSettings::setCrashReportingEnabled(bool value) { defaults().set(SettingsKey::crashReportingEnabled, value); }
bool AppSettings::isAutomaticUpdateChecksEnabled() {
  return defaults().boolForKey(SettingsKey::automaticUpdateChecksEnabled);
}
void AppSettings::setAutomaticUpdateChecksEnabled(bool value) {
  defaults().set(SettingsKey::automaticUpdateChecksEnabled, value);
}
bool AppSettings::isOTLPReceiverEnabled() { return defaults().boolForKey(SettingsKey::otlpReceiverEnabled); }
void AppSettings::setOTLPReceiverEnabled(bool value) { defaults().set(SettingsKey::otlpReceiverEnabled, value); }
bool AppSettings::isOTLPReceiverStoppedByUser() {
  return defaults().boolForKey(SettingsKey::otlpReceiverStoppedByUser);
}
void AppSettings::setOTLPReceiverStoppedByUser(bool value) {
  defaults().set(SettingsKey::otlpReceiverStoppedByUser, value);
}
// Empty means that the user has not chosen yet, which leaves the initial state of the list to the
// caller. A plain boolForKey() would lose that difference.
std::optional<bool> AppSettings::traceListCollapsedChoice() {
  const auto stored = defaults().object(SettingsKey::traceListCollapsed);
  if (!stored) return std::nullopt;
  return platform::services::UserDefaults::boolFromValue(*stored);
}
void AppSettings::setTraceListCollapsed(bool value) { defaults().set(SettingsKey::traceListCollapsed, value); }
bool AppSettings::isOTLPReceiverBindAll() { return defaults().boolForKey(SettingsKey::otlpReceiverBindAll); }
void AppSettings::setOTLPReceiverBindAll(bool value) { defaults().set(SettingsKey::otlpReceiverBindAll, value); }
bool AppSettings::isOpenClawGatewayCaptureEnabled() {
  return defaults().boolForKey(SettingsKey::openClawGatewayCaptureEnabled);
}
void AppSettings::setOpenClawGatewayCaptureEnabled(bool value) {
  defaults().set(SettingsKey::openClawGatewayCaptureEnabled, value);
}
bool AppSettings::isOpenClawTransparentModeEnabled() {
  return defaults().boolForKey(SettingsKey::openClawTransparentModeEnabled);
}
bool AppSettings::isOllamaMonitoringEnabled() { return defaults().boolForKey(SettingsKey::ollamaMonitoringEnabled); }
void AppSettings::setOllamaMonitoringEnabled(bool value) { defaults().set(SettingsKey::ollamaMonitoringEnabled, value); }
bool AppSettings::isTraceEnrichmentEnabled() { return defaults().boolForKey(SettingsKey::enrichmentEnabled); }
void AppSettings::setTraceEnrichmentEnabled(bool value) { defaults().set(SettingsKey::enrichmentEnabled, value); }
bool AppSettings::isTraceEnrichmentPayloadsEnabled() { return defaults().boolForKey(SettingsKey::enrichmentUsePayloads); }
void AppSettings::setTraceEnrichmentPayloadsEnabled(bool value) {
  defaults().set(SettingsKey::enrichmentUsePayloads, value);
}
bool AppSettings::isWatchingTracesDirectory() { return defaults().boolForKey(SettingsKey::watchTracesDirectory); }
void AppSettings::setWatchingTracesDirectory(bool value) { defaults().set(SettingsKey::watchTracesDirectory, value); }
bool AppSettings::didCompleteOnboarding() { return defaults().boolForKey(SettingsKey::didCompleteOnboarding); }
void AppSettings::setDidCompleteOnboarding(bool value) { defaults().set(SettingsKey::didCompleteOnboarding, value); }

// Numbers.
std::int64_t AppSettings::traceRetentionDays() { return defaults().integerForKey(SettingsKey::traceRetentionDays); }

// Values below 1 give the default port and values above 65535 are cut to 65535, so 70000 reads as
// 65535. After both checks the cast cannot wrap.
std::uint16_t AppSettings::otlpReceiverPort() {
  std::int64_t value = defaults().integerForKey(SettingsKey::otlpReceiverPort);
  if (value < 1) return defaultOTLPReceiverPort;
  if (value > 65535) return 65535;
  return static_cast<std::uint16_t>(value);
}

std::int64_t AppSettings::tracePageSize() { return clampedInteger(SettingsKey::tracePageSize, 300, 25, 5000); }
void AppSettings::setTracePageSize(std::int64_t value) { defaults().set(SettingsKey::tracePageSize, DefaultsValue(value)); }
std::int64_t AppSettings::timelineMaxEventMarkers() {
  return clampedInteger(SettingsKey::timelineMaxEventMarkers, 1200, 200, 25000);
}
void AppSettings::setTimelineMaxEventMarkers(std::int64_t value) {
  defaults().set(SettingsKey::timelineMaxEventMarkers, DefaultsValue(value));
}
std::int64_t AppSettings::spanEventsRowLimit() {
  return clampedInteger(SettingsKey::spanEventsRowLimit, 1000, 25, 10000);
}
std::int64_t AppSettings::traceEnrichmentMaxLatencyMs() {
  return clampedInteger(SettingsKey::enrichmentMaxLatencyMs, 1200, 200, 10000);
}
void AppSettings::setTraceEnrichmentMaxLatencyMs(std::int64_t value) {
  defaults().set(SettingsKey::enrichmentMaxLatencyMs, DefaultsValue(value));
}
double AppSettings::timelineZoomScale() { return clampedScale(SettingsKey::timelineZoomScale, 0.5, 5.0); }
void AppSettings::setTimelineZoomScale(double value) { defaults().set(SettingsKey::timelineZoomScale, value); }
double AppSettings::traceTreeZoomScale() { return clampedScale(SettingsKey::traceTreeZoomScale, 0.25, 4.0); }

// Enumerations.
TraceTreePresentationMode AppSettings::traceTreePresentationMode() {
  auto stored = defaults().stringForKey(SettingsKey::traceTreePresentationMode);
  // Only the exact text "outline" selects the outline; a missing, unknown or differently cased
  // value shows the graph.
  return stored && *stored == "outline" ? TraceTreePresentationMode::outline : TraceTreePresentationMode::graph;
}

TraceRuntimeFilter AppSettings::runtimeFilter() {
  auto stored = defaults().stringForKey(SettingsKey::runtimeFilter);
  if (!stored) return TraceRuntimeFilter::all;
  // An unknown name, such as one that this build does not have, widens the filter to all and so
  // hides no traces.
  return TraceRuntimeFilters::fromRawValue(*stored).value_or(TraceRuntimeFilter::all);
}
void AppSettings::setRuntimeFilter(TraceRuntimeFilter value) {
  defaults().set(SettingsKey::runtimeFilter, std::string(rawValue(value)));
}

OpenClawTraceSourceFilter AppSettings::openClawSourceFilter() {
  auto stored = defaults().stringForKey(SettingsKey::openClawSourceFilter);
  // An empty optional never equals a text, so an absent value passes both comparisons and ends at
  // all.
  if (stored == "gateway") return OpenClawTraceSourceFilter::gateway;
  if (stored == "diagnostics") return OpenClawTraceSourceFilter::diagnostics;
  return OpenClawTraceSourceFilter::all;
}
void AppSettings::setOpenClawSourceFilter(OpenClawTraceSourceFilter value) {
  defaults().set(SettingsKey::openClawSourceFilter, std::string(rawValue(value)));
}

OpenClawGatewayAuthMode AppSettings::openClawGatewayAuthMode() {
  auto stored = defaults().stringForKey(SettingsKey::openClawGatewayAuthMode);
  // Only the exact text "bearer" turns the token on; anything else, including no value, means
  // none.
  return stored == "bearer" ? OpenClawGatewayAuthMode::bearer : OpenClawGatewayAuthMode::none;
}
void AppSettings::setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode value) {
  defaults().set(SettingsKey::openClawGatewayAuthMode, std::string(rawValue(value)));
}

// Texts.
std::string AppSettings::openClawGatewayEndpoint() {
  // Only a stored string counts; a number or a list under the key reads as the registered URL.
  auto stored = defaults().object(SettingsKey::openClawGatewayEndpoint);
  if (stored) {
    // An empty stored text is returned as it is; only an absent value or one of another type gives
    // the local endpoint.
    if (const auto* text = std::get_if<std::string>(&*stored)) return *text;
  }
  return localGatewayEndpoint;
}
void AppSettings::setOpenClawGatewayEndpoint(const std::string& value) {
  defaults().set(SettingsKey::openClawGatewayEndpoint, value);
}

std::vector<std::string> AppSettings::otlpForwardingEndpoints() {
  std::vector<std::string> result;
  auto stored = defaults().stringArrayForKey(SettingsKey::otlpForwardingEndpoints);
  if (!stored) return result;
  for (const std::string& element : *stored) {
    // Entries that do not parse are dropped silently, while order and duplicates are kept. Nothing
    // is trimmed, so an address with a leading space is dropped too.
    if (parsesAsURL(element)) result.push_back(element);
  }
  return result;
}

std::optional<std::string> AppSettings::tracesDirectoryPath() {
  return defaults().stringForKey(SettingsKey::tracesDirectoryPath);
}
void AppSettings::setTracesDirectoryPath(const std::string& path) {
  defaults().set(SettingsKey::tracesDirectoryPath, path);
}

// The gateway token.
std::string AppSettings::bundleIdentifier() {
  std::string identifier = buildsettings::bundleIdentifier;
  return identifier.empty() ? std::string(fallbackBundleIdentifier) : identifier;
}

// A store supplied by a test comes first, then an in-memory store under a test harness, then the
// keychain. Test runs therefore do not touch the user's real token.
std::shared_ptr<platform::services::SecureStoring> AppSettings::makeTokenStore() {
  if (auto sources = currentOverride(); sources && sources->tokenStore) return sources->tokenStore;
  if (AppRuntime::isRunningAutomatedTests()) {
    // One store for the whole run, so a token written under the harness reads back.
    static auto store = std::make_shared<platform::services::InMemorySecureStore>(bundleIdentifier());
    return store;
  }
  return std::make_shared<platform::services::KeychainStore>(bundleIdentifier());
}

// Looks in the secure store first and in the older plain preference only when the store answers
// that it has no token. Each failure to read gives an empty text, so callers see no difference
// between "no token" and "unreadable".
std::string AppSettings::openClawGatewayBearerToken() {
  static constexpr const char* account = "openClawGatewayBearerToken";
  auto store = makeTokenStore();
  auto read = store->readData(account);
  // The result has two layers: the outer one tells whether the read worked, the inner one whether
  // a token was there. A failed read returns at once, as it does not prove that the store is
  // empty, and the plain copy must not replace a token that may exist.
  if (!read) {
    logTokenFailure("read", read.error());
    return "";
  }
  if (*read) {
    const auto& bytes = **read;
    std::string text(bytes.begin(), bytes.end());
    std::size_t pos = 0;
    // decodeUtf8() moves pos past one character at a time. A single invalid sequence rejects the
    // whole token, so no damaged text is handed out.
    while (pos < text.size()) {
      if (!platform::foundation::decodeUtf8(text, pos)) return "";
    }
    return text;
  }
  auto legacy = defaults().stringForKey(SettingsKey::legacyOpenClawGatewayBearerToken);
  if (!legacy || legacy->empty()) return "";
  // The plain copy goes only once the secure copy is in place.
  auto written = store->writeData(platform::services::SecureBytes(legacy->begin(), legacy->end()), account);
  if (!written) {
    logTokenFailure("migration", written.error());
    // The token is still usable when the secure write fails. The plain copy stays, so the next
    // read tries the move again.
    return *legacy;
  }
  defaults().removeObject(SettingsKey::legacyOpenClawGatewayBearerToken);
  return *legacy;
}

void AppSettings::setOpenClawGatewayBearerToken(const std::string& token) {
  // Must match the account name in openClawGatewayBearerToken(), or a written token would not be
  // found again.
  static constexpr const char* account = "openClawGatewayBearerToken";
  auto store = makeTokenStore();
  if (token.empty()) {
    if (auto deleted = store->deleteData(account); !deleted) logTokenFailure("delete", deleted.error());
    return;
  }
  // The caller gets no result; a failed write shows only in the log.
  if (auto written = store->writeData(platform::services::SecureBytes(token.begin(), token.end()), account); !written) {
    logTokenFailure("write", written.error());
  }
}

// Derived settings.
std::filesystem::path AppSettings::tracesDirectoryURL() {
  // An empty stored path counts as unset. Otherwise it would become an empty path and not a
  // folder.
  if (auto stored = tracesDirectoryPath(); stored && !stored->empty()) return std::filesystem::path(*stored);
  return zolva::tracekit::TraceFileLocator::defaultTracesDirectoryURL();
}

std::filesystem::path AppSettings::openClawDiagnosticsDirectoryURL() {
  // The XDG state folder is where Linux keeps per-user logs.
  auto home = platform::services::StandardFolders::home();
  std::filesystem::path base;
  // A relative value is ignored, since it would make the folder depend on the current directory.
  // The next choices are ".local/state" in the home folder and, with no home folder, the temporary
  // folder.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    base = state;
  } else if (!home.empty()) {
    base = home / ".local" / "state";
  } else {
    base = platform::services::StandardFolders::temporary();
  }
  return base / "Logs" / "ai.openclaw.mac";
}

// Any one of the three sources turns demo mode on, and none can veto another: setting the variable
// to "0" still leaves the argument and the stored preference in force.
bool AppSettings::isDemoModeEnabled() {
  if (environmentValue("ZOLVA_DEMO_MODE") == "1") return true;
  for (const std::string& argument : launchArguments()) {
    if (argument == "--zolva-demo-mode") return true;
  }
  return defaults().boolForKey(SettingsKey::demoModeEnabled);
}

bool AppSettings::isAccountGateEnabled() {
  // The variable can only switch the gate off; with any value other than "1" the stored or
  // registered preference decides.
  if (environmentValue("ZOLVAVIEWER_DISABLE_ACCOUNT_GATE") == "1") return false;
  return defaults().boolForKey(SettingsKey::accountGateEnabled);
}

// Reads build settings only. It runs while defaults() is registering its values, so a call to
// defaults() from here would re-enter the initialisation of that static.
bool AppSettings::isSignInConfigured() {
  if (auto clientID = buildSettingString("SkorvelDesktopAuthClientID"); clientID && !trimmed(*clientID).empty()) {
    return true;
  }
  auto ownList = buildSetting("SkorvelHasOwnDemoAccessList");
  // Only a real flag counts here; a text such as "true" does not, unlike in
  // allowsAuthDebugOverrides().
  const bool* flag = ownList ? std::get_if<bool>(&*ownList) : nullptr;
  return flag != nullptr && *flag;
}

// The qualified name reaches the helper at the top of this file. Without it the method would call
// itself without end.
bool AppSettings::allowsAuthDebugOverrides() { return skorvel::allowsAuthDebugOverrides(); }

std::string AppSettings::controlPlaneBaseURL() {
  return bundledAuthSetting(SettingsKey::controlPlaneBaseURL, "SkorvelControlPlaneBaseURL", localControlPlaneBaseURL);
}

std::string AppSettings::desktopAuthClientID() {
  return bundledAuthSetting(SettingsKey::desktopAuthClientID, "SkorvelDesktopAuthClientID", "");
}

std::string AppSettings::desktopAuthRedirectURL() {
  return bundledAuthSetting(SettingsKey::desktopAuthRedirectURL, "SkorvelDesktopAuthRedirectURL",
                            loopbackAuthRedirectURL);
}

std::string AppSettings::desktopAuthAuthorizeURL() {
  // Slashes are trimmed from the frontend first, so one that ends in "/" does not give a double
  // slash before "oauth". The view is copied into a string before the temporary it points to goes
  // away.
  std::string fallback = std::string(trimSlashes(identityFrontendSetting())) + "/oauth/authorize";
  return bundledAuthSetting(SettingsKey::desktopAuthAuthorizeURL, "SkorvelDesktopAuthAuthorizeURL", fallback);
}

// Joins base and path with exactly one slash: "docs", "/docs" and "/docs/" all give the same
// address. An empty path or "/" gives the base alone, without a slash at its end.
std::string AppSettings::websiteURL(std::string_view path) {
  std::string base = websiteBaseURLString();
  // This view points into base, which therefore has to stay a named local until the result is
  // built.
  std::string_view trimmedBase = trimSlashes(base);
  std::string_view trimmedPath = trimSlashes(path);
  if (trimmedPath.empty()) return std::string(trimmedBase);
  return std::string(trimmedBase) + "/" + std::string(trimmedPath);
}

// Build settings are read by the Help menu too.
std::optional<std::string> LegalDocs::url(const std::string& buildSettingKey) {
  return urlFromValue(buildSettingString(buildSettingKey));
}

std::optional<std::string> LegalDocs::urlFromValue(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  if (trimmed(*value).empty()) return std::nullopt;
  if (!parsesAsURL(*value)) return std::nullopt;
  // The text is returned as configured, not trimmed. Surrounding spaces cannot slip through,
  // because parsesAsURL() has already rejected them.
  return *value;
}

}  // namespace skorvel
