/*
 * Builds fixed records and wraps each in a coroutine that finishes with a value, so callers get
 * the same Task shape as from any other ProjectAPIClient. Operations with dated answers read the
 * clock once and pass that moment to a static builder or to ProjectMockData. Names and parent ids
 * given by the caller are carried into created records, while the new ids are constants.
 */
#include "Skorvel/Models/ProjectManagement/DemoProjectAPIClient.h"

#include <utility>

#include "Skorvel/Models/ProjectManagement/ProjectMockData.h"

namespace skorvel {

namespace pf = platform::foundation;

namespace {

// A finished answer. The value is made when the operation is called, so its dates are the call's.
template <class T>
platform::concurrency::Task<ProjectAPIResult<T>> answer(T value) {
  co_return ProjectAPIResult<T>(std::move(value));
}

// The std::string comes first because two C strings cannot be joined with +. For "cafe" the result
// is the 14-character prefix, eight asterisks and the four given characters, 26 in all.
std::string maskedDemoKey(const char* lastFour) {
  return std::string(DemoProjectAPIClient::demoKeyPrefix) + "********" + lastFour;
}

}  // namespace

ProjectRegistrySnapshot DemoProjectAPIClient::sampleRegistry(ProjectDate now) {
  ProjectRegistrySnapshot registry;
  registry.projects.push_back(
      Project{sampleProjectID, "Dava iOS Assistant", "dava-ios-assistant", now - 1'209'600, 2, 3});
  // Must give at least one app, because front() below is undefined on an empty vector.
  registry.apps = ProjectMockData::sampleApps(sampleProjectID, now);
  // Only the first app's environments are listed.
  registry.environments = ProjectMockData::sampleEnvironments(registry.apps.front().id, now);
  return registry;
}

// The id is the same for every creation, and the masked text is not derived from the raw value.
// Only the environment, the name and the date come from the caller.
IngestKeyCreateResponse DemoProjectAPIClient::createdKey(std::string environmentID, std::string name,
                                                         ProjectDate now) {
  IngestKey key{"key_demo_generated", std::move(name), maskedDemoKey("cafe"), KeyStatus::active,
                std::move(environmentID), now, std::nullopt, demoUserEmail};
  return IngestKeyCreateResponse{std::move(key), demoRawKeyValue};
}

// Only the id is the caller's; name and environment are the same whichever key was meant.
// ProjectManagementState takes just the status from this answer, so the listed row keeps its own
// details.
IngestKey DemoProjectAPIClient::revokedKey(std::string keyID, ProjectDate now) {
  return IngestKey{std::move(keyID), "Revoked Demo Key", maskedDemoKey("dead"), KeyStatus::revoked,
                   "env_sample_001", now - 86'400, now - 3'600, demoUserEmail};
}

auto DemoProjectAPIClient::loadProjectRegistry(std::string, std::string) -> Operation<ProjectRegistrySnapshot> {
  return answer(sampleRegistry(pf::currentDate()));
}

auto DemoProjectAPIClient::createProject(std::string, std::string, std::string name) -> Operation<Project> {
  return answer(Project{"proj_demo_created", std::move(name), "demo-created", pf::currentDate(), 0, 0});
}

// The caller's projectID goes into the record, which lets the state's filter by project find the
// new app.
auto DemoProjectAPIClient::createApp(std::string, std::string projectID, std::string name,
                                     std::string bundleIdentifier, AppPlatform platform) -> Operation<App> {
  return answer(App{"app_demo_created", std::move(name), std::move(bundleIdentifier), platform, std::move(projectID),
                    pf::currentDate(), 0});
}

auto DemoProjectAPIClient::createEnvironment(std::string, std::string appID, std::string name, EnvironmentTier tier)
    -> Operation<AppEnvironment> {
  return answer(AppEnvironment{"env_demo_created", std::move(name), tier, std::move(appID), pf::currentDate(), 0,
                               ConnectionStatus::waitingForFirstTrace});
}

auto DemoProjectAPIClient::listIngestKeys(std::string, std::string environmentID) -> Operation<std::vector<IngestKey>> {
  return answer(ProjectMockData::sampleKeys(environmentID, pf::currentDate()));
}

auto DemoProjectAPIClient::createIngestKey(std::string, std::string environmentID, std::string name)
    -> Operation<IngestKeyCreateResponse> {
  return answer(createdKey(std::move(environmentID), std::move(name), pf::currentDate()));
}

auto DemoProjectAPIClient::revokeIngestKey(std::string, std::string keyID) -> Operation<IngestKey> {
  return answer(revokedKey(std::move(keyID), pf::currentDate()));
}

auto DemoProjectAPIClient::checkConnectionStatus(std::string, std::string, std::string) -> Operation<ConnectionStatus> {
  return answer(ConnectionStatus::healthy);
}

}  // namespace skorvel
