/*
 * Runs the demo project client's operations one at a time on a manual executor and compares their
 * answers with fixed sample records. A test hands a call to run(), which spawns the task, drains
 * the executor and unwraps the result, reading the clock just before and just after.
 * expectStamped() uses those two readings to bound the dates in the answer, so it has to follow
 * the run() that made the record and come before the next one. The last test calls the sample
 * builders directly with a fixed time, where dates can be compared exactly.
 */
#include "Skorvel/Models/ProjectManagement/DemoProjectAPIClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Models/ProjectManagement/ProjectMockData.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace pf = platform::foundation;

// Seconds in a day; dates in these tests are counted in seconds.
constexpr double kDay = 86'400;

// Declared without a body, so that run() does not compile for a call that returns anything but a
// task of a ProjectAPIResult.
template <class Operation>
struct ValueOf;
// Peels off both wrappers: a Task<ProjectAPIResult<Project>> gives Project.
template <class T>
struct ValueOf<pc::Task<ProjectAPIResult<T>>> {
  using type = T;
};

class DemoProjectAPIClientTest : public ::testing::Test {
 protected:
  // Calls one operation, runs it to its end on the manual executor and returns its value; it may
  // not wait on anything, so one idle pass must finish it.
  template <class Call>
  auto run(Call call) {
    using T = typename ValueOf<std::invoke_result_t<Call>>::type;
    // The two clock readings enclose both the call and the executor's pass, so a date taken in
    // either lies between them.
    before = pf::currentDate();
    auto handle = pc::spawn(main, call());
    main.runUntilIdle();
    after = pf::currentDate();
    // An operation that had put itself to sleep would leave a delayed job behind.
    EXPECT_EQ(main.delayedJobCount(), 0u);
    auto outcome = handle.outcome();
    // The outcome itself and the value inside it can both be missing, so both are checked before
    // the double dereference below.
    if (!outcome || !outcome->has_value()) {
      ADD_FAILURE() << "the operation did not finish at once";
      // An empty value lets the calling test go on after the recorded failure. T therefore needs a
      // default constructor, and tests assert a list's size before they index it.
      return T{};
    }
    ProjectAPIResult<T>& result = **outcome;
    if (!result) {
      // The task did finish here, but the operation answered with an error, which is reported
      // apart from one that never ended.
      ADD_FAILURE() << "the operation failed: " << result.error().description();
      return T{};
    }
    return std::move(*result);
  }

  // A date stamped at the call, `offset` seconds before it.
  void expectStamped(ProjectDate date, double offset, const char* what) {
    // Both bounds move back by the offset. For an offset of 300 the date must lie from before -
    // 300 to after - 300, so a slow run widens the window and does not fail the test.
    EXPECT_GE(date, before - offset) << what;
    EXPECT_LE(date, after - offset) << what;
  }

  pc::ManualExecutor main;
  // Held through the interface, so the tests reach the operations as virtual calls on
  // ProjectAPIClient.
  std::unique_ptr<ProjectAPIClient> client = std::make_unique<DemoProjectAPIClient>();
  // Overwritten by each run(); a date from an earlier call must be checked before the next call.
  ProjectDate before = 0;
  ProjectDate after = 0;
};

TEST_F(DemoProjectAPIClientTest, RegistryHoldsTheSampleProjectWithItsAppsAndTheFirstAppsEnvironments) {
  const auto registry = run([&] { return client->loadProjectRegistry("token", "ws"); });
  ASSERT_EQ(registry.projects.size(), 1u);
  const Project& project = registry.projects[0];
  EXPECT_EQ(project.id, "proj_sample_001");
  EXPECT_EQ(project.name, "Dava iOS Assistant");
  EXPECT_EQ(project.slug, "dava-ios-assistant");
  EXPECT_EQ(project.appCount, 2);
  EXPECT_EQ(project.environmentCount, 3);
  expectStamped(project.createdAt, 14 * kDay, "project");

  ASSERT_EQ(registry.apps.size(), 2u);
  EXPECT_EQ(registry.apps[0].id, "app_sample_001");
  EXPECT_EQ(registry.apps[0].name, "iOS App");
  EXPECT_EQ(registry.apps[0].platform, AppPlatform::ios);
  EXPECT_EQ(registry.apps[0].environmentCount, 3);
  expectStamped(registry.apps[0].createdAt, 12 * kDay, "iOS app");
  EXPECT_EQ(registry.apps[1].id, "app_sample_002");
  EXPECT_EQ(registry.apps[1].name, "Android App");
  EXPECT_EQ(registry.apps[1].platform, AppPlatform::android);
  // The two environments counted here are not in the list below, which holds those of the iOS app
  // alone.
  EXPECT_EQ(registry.apps[1].environmentCount, 2);
  EXPECT_EQ(registry.apps[1].bundleIdentifier, registry.apps[0].bundleIdentifier + ".android");
  expectStamped(registry.apps[1].createdAt, 10 * kDay, "Android app");
  for (const auto& app : registry.apps) EXPECT_EQ(app.projectID, "proj_sample_001");

  // The loop below reads three entries, so a shorter list must stop the test here.
  ASSERT_EQ(registry.environments.size(), 3u);
  struct Expected {
    const char* id;
    const char* name;
    EnvironmentTier tier;
    double daysAgo;
    int keys;
    ConnectionStatus status;
  };
  // The order counts, since row i is compared with entry i: development, staging and production,
  // created 12, 11 and 10 days ago.
  const Expected expected[] = {
      {"env_dev_001", "Development", EnvironmentTier::development, 12, 1, ConnectionStatus::recentlyActive},
      {"env_staging_001", "Staging", EnvironmentTier::staging, 11, 0, ConnectionStatus::neverConnected},
      {"env_sample_001", "Production", EnvironmentTier::production, 10, 1, ConnectionStatus::healthy},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& environment = registry.environments[i];
    EXPECT_EQ(environment.id, expected[i].id);
    EXPECT_EQ(environment.name, expected[i].name);
    EXPECT_EQ(environment.tier, expected[i].tier);
    EXPECT_EQ(environment.appID, "app_sample_001") << "only the first app's environments";
    EXPECT_EQ(environment.keyCount, expected[i].keys);
    EXPECT_EQ(environment.connectionStatus, expected[i].status);
    expectStamped(environment.createdAt, expected[i].daysAgo * kDay, expected[i].id);
  }
}

TEST_F(DemoProjectAPIClientTest, SampleKeysAreMaskedAndDatedFromNow) {
  // The samples do not depend on the environment's own key count: the registry gives staging 0
  // keys, yet two are listed, both carrying the id asked for.
  const auto keys = run([&] { return client->listIngestKeys("token", "env_staging_001"); });
  ASSERT_EQ(keys.size(), 2u);
  const std::string bullets = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";
  EXPECT_EQ(keys[0].id, "key_sample_001");
  EXPECT_EQ(keys[0].name, "Production Key");
  EXPECT_EQ(keys[0].status, KeyStatus::active);
  // The mask is the live prefix, eight bullets and four closing characters.
  EXPECT_EQ(keys[0].maskedKey, std::string(ProjectMockData::liveKeyPrefix) + bullets + "a7f3");
  expectStamped(keys[0].createdAt, 9 * kDay, "first key");
  // Dereferencing an empty optional is undefined, so the test stops here if the date is missing.
  ASSERT_TRUE(keys[0].lastUsedAt.has_value());
  // Last used 300 seconds, or five minutes, before the call.
  expectStamped(*keys[0].lastUsedAt, 300, "first key use");
  EXPECT_EQ(keys[1].id, "key_sample_002");
  EXPECT_EQ(keys[1].name, "Old Key (Revoked)");
  EXPECT_EQ(keys[1].status, KeyStatus::revoked);
  EXPECT_EQ(keys[1].maskedKey, std::string(ProjectMockData::liveKeyPrefix) + bullets + "b2e1");
  expectStamped(keys[1].createdAt, 30 * kDay, "second key");
  ASSERT_TRUE(keys[1].lastUsedAt.has_value());
  expectStamped(*keys[1].lastUsedAt, 10 * kDay, "second key use");
  for (const auto& key : keys) {
    EXPECT_EQ(key.environmentID, "env_staging_001");
    EXPECT_FALSE(key.createdBy.empty());
  }
}

TEST_F(DemoProjectAPIClientTest, CreatedRecordsCarryTheArgumentsAndAreForgotten) {
  const auto project = run([&] { return client->createProject("token", "ws", "Checkout"); });
  // The record's own createdAt is put into the expected value, so this compares the other fields
  // and leaves the date to the next line. The slug is fixed and does not follow the name
  // "Checkout".
  EXPECT_EQ(project, (Project{"proj_demo_created", "Checkout", "demo-created", project.createdAt, 0, 0}));
  expectStamped(project.createdAt, 0, "project");

  const auto app = run([&] { return client->createApp("token", "proj_x", "Web", "org.example.web", AppPlatform::web); });
  EXPECT_EQ(app, (App{"app_demo_created", "Web", "org.example.web", AppPlatform::web, "proj_x", app.createdAt, 0}));
  expectStamped(app.createdAt, 0, "app");

  const auto environment = run([&] { return client->createEnvironment("token", "app_x", "QA", EnvironmentTier::staging); });
  // A new environment starts with no keys and waits for its first trace, unlike the sample ones,
  // which come with a status of their own.
  EXPECT_EQ(environment, (AppEnvironment{"env_demo_created", "QA", EnvironmentTier::staging, "app_x",
                                         environment.createdAt, 0, ConnectionStatus::waitingForFirstTrace}));
  expectStamped(environment.createdAt, 0, "environment");

  const auto created = run([&] { return client->createIngestKey("token", "env_x", "CI key"); });
  EXPECT_EQ(created.key.id, "key_demo_generated");
  EXPECT_EQ(created.key.name, "CI key");
  EXPECT_EQ(created.key.environmentID, "env_x");
  EXPECT_EQ(created.key.status, KeyStatus::active);
  // A key just made has not been used, so the date is absent rather than zero.
  EXPECT_FALSE(created.key.lastUsedAt.has_value());
  EXPECT_EQ(created.key.createdBy, DemoProjectAPIClient::demoUserEmail);
  expectStamped(created.key.createdAt, 0, "key");

  // Nothing of the above shows up afterwards.
  const auto registry = run([&] { return client->loadProjectRegistry("token", "ws"); });
  // Ids are gathered as projects, apps, then environments, and compared as one list, so an extra
  // record fails the test just as a missing or reordered one does.
  std::vector<std::string> ids;
  for (const auto& p : registry.projects) ids.push_back(p.id);
  for (const auto& a : registry.apps) ids.push_back(a.id);
  for (const auto& e : registry.environments) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"proj_sample_001", "app_sample_001", "app_sample_002", "env_dev_001",
                                           "env_staging_001", "env_sample_001"}));
  // Asks for the environment the "CI key" was created in, where a client that kept its records
  // would list a third key.
  const auto keys = run([&] { return client->listIngestKeys("token", "env_x"); });
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].id, "key_sample_001");
  EXPECT_EQ(keys[1].id, "key_sample_002");
}

TEST_F(DemoProjectAPIClientTest, EveryCreatedKeyHasTheSameDemoPlaintextAndMask) {
  // Token, environment and name all differ between the two calls, so equal plaintexts and masks
  // cannot come from the arguments.
  const auto first = run([&] { return client->createIngestKey("a", "env_1", "one"); });
  const auto second = run([&] { return client->createIngestKey("b", "env_2", "two"); });
  EXPECT_EQ(first.rawKeyValue, "qxvb_fake_sample_placeholderzz");
  EXPECT_EQ(first.rawKeyValue.size(), 30u);
  EXPECT_EQ(second.rawKeyValue, first.rawKeyValue);
  EXPECT_EQ(second.key.maskedKey, first.key.maskedKey);
  const std::string prefix = DemoProjectAPIClient::demoKeyPrefix;
  EXPECT_EQ(prefix.size(), 14u);
  EXPECT_EQ(prefix.back(), '_');
  EXPECT_EQ(first.key.maskedKey, prefix + "********cafe");
  // The mask never gives the plaintext away.
  EXPECT_EQ(first.key.maskedKey.find(first.rawKeyValue.substr(0, 8)), std::string::npos);
}

TEST_F(DemoProjectAPIClientTest, RevokingAnyKeyAnswersARevokedDemoKey) {
  // The second id is in none of the sample lists: revoking does not look the key up but puts the
  // given id on a fixed record.
  for (const char* id : {"key_sample_001", "key_never_listed"}) {
    const auto key = run([&] { return client->revokeIngestKey("token", id); });
    EXPECT_EQ(key.id, id);
    EXPECT_EQ(key.name, "Revoked Demo Key");
    EXPECT_EQ(key.status, KeyStatus::revoked);
    EXPECT_EQ(key.environmentID, "env_sample_001");
    EXPECT_EQ(key.maskedKey, std::string(DemoProjectAPIClient::demoKeyPrefix) + "********dead");
    EXPECT_EQ(key.createdBy, DemoProjectAPIClient::demoUserEmail);
    // The offsets are in seconds: created one day and last used one hour before the call.
    expectStamped(key.createdAt, 86'400, id);
    ASSERT_TRUE(key.lastUsedAt.has_value());
    expectStamped(*key.lastUsedAt, 3'600, id);
  }
}

TEST_F(DemoProjectAPIClientTest, EveryEnvironmentIsHealthy) {
  // The registry lists staging as neverConnected, yet the check answers healthy, so the answer
  // does not come from the sample's status.
  for (const char* environment : {"env_sample_001", "env_staging_001", "env_demo_created", ""}) {
    EXPECT_EQ(run([&] { return client->checkConnectionStatus("", "ws", environment); }), ConnectionStatus::healthy) << environment;
  }
}

TEST(ProjectMockData, SamplesFollowTheGivenOwnerAndTime) {
  // The builders take the time as an argument, so the dates below are exact and need no window
  // around the clock.
  const ProjectDate now = 800'000'000;
  const auto apps = ProjectMockData::sampleApps("proj_42", now);
  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(apps[0].projectID, "proj_42");
  EXPECT_EQ(apps[0].createdAt, now - 12 * kDay);
  EXPECT_EQ(apps[0].bundleIdentifier, ProjectMockData::sampleBundleIdentifier);
  const auto environments = ProjectMockData::sampleEnvironments("app_42", now);
  ASSERT_EQ(environments.size(), 3u);
  // Index 2 is the production environment, created 10 days before the given time, as in the
  // registry test.
  EXPECT_EQ(environments[2].createdAt, now - 10 * kDay);
  const auto keys = ProjectMockData::sampleKeys("env_42", now);
  ASSERT_EQ(keys.size(), 2u);
  // An empty optional never equals a value, so this comparison also proves that the date is there.
  EXPECT_EQ(keys[0].lastUsedAt, now - 300);
}

}  // namespace
}  // namespace skorvel
