#pragma once
// What the API Keys page works on, for one sign-in: the project registry, the selected project,
// app and environment (the first of each unless chosen), that environment's keys and connection,
// the key created a moment ago (its plaintext, shown once) and the key awaiting "Revoke this key?".
// Main thread only. Work is keyed by the sign-in ("signed-out", or workspace id + "|" + token):
// when the sign-in changes everything is dropped, and answers that arrive for an older one are
// ignored.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Models/ProjectManagement/ProjectAPIClient.h"

namespace skorvel {

struct ProjectSignIn {
  std::string workspaceID;
  std::string accessToken;
  friend bool operator==(const ProjectSignIn&, const ProjectSignIn&) = default;
};

// The key just created: its name and plaintext, on show until "Done".
struct RevealedIngestKey {
  std::string keyID;
  std::string name;
  std::string rawKeyValue;
  friend bool operator==(const RevealedIngestKey&, const RevealedIngestKey&) = default;
};

class ProjectManagementState final : public platform::ui::Observable {
 public:
  static constexpr const char* signedOutKey = "signed-out";
  static std::string workKey(const std::optional<ProjectSignIn>& signIn);

  // `client` is none when no client could be built; `clientError` then says why.
  ProjectManagementState(std::shared_ptr<ProjectAPIClient> client, std::optional<ProjectAPIError> clientError = {});
  ~ProjectManagementState() override;
  ProjectManagementState(const ProjectManagementState&) = delete;
  ProjectManagementState& operator=(const ProjectManagementState&) = delete;

  // A different sign-in drops the loaded state and, when signed in, loads the registry.
  void setSignIn(std::optional<ProjectSignIn> signIn);
  const std::string& currentWorkKey() const { return workKey_.get(); }
  bool isSignedIn() const { return signIn_.has_value(); }

  const std::optional<ProjectRegistrySnapshot>& registry() const { return registry_.get(); }
  bool isLoading() const { return loading_.get() > 0; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_.get(); }
  const std::optional<std::string>& selectedProjectID() const { return selectedProjectID_.get(); }
  const std::optional<std::string>& selectedAppID() const { return selectedAppID_.get(); }
  const std::optional<std::string>& selectedEnvironmentID() const { return selectedEnvironmentID_.get(); }
  const Project* selectedProject() const;
  const App* selectedApp() const;
  const AppEnvironment* selectedEnvironment() const;
  // The apps of the selected project and the environments of the selected app, in registry order.
  std::vector<App> appsOfSelectedProject() const;
  std::vector<AppEnvironment> environmentsOfSelectedApp() const;
  const std::vector<IngestKey>& keys() const { return keys_.get(); }
  const std::optional<ConnectionStatus>& connection() const { return connection_.get(); }
  const std::optional<RevealedIngestKey>& revealedKey() const { return revealedKey_.get(); }
  const std::optional<std::string>& pendingRevokeKeyID() const { return pendingRevokeKeyID_.get(); }

  void reload();
  void selectProject(const std::string& id);
  void selectApp(const std::string& id);
  void selectEnvironment(const std::string& id);
  void createProject(std::string name);
  void createApp(std::string name, std::string bundleIdentifier, AppPlatform platform);
  void createEnvironment(std::string name, EnvironmentTier tier);
  void createKey(std::string name);
  void checkConnection();
  // "Revoke" on a row asks first; "Revoke this key?" confirms, "Cancel" withdraws.
  void askToRevoke(const std::string& keyID);
  void cancelRevoke();
  void confirmRevoke();
  // "Done", leaving the page: the plaintext is forgotten.
  void dismissRevealedKey();

 private:
  template <class T>
  using Result = ProjectAPIResult<T>;

  // Runs `operation` for the current sign-in; `apply` runs only while that sign-in is still current.
  template <class T, class Apply>
  void run(platform::concurrency::Task<Result<T>> operation, Apply apply);
  void clearLoaded();
  void adoptRegistry(ProjectRegistrySnapshot registry);
  void selectFirstAppAndEnvironment();
  void loadEnvironmentDetails();
  void fail(const ProjectAPIError& error);

  std::shared_ptr<ProjectAPIClient> client_;
  std::optional<ProjectAPIError> clientError_;
  std::optional<ProjectSignIn> signIn_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  std::vector<platform::concurrency::TaskHandle<void>> tasks_;

  platform::ui::Tracked<std::string> workKey_{std::string(signedOutKey)};
  platform::ui::Tracked<std::optional<ProjectRegistrySnapshot>> registry_;
  platform::ui::Tracked<int> loading_{0};
  platform::ui::Tracked<std::optional<std::string>> errorMessage_;
  platform::ui::Tracked<std::optional<std::string>> selectedProjectID_;
  platform::ui::Tracked<std::optional<std::string>> selectedAppID_;
  platform::ui::Tracked<std::optional<std::string>> selectedEnvironmentID_;
  platform::ui::Tracked<std::vector<IngestKey>> keys_;
  platform::ui::Tracked<std::optional<ConnectionStatus>> connection_;
  platform::ui::Tracked<std::optional<RevealedIngestKey>> revealedKey_;
  platform::ui::Tracked<std::optional<std::string>> pendingRevokeKeyID_;
};

}  // namespace skorvel
