/*
 * Pins how AppSettings turns raw input into typed settings: which source wins, which stored values
 * are clamped or replaced by a default, and how the gateway token moves from plain defaults into
 * the secure store. AppSettings is read through static calls, so the fixture swaps in sources held
 * in memory before a test and resets them afterwards. Tests that replace build settings, arguments
 * or the token store call install() again before reading, while a value written to the defaults
 * store is seen without that. Two failing secure stores show what becomes of a token that cannot
 * be read or written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Skorvel/App/AppSettings.h"
#include "ZolvaTraceKit/TraceFiles.h"

using namespace skorvel;
using platform::services::DefaultsValue;
using platform::services::InMemoryDefaultsStore;
using platform::services::SecureBytes;
using platform::services::SecureStoreError;
using platform::services::UserDefaults;

namespace {

// A secure store that refuses every operation, as a locked keyring does.
class RefusingSecureStore final : public platform::services::SecureStoring {
public:
  std::expected<std::optional<SecureBytes>, SecureStoreError> readData(const std::string&) override {
    // The error is the outer layer of the result. It tells the caller that the lookup itself
    // failed, which is a different answer from a lookup that worked and found no item.
    return std::unexpected(SecureStoreError{SecureStoreError::Kind::locked, 7});
  }
  std::expected<void, SecureStoreError> writeData(const SecureBytes&, const std::string&) override {
    return std::unexpected(SecureStoreError{SecureStoreError::Kind::locked, 7});
  }
  std::expected<void, SecureStoreError> deleteData(const std::string&) override {
    return std::unexpected(SecureStoreError{SecureStoreError::Kind::locked, 7});
  }
};

// Reads fine (nothing stored) but refuses writes.
class ReadOnlySecureStore final : public platform::services::SecureStoring {
public:
  std::expected<std::optional<SecureBytes>, SecureStoreError> readData(const std::string&) override {
    // A successful result around an empty optional means "no such item". The migration code has to
    // see this, and not an error, before it turns to the old plain copy.
    return std::optional<SecureBytes>{};
  }
  std::expected<void, SecureStoreError> writeData(const SecureBytes&, const std::string&) override {
    return std::unexpected(SecureStoreError{SecureStoreError::Kind::failed, -1});
  }
  std::expected<void, SecureStoreError> deleteData(const std::string&) override { return {}; }
};

// Holds the inputs that AppSettings reads during a test. GoogleTest builds a new fixture object
// for each test, so stored values and tokens do not leak from one test to the next, but the
// sources installed in AppSettings are static and must be put back by hand.
class AppSettingsTest : public ::testing::Test {
protected:
  void SetUp() override { install(); }
  // AppSettings holds a pointer to the defaults member and a closure over this fixture. Both would
  // dangle once the fixture is destroyed, so the sources are reset while it still exists.
  void TearDown() override { AppSettings::resetSourcesForTesting(); }

  // Builds a fresh Sources from the members and hands it over. The arguments and build settings
  // are copied here and the token store pointer is shared as it is now, so changing one of these
  // members later has no effect until install() runs again.
  void install() {
    AppSettings::Sources sources;
    // Passed by address, so a test can call defaults.set() and read the new value straight away
    // without another install().
    sources.defaults = &defaults;
    // Captures the fixture and searches the map when called. An absent variable gives nullopt,
    // which keeps it apart from a variable set to an empty string.
    sources.environment = [this](const std::string& name) -> std::optional<std::string> {
      auto it = environment.find(name);
      if (it == environment.end()) return std::nullopt;
      return it->second;
    };
    sources.arguments = arguments;
    sources.buildSettings = buildSettings;
    sources.tokenStore = tokenStore;
    AppSettings::overrideSourcesForTesting(std::move(sources));
  }

  UserDefaults defaults{std::make_unique<InMemoryDefaultsStore>()};
  std::map<std::string, std::string> environment;
  std::vector<std::string> arguments{"skorvel"};
  std::map<std::string, BuildSettingValue> buildSettings;
  // Declared as the interface type so that a test can put a failing store in its place and then
  // call install().
  std::shared_ptr<platform::services::SecureStoring> tokenStore =
      std::make_shared<platform::services::InMemorySecureStore>("com.zolva.Skorvel");
};

TEST_F(AppSettingsTest, FreshDomainReadsRegisteredValues) {
  // The count is a guard: registering a new default or dropping one fails here until the number is
  // changed, a reminder to extend the list of expectations below as well.
  EXPECT_EQ(AppSettings::registeredDefaults().size(), 30u);
  EXPECT_FALSE(AppSettings::isCrashReportingEnabled());
  EXPECT_FALSE(AppSettings::isAutomaticUpdateChecksEnabled());
  EXPECT_EQ(AppSettings::traceRetentionDays(), 30);
  EXPECT_FALSE(AppSettings::isOTLPReceiverEnabled());
  EXPECT_EQ(AppSettings::otlpReceiverPort(), 4318);
  EXPECT_FALSE(AppSettings::isOTLPReceiverBindAll());
  EXPECT_FALSE(AppSettings::isOTLPReceiverStoppedByUser());
  EXPECT_EQ(AppSettings::tracePageSize(), 300);
  EXPECT_EQ(AppSettings::timelineMaxEventMarkers(), 1200);
  EXPECT_EQ(AppSettings::spanEventsRowLimit(), 1000);
  EXPECT_EQ(AppSettings::timelineZoomScale(), 1.0);
  EXPECT_EQ(AppSettings::traceTreeZoomScale(), 1.0);
  EXPECT_EQ(AppSettings::traceTreePresentationMode(), TraceTreePresentationMode::graph);
  EXPECT_EQ(AppSettings::runtimeFilter(), TraceRuntimeFilter::all);
  EXPECT_EQ(AppSettings::openClawSourceFilter(), OpenClawTraceSourceFilter::all);
  EXPECT_EQ(AppSettings::openClawGatewayEndpoint(), "http://localhost:3000/v1/chat/completions");
  EXPECT_EQ(AppSettings::openClawGatewayAuthMode(), OpenClawGatewayAuthMode::none);
  EXPECT_TRUE(AppSettings::isTraceEnrichmentEnabled());
  EXPECT_EQ(AppSettings::traceEnrichmentMaxLatencyMs(), 1200);
  EXPECT_TRUE(AppSettings::isTraceEnrichmentPayloadsEnabled());
  EXPECT_TRUE(AppSettings::otlpForwardingEndpoints().empty());
  // A build without browser sign-in or a demo access list of its own has no gate.
  EXPECT_FALSE(AppSettings::isAccountGateEnabled());
  EXPECT_EQ(AppSettings::controlPlaneBaseURL(), "http://localhost:8080");
  EXPECT_EQ(AppSettings::desktopAuthClientID(), "");
  EXPECT_EQ(AppSettings::desktopAuthRedirectURL(), "http://127.0.0.1:8787/callback");
  EXPECT_FALSE(AppSettings::isDemoModeEnabled());
  EXPECT_FALSE(AppSettings::isWatchingTracesDirectory());
  EXPECT_FALSE(AppSettings::didCompleteOnboarding());
  // Registered values are never persisted.
  EXPECT_FALSE(defaults.isPersisted(SettingsKey::tracePageSize));
}

struct IntegerCase {
  const char* key;
  std::int64_t stored;
  std::int64_t expected;
};

// Zero and negative numbers read as the registered default, and other numbers are clamped to the
// range of their key. For the page size, 0 gives 300, 10 is raised to 25 and 9999 is lowered to
// 5000. A port of 1 stays 1, so the smallest port is not treated as unset.
TEST_F(AppSettingsTest, IntegerClampTable) {
  const IntegerCase cases[] = {
      {SettingsKey::otlpReceiverPort, 0, 4318},         {SettingsKey::otlpReceiverPort, -5, 4318},
      {SettingsKey::otlpReceiverPort, 70000, 65535},    {SettingsKey::otlpReceiverPort, 65535, 65535},
      {SettingsKey::otlpReceiverPort, 1, 1},            {SettingsKey::tracePageSize, 0, 300},
      {SettingsKey::tracePageSize, 10, 25},             {SettingsKey::tracePageSize, 9999, 5000},
      {SettingsKey::spanEventsRowLimit, 0, 1000},       {SettingsKey::spanEventsRowLimit, 3, 25},
      {SettingsKey::spanEventsRowLimit, 20000, 10000},  {SettingsKey::timelineMaxEventMarkers, -1, 1200},
      {SettingsKey::timelineMaxEventMarkers, 50, 200},  {SettingsKey::timelineMaxEventMarkers, 30000, 25000},
      {SettingsKey::enrichmentMaxLatencyMs, 0, 1200},   {SettingsKey::enrichmentMaxLatencyMs, 100, 200},
      {SettingsKey::enrichmentMaxLatencyMs, 60000, 10000},
  };
  for (const auto& c : cases) {
    defaults.set(c.key, DefaultsValue(c.stored));
    // None of the expected values is 0, so a key added to the table without a matching branch
    // below fails instead of passing by accident.
    std::int64_t actual = 0;
    // Copied into a std::string so that the comparisons below compare characters. Two const char
    // pointers would be compared by address.
    std::string key = c.key;
    if (key == SettingsKey::otlpReceiverPort) actual = AppSettings::otlpReceiverPort();
    if (key == SettingsKey::tracePageSize) actual = AppSettings::tracePageSize();
    if (key == SettingsKey::spanEventsRowLimit) actual = AppSettings::spanEventsRowLimit();
    if (key == SettingsKey::timelineMaxEventMarkers) actual = AppSettings::timelineMaxEventMarkers();
    if (key == SettingsKey::enrichmentMaxLatencyMs) actual = AppSettings::traceEnrichmentMaxLatencyMs();
    EXPECT_EQ(actual, c.expected) << c.key << " stored " << c.stored;
  }
}

// Zero, negative, non-numeric and NaN values all read as 1.0, and the rest are clamped. The two
// scales have different limits: a stored 0.1 becomes 0.5 on the timeline but 0.25 in the tree, and
// 9.0 becomes 5.0 and 4.0.
TEST_F(AppSettingsTest, ZoomScalesFallBackAndClamp) {
  const std::pair<DefaultsValue, double> timeline[] = {
      {0.0, 1.0}, {-2.0, 1.0}, {std::string("wide"), 1.0}, {0.1, 0.5}, {9.0, 5.0}, {2.5, 2.5},
      {std::numeric_limits<double>::quiet_NaN(), 1.0}};
  for (const auto& [stored, expected] : timeline) {
    defaults.set(SettingsKey::timelineZoomScale, stored);
    EXPECT_EQ(AppSettings::timelineZoomScale(), expected);
  }
  const std::pair<double, double> tree[] = {{0.0, 1.0}, {0.1, 0.25}, {9.0, 4.0}};
  for (const auto& [stored, expected] : tree) {
    defaults.set(SettingsKey::traceTreeZoomScale, stored);
    EXPECT_EQ(AppSettings::traceTreeZoomScale(), expected);
  }
}

// Raw values are matched with their case, so "Outline" is unknown while "outline" is found. An
// unknown string reads as the registered default and raises no error. The setters must write the
// same spelling that the getters accept, which the "bearer" round trip shows.
TEST_F(AppSettingsTest, EnumerationsMatchExactRawValues) {
  defaults.set(SettingsKey::traceTreePresentationMode, "Outline");
  EXPECT_EQ(AppSettings::traceTreePresentationMode(), TraceTreePresentationMode::graph);
  defaults.set(SettingsKey::traceTreePresentationMode, "outline");
  EXPECT_EQ(AppSettings::traceTreePresentationMode(), TraceTreePresentationMode::outline);
  defaults.set(SettingsKey::openClawGatewayAuthMode, "Bearer");
  EXPECT_EQ(AppSettings::openClawGatewayAuthMode(), OpenClawGatewayAuthMode::none);
  AppSettings::setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode::bearer);
  EXPECT_EQ(defaults.stringForKey(SettingsKey::openClawGatewayAuthMode), "bearer");
  EXPECT_EQ(AppSettings::openClawGatewayAuthMode(), OpenClawGatewayAuthMode::bearer);
  defaults.set(SettingsKey::runtimeFilter, "nonsense");
  EXPECT_EQ(AppSettings::runtimeFilter(), TraceRuntimeFilter::all);
  AppSettings::setRuntimeFilter(TraceRuntimeFilter::lmStudio);
  EXPECT_EQ(AppSettings::runtimeFilter(), TraceRuntimeFilter::lmStudio);
  defaults.set(SettingsKey::openClawSourceFilter, "diagnostics");
  EXPECT_EQ(AppSettings::openClawSourceFilter(), OpenClawTraceSourceFilter::diagnostics);
  defaults.set(SettingsKey::openClawSourceFilter, "Gateway");
  EXPECT_EQ(AppSettings::openClawSourceFilter(), OpenClawTraceSourceFilter::all);
}

// An empty string counts as a stored value and is returned as it is. The default comes back only
// when the stored object is not a string, here the number 4.
TEST_F(AppSettingsTest, GatewayEndpointKeepsAStoredEmptyString) {
  defaults.set(SettingsKey::openClawGatewayEndpoint, "");
  EXPECT_EQ(AppSettings::openClawGatewayEndpoint(), "");
  defaults.set(SettingsKey::openClawGatewayEndpoint, DefaultsValue(std::int64_t{4}));
  EXPECT_EQ(AppSettings::openClawGatewayEndpoint(), "http://localhost:3000/v1/chat/completions");
}

// Bad entries are dropped one by one and the good ones keep their order: of the four stored
// strings, the first and the last remain.
TEST_F(AppSettingsTest, ForwardingEndpointsDropWhatIsNotAURL) {
  defaults.set(SettingsKey::otlpForwardingEndpoints, std::vector<std::string>{});
  EXPECT_TRUE(AppSettings::otlpForwardingEndpoints().empty());
  defaults.set(SettingsKey::otlpForwardingEndpoints,
               std::vector<std::string>{"http://b:1/v1/traces", "not a url", "", "https://a.example/x"});
  EXPECT_EQ(AppSettings::otlpForwardingEndpoints(),
            (std::vector<std::string>{"http://b:1/v1/traces", "https://a.example/x"}));
}

// Three switches can each turn demo mode on: the variable when it is exactly "1", the bare
// argument, and the stored flag. Near misses such as "true", or the argument with "=1" added, are
// ignored.
TEST_F(AppSettingsTest, DemoModeNeedsExactSwitches) {
  environment["ZOLVA_DEMO_MODE"] = "true";
  install();
  EXPECT_FALSE(AppSettings::isDemoModeEnabled());
  environment["ZOLVA_DEMO_MODE"] = "yes";
  install();
  EXPECT_FALSE(AppSettings::isDemoModeEnabled());
  environment["ZOLVA_DEMO_MODE"] = "1";
  install();
  EXPECT_TRUE(AppSettings::isDemoModeEnabled());
  // Clears the variable that has just turned demo mode on, so that the argument is the only switch
  // left to explain the next results.
  environment.clear();
  arguments = {"skorvel", "--zolva-demo-mode=1"};
  install();
  EXPECT_FALSE(AppSettings::isDemoModeEnabled());
  arguments = {"skorvel", "--zolva-demo-mode"};
  install();
  EXPECT_TRUE(AppSettings::isDemoModeEnabled());
  // The argument has to go for the same reason, or the stored flag would prove nothing.
  arguments = {"skorvel"};
  install();
  defaults.set(SettingsKey::demoModeEnabled, true);
  EXPECT_TRUE(AppSettings::isDemoModeEnabled());
}

TEST_F(AppSettingsTest, AccountGateSwitch) {
  // The client ID makes the gate default to on. Without it the gate would be off anyway and the
  // disabling variable would have nothing to switch.
  buildSettings["SkorvelDesktopAuthClientID"] = std::string("desktop-client");
  environment["ZOLVAVIEWER_DISABLE_ACCOUNT_GATE"] = "true";
  install();
  EXPECT_TRUE(AppSettings::isAccountGateEnabled());
  environment["ZOLVAVIEWER_DISABLE_ACCOUNT_GATE"] = "1";
  install();
  EXPECT_FALSE(AppSettings::isAccountGateEnabled());
}

// Shows the order of precedence. The variable set to "1" wins over everything, then comes a stored
// choice, then what the build offers. In "variable over stored on" the stored true would gate the
// app, but the variable turns it off. A blank client ID counts as none.
TEST_F(AppSettingsTest, AccountGateIsOnByDefaultOnlyWhereTheBuildOffersAWayIn) {
  struct Case {
    const char* name;
    std::map<std::string, BuildSettingValue> build;
    std::optional<std::string> disableVariable;
    // Empty means that nothing is stored, which differs from a stored false: with a client ID in
    // the build, the first leaves the gate on and the second turns it off.
    std::optional<bool> stored;
    bool gated;
  };
  const BuildSettingValue clientID = std::string("desktop-client");
  const std::vector<Case> cases = {
      {"default build", {}, {}, {}, false},
      {"browser sign-in", {{"SkorvelDesktopAuthClientID", clientID}}, {}, {}, true},
      {"blank client id", {{"SkorvelDesktopAuthClientID", std::string("  ")}}, {}, {}, false},
      {"own demo list", {{"SkorvelHasOwnDemoAccessList", true}}, {}, {}, true},
      {"shipped demo list", {{"SkorvelHasOwnDemoAccessList", false}}, {}, {}, false},
      {"both", {{"SkorvelDesktopAuthClientID", clientID}, {"SkorvelHasOwnDemoAccessList", true}}, {}, {}, true},
      {"variable over sign-in", {{"SkorvelDesktopAuthClientID", clientID}}, "1", {}, false},
      {"variable other than 1", {{"SkorvelDesktopAuthClientID", clientID}}, "0", {}, true},
      {"stored off over sign-in", {{"SkorvelDesktopAuthClientID", clientID}}, {}, false, false},
      {"stored on in a default build", {}, {}, true, true},
      {"variable over stored on", {}, "1", true, false},
  };
  for (const auto& c : cases) {
    buildSettings = c.build;
    environment.clear();
    if (c.disableVariable) environment["ZOLVAVIEWER_DISABLE_ACCOUNT_GATE"] = *c.disableVariable;
    // The defaults store lives through the whole loop, so the choice stored by the previous case
    // must be removed or it would override the build in this one.
    defaults.removeObject(SettingsKey::accountGateEnabled);
    if (c.stored) defaults.set(SettingsKey::accountGateEnabled, *c.stored);
    install();
    EXPECT_EQ(AppSettings::isAccountGateEnabled(), c.gated) << c.name;
  }
}

// The flag may be text, a boolean or a number. Text is trimmed and its case ignored, so " YES "
// allows overrides, but "on" is not a known spelling. Of the numbers tried, 1 allows them and 2
// does not. The control plane URL serves as the probe, since it shows the stored value just when
// overrides are allowed.
TEST_F(AppSettingsTest, DebugOverrideFlagSpellings) {
  // Without overrides the stored value is ignored.
  defaults.set(SettingsKey::controlPlaneBaseURL, "http://stored");
  const std::pair<BuildSettingValue, bool> cases[] = {
      {std::string(" YES "), true}, {std::string("on"), false}, {std::string("1"), true},
      {true, true},                 {false, false},             {std::int64_t{1}, true},
      {std::int64_t{2}, false}};
  for (const auto& [value, allowed] : cases) {
    buildSettings["SkorvelAllowsAuthDebugOverrides"] = value;
    install();
    EXPECT_EQ(AppSettings::controlPlaneBaseURL(), allowed ? "http://stored" : "http://localhost:8080");
  }
  // With no flag at all the result is the same as with a false one.
  buildSettings.clear();
  install();
  EXPECT_EQ(AppSettings::controlPlaneBaseURL(), "http://localhost:8080");
}

// A bundled value is trimmed before use, and one that is blank after trimming counts as missing,
// so the lookup goes on to the local default.
TEST_F(AppSettingsTest, BundledSettingsTrimAndFallThrough) {
  buildSettings["SkorvelControlPlaneBaseURL"] = std::string("   ");
  install();
  EXPECT_EQ(AppSettings::controlPlaneBaseURL(), "http://localhost:8080");
  buildSettings["SkorvelControlPlaneBaseURL"] = std::string("  https://cp.example  ");
  install();
  EXPECT_EQ(AppSettings::controlPlaneBaseURL(), "https://cp.example");

  // With overrides the registered local value wins until a blank is stored.
  buildSettings["SkorvelAllowsAuthDebugOverrides"] = true;
  install();
  EXPECT_EQ(AppSettings::controlPlaneBaseURL(), "http://localhost:8080");
  // The stored blank hides the registered value and is then skipped as blank itself, which lets
  // the bundled URL through. Removing the stored object instead would bring the registered local
  // value back.
  defaults.set(SettingsKey::controlPlaneBaseURL, "  ");
  EXPECT_EQ(AppSettings::controlPlaneBaseURL(), "https://cp.example");
}

TEST_F(AppSettingsTest, AuthorizeURLAndWebsiteLinks) {
  buildSettings["SkorvelClerkFrontendAPI"] = std::string("https://id.example.com//");
  install();
  EXPECT_EQ(AppSettings::desktopAuthAuthorizeURL(), "https://id.example.com/oauth/authorize");
  EXPECT_EQ(AppSettings::websiteURL("/docs/start/"), "https://id.example.com/docs/start");
  EXPECT_EQ(AppSettings::websiteURL("/"), "https://id.example.com");
  EXPECT_EQ(AppSettings::websiteURL(""), "https://id.example.com");

  // A frontend given with plain http is not taken as the base for website links, which go to the
  // product website instead.
  buildSettings["SkorvelClerkFrontendAPI"] = std::string("http://id.example.com");
  install();
  EXPECT_EQ(AppSettings::websiteURL("pricing"), std::string(AppSettings::productWebsiteBaseURL) + "/pricing");
  buildSettings.clear();
  install();
  // With nothing configured the two kinds of link part ways: website links use the product site,
  // while the authorize URL uses the development frontend.
  EXPECT_EQ(AppSettings::websiteURL("pricing"), std::string(AppSettings::productWebsiteBaseURL) + "/pricing");
  EXPECT_EQ(AppSettings::desktopAuthAuthorizeURL(),
            std::string(AppSettings::developmentIdentityFrontend) + "/oauth/authorize");
}

// Unset and empty both mean the default folder. A path of two spaces is kept as it is, because
// paths are not trimmed the way the bundled URLs are.
TEST_F(AppSettingsTest, TracesDirectory) {
  EXPECT_EQ(AppSettings::tracesDirectoryURL(), zolva::tracekit::TraceFileLocator::defaultTracesDirectoryURL());
  defaults.set(SettingsKey::tracesDirectoryPath, "");
  EXPECT_EQ(AppSettings::tracesDirectoryURL(), zolva::tracekit::TraceFileLocator::defaultTracesDirectoryURL());
  defaults.set(SettingsKey::tracesDirectoryPath, "  ");
  EXPECT_EQ(AppSettings::tracesDirectoryURL(), std::filesystem::path("  "));
}

// The first read finds no item in the secure store, copies the old plain token there, deletes the
// plain copy and returns the token. The second read shows that the token now comes from the secure
// store.
TEST_F(AppSettingsTest, TokenMigratesOutOfUserDefaults) {
  defaults.set(SettingsKey::legacyOpenClawGatewayBearerToken, "tok-123");
  EXPECT_EQ(AppSettings::openClawGatewayBearerToken(), "tok-123");
  EXPECT_FALSE(defaults.object(SettingsKey::legacyOpenClawGatewayBearerToken).has_value());
  auto stored = tokenStore->readData("openClawGatewayBearerToken");
  // Two layers are checked: that the read worked, and that it found an item.
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ(std::string((*stored)->begin(), (*stored)->end()), "tok-123");
  EXPECT_EQ(AppSettings::openClawGatewayBearerToken(), "tok-123");

  // Setting an empty token removes the item rather than storing zero bytes, so the read below
  // succeeds with an empty optional.
  AppSettings::setOpenClawGatewayBearerToken("");
  EXPECT_FALSE(*tokenStore->readData("openClawGatewayBearerToken"));
  EXPECT_EQ(AppSettings::openClawGatewayBearerToken(), "");
}

// The plain copy may be deleted only after the secure write has succeeded. Here the write fails,
// so the token is still returned and its one remaining copy stays where it was.
TEST_F(AppSettingsTest, FailedMigrationKeepsThePlainCopy) {
  tokenStore = std::make_shared<ReadOnlySecureStore>();
  install();
  defaults.set(SettingsKey::legacyOpenClawGatewayBearerToken, "tok-123");
  EXPECT_EQ(AppSettings::openClawGatewayBearerToken(), "tok-123");
  EXPECT_EQ(defaults.stringForKey(SettingsKey::legacyOpenClawGatewayBearerToken), "tok-123");
}

// When the read fails, it is unknown whether the secure store already holds a token. The old copy
// is therefore neither returned nor moved, and it stays in place for a later attempt.
TEST_F(AppSettingsTest, RefusedReadMigratesNothing) {
  tokenStore = std::make_shared<RefusingSecureStore>();
  install();
  defaults.set(SettingsKey::legacyOpenClawGatewayBearerToken, "tok-123");
  EXPECT_EQ(AppSettings::openClawGatewayBearerToken(), "");
  EXPECT_EQ(defaults.stringForKey(SettingsKey::legacyOpenClawGatewayBearerToken), "tok-123");
  AppSettings::setOpenClawGatewayBearerToken("new");  // fails quietly, logged
}

TEST_F(AppSettingsTest, InvalidUtf8TokenReadsEmpty) {
  // The bytes 0xff and 0xfe cannot occur in UTF-8, so the read succeeds but the content cannot
  // become text.
  ASSERT_TRUE(tokenStore->writeData(SecureBytes{0xff, 0xfe}, "openClawGatewayBearerToken"));
  EXPECT_EQ(AppSettings::openClawGatewayBearerToken(), "");
}

}  // namespace
