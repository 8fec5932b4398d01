/*
 * Holds what the API keys page shows for one sign-in and fetches it through the project client. A
 * change of sign-in clears everything and loads the registry; adopting the registry settles
 * project, then app, then environment, and the environment in turn loads its keys and connection
 * status. Each request goes through run, which counts it as loading, drops answers that belong to
 * an earlier sign-in, and sends failures to one shared error message. Creations add the answered
 * record to the local lists instead of reloading.
 */
#include "Skorvel/Models/ProjectManagement/ProjectManagementState.h"

#include <algorithm>

namespace skorvel {

namespace pc = platform::concurrency;

namespace {

// Removes blanks from both ends, so "  My App \n" becomes "My App". Text of blanks alone becomes
// empty, which the create methods take as a reason to send nothing.
std::string trimmed(std::string text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

// Returns a pointer into the given vector, or null for no id or no match; with duplicate ids the
// first wins. Callers that pass a temporary vector may only test the result for null.
template <class Record>
const Record* findByID(const std::vector<Record>& records, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  for (const auto& record : records)
    if (record.id == *id) return &record;
  return nullptr;
}

}  // namespace

// Identifies the work by workspace and token together, so a new token for the same workspace also
// counts as a new sign-in and causes a full reload.
std::string ProjectManagementState::workKey(const std::optional<ProjectSignIn>& signIn) {
  if (!signIn) return signedOutKey;
  return signIn->workspaceID + "|" + signIn->accessToken;
}

ProjectManagementState::ProjectManagementState(std::shared_ptr<ProjectAPIClient> client,
                                               std::optional<ProjectAPIError> clientError)
    : client_(std::move(client)), clientError_(std::move(clientError)) {}

ProjectManagementState::~ProjectManagementState() {
  // Expires the weak pointer held by each task before cancelling, so a task that still resumes
  // sees that the state is gone and does not touch it.
  lifetime_.reset();
  for (auto& task : tasks_) task.cancel();
}

void ProjectManagementState::setSignIn(std::optional<ProjectSignIn> signIn) {
  const std::string key = workKey(signIn);
  if (key == workKey_.peek()) return;
  signIn_ = std::move(signIn);
  // The key changes before the old work is cleared, so a late answer fails the key comparison in
  // run even if cancelling did not stop it. An unchanged key returned above, which keeps the
  // loaded data and the selection.
  workKey_.set(key);
  clearLoaded();
  reload();
}

void ProjectManagementState::clearLoaded() {
  for (auto& task : tasks_) task.cancel();
  tasks_.clear();
  // Set to zero outright, because the cancelled tasks will not count themselves down.
  loading_.set(0);
  registry_.set(std::nullopt);
  errorMessage_.set(std::nullopt);
  selectedProjectID_.set(std::nullopt);
  selectedAppID_.set(std::nullopt);
  selectedEnvironmentID_.set(std::nullopt);
  keys_.set({});
  connection_.set(std::nullopt);
  revealedKey_.set(std::nullopt);
  pendingRevokeKeyID_.set(std::nullopt);
}

// Starts the operation as a main-thread task and passes its value to apply, or its error to fail.
// The work runs under the key current at this moment.
template <class T, class Apply>
void ProjectManagementState::run(pc::Task<Result<T>> operation, Apply apply) {
  // Finished handles are swept on each new request, which keeps the list from growing for as long
  // as the sign-in lasts.
  std::erase_if(tasks_, [](const pc::TaskHandle<void>& task) { return task.isFinished(); });
  loading_.set(loading_.peek() + 1);
  // The lambda captures nothing and takes everything as by-value parameters. Those are kept in the
  // coroutine frame, whereas captures would vanish with the closure when run returns.
  auto body = [](ProjectManagementState* self, std::weak_ptr<int> alive, std::string key,
                 pc::Task<Result<T>> pending, Apply onSuccess) -> pc::Task<void> {
    Result<T> result = co_await std::move(pending);
    // An answer for an older sign-in (or a state that is gone) changes nothing.
    if (alive.expired() || key != self->workKey_.peek()) co_return;
    // Comes after the check above, because clearLoaded has already zeroed the count for dropped
    // answers. Counting down before onSuccess also lets that callback start further requests with
    // a correct count.
    self->loading_.set(std::max(0, self->loading_.peek() - 1));
    if (!result) {
      self->fail(result.error());
      co_return;
    }
    onSuccess(*self, std::move(*result));
  };
  tasks_.push_back(pc::spawnOnMain(body(this, lifetime_, workKey_.peek(), std::move(operation), std::move(apply))));
}

// Only the latest failure is kept. A later success does not remove it; reload and a change of
// sign-in do.
void ProjectManagementState::fail(const ProjectAPIError& error) { errorMessage_.set(error.description()); }

void ProjectManagementState::reload() {
  if (!signIn_) return;
  if (!client_) {
    // Without a client no request can be made, so the reason given at construction is shown, or
    // invalidBaseURL when there was none.
    fail(clientError_.value_or(ProjectAPIError::of(ProjectAPIError::Kind::invalidBaseURL)));
    return;
  }
  errorMessage_.set(std::nullopt);
  run(client_->loadProjectRegistry(signIn_->accessToken, signIn_->workspaceID),
      [](ProjectManagementState& self, ProjectRegistrySnapshot registry) { self.adoptRegistry(std::move(registry)); });
}

void ProjectManagementState::adoptRegistry(ProjectRegistrySnapshot registry) {
  registry_.set(std::move(registry));
  // Read back from the signal, since the parameter has been moved from.
  const auto& projects = registry_.peek()->projects;
  // A selection that still exists survives a reload; otherwise the first project is taken, or none
  // when the list is empty.
  if (!findByID(projects, selectedProjectID_.peek()))
    selectedProjectID_.set(projects.empty() ? std::nullopt : std::optional<std::string>(projects.front().id));
  selectFirstAppAndEnvironment();
}

// The app must be settled before the environments are read, because they are filtered by the
// selected app. With no app, that list is empty and the environment becomes none as well.
void ProjectManagementState::selectFirstAppAndEnvironment() {
  const auto apps = appsOfSelectedProject();
  if (!findByID(apps, selectedAppID_.peek()))
    selectedAppID_.set(apps.empty() ? std::nullopt : std::optional<std::string>(apps.front().id));
  const auto environments = environmentsOfSelectedApp();
  if (!findByID(environments, selectedEnvironmentID_.peek()))
    selectedEnvironmentID_.set(environments.empty() ? std::nullopt : std::optional<std::string>(environments.front().id));
  loadEnvironmentDetails();
}

void ProjectManagementState::loadEnvironmentDetails() {
  // The old environment's rows, status and pending question go at once, even when no environment
  // follows. Otherwise they would stand under the new selection until the answers arrive.
  keys_.set({});
  connection_.set(std::nullopt);
  pendingRevokeKeyID_.set(std::nullopt);
  const auto& environment = selectedEnvironmentID_.peek();
  if (!environment || !signIn_ || !client_) return;
  run(client_->listIngestKeys(signIn_->accessToken, *environment),
      [](ProjectManagementState& self, std::vector<IngestKey> keys) { self.keys_.set(std::move(keys)); });
  checkConnection();
}

// Points into the stored registry, so the result must not be kept past the next change of
// registry_.
const Project* ProjectManagementState::selectedProject() const {
  const auto& registry = registry_.get();
  return registry ? findByID(registry->projects, selectedProjectID_.get()) : nullptr;
}

const App* ProjectManagementState::selectedApp() const {
  const auto& registry = registry_.get();
  return registry ? findByID(registry->apps, selectedAppID_.get()) : nullptr;
}

const AppEnvironment* ProjectManagementState::selectedEnvironment() const {
  const auto& registry = registry_.get();
  return registry ? findByID(registry->environments, selectedEnvironmentID_.get()) : nullptr;
}

std::vector<App> ProjectManagementState::appsOfSelectedProject() const {
  std::vector<App> out;
  const auto& registry = registry_.get();
  const auto& project = selectedProjectID_.get();
  if (!registry || !project) return out;
  for (const auto& app : registry->apps)
    if (app.projectID == *project) out.push_back(app);
  return out;
}

std::vector<AppEnvironment> ProjectManagementState::environmentsOfSelectedApp() const {
  std::vector<AppEnvironment> out;
  const auto& registry = registry_.get();
  const auto& app = selectedAppID_.get();
  if (!registry || !app) return out;
  for (const auto& environment : registry->environments)
    if (environment.appID == *app) out.push_back(environment);
  return out;
}

void ProjectManagementState::selectProject(const std::string& id) {
  const auto& registry = registry_.peek();
  // Choosing the current project again does nothing, which preserves the app and environment
  // picked within it.
  if (!registry || !findByID(registry->projects, std::optional(id)) || selectedProjectID_.peek() == id) return;
  selectedProjectID_.set(id);
  selectedAppID_.set(std::nullopt);
  selectedEnvironmentID_.set(std::nullopt);
  selectFirstAppAndEnvironment();
}

void ProjectManagementState::selectApp(const std::string& id) {
  // Looks only among the selected project's apps, so an id from another project is ignored.
  if (!findByID(appsOfSelectedProject(), std::optional(id)) || selectedAppID_.peek() == id) return;
  selectedAppID_.set(id);
  selectedEnvironmentID_.set(std::nullopt);
  selectFirstAppAndEnvironment();
}

void ProjectManagementState::selectEnvironment(const std::string& id) {
  if (!findByID(environmentsOfSelectedApp(), std::optional(id)) || selectedEnvironmentID_.peek() == id) return;
  selectedEnvironmentID_.set(id);
  loadEnvironmentDetails();
}

void ProjectManagementState::createProject(std::string name) {
  name = trimmed(std::move(name));
  if (name.empty() || !signIn_ || !client_ || !registry_.peek()) return;
  run(client_->createProject(signIn_->accessToken, signIn_->workspaceID, name),
      [](ProjectManagementState& self, Project project) {
        ProjectRegistrySnapshot registry = *self.registry_.peek();
        const std::string id = project.id;
        registry.projects.push_back(std::move(project));
        // The enlarged copy is stored before selecting, because selectProject looks the id up in
        // registry_ and ignores unknown ones. The id was copied out before the record was moved.
        self.registry_.set(std::move(registry));
        self.selectProject(id);
      });
}

void ProjectManagementState::createApp(std::string name, std::string bundleIdentifier, AppPlatform platform) {
  name = trimmed(std::move(name));
  const auto& project = selectedProjectID_.peek();
  if (name.empty() || !project || !signIn_ || !client_) return;
  run(client_->createApp(signIn_->accessToken, *project, name, trimmed(std::move(bundleIdentifier)), platform),
      [](ProjectManagementState& self, App app) {
        if (!self.registry_.peek()) return;
        ProjectRegistrySnapshot registry = *self.registry_.peek();
        const std::string id = app.id;
        registry.apps.push_back(std::move(app));
        self.registry_.set(std::move(registry));
        // If another project was selected while the request ran, the app is still added to the
        // registry but selectApp does not find it, and the selection stays.
        self.selectApp(id);
      });
}

void ProjectManagementState::createEnvironment(std::string name, EnvironmentTier tier) {
  name = trimmed(std::move(name));
  const auto& app = selectedAppID_.peek();
  if (name.empty() || !app || !signIn_ || !client_) return;
  run(client_->createEnvironment(signIn_->accessToken, *app, name, tier),
      [](ProjectManagementState& self, AppEnvironment environment) {
        if (!self.registry_.peek()) return;
        ProjectRegistrySnapshot registry = *self.registry_.peek();
        const std::string id = environment.id;
        registry.environments.push_back(std::move(environment));
        self.registry_.set(std::move(registry));
        self.selectEnvironment(id);
      });
}

void ProjectManagementState::createKey(std::string name) {
  name = trimmed(std::move(name));
  const auto& environment = selectedEnvironmentID_.peek();
  if (name.empty() || !environment || !signIn_ || !client_) return;
  run(client_->createIngestKey(signIn_->accessToken, *environment, name),
      [](ProjectManagementState& self, IngestKeyCreateResponse created) {
        std::vector<IngestKey> keys = self.keys_.peek();
        // The id and name are copied here before the record is moved into the list below; swapping
        // the steps would reveal a key with moved-from texts.
        self.revealedKey_.set(RevealedIngestKey{created.key.id, created.key.name, std::move(created.rawKeyValue)});
        keys.insert(keys.begin(), std::move(created.key));
        self.keys_.set(std::move(keys));
      });
}

void ProjectManagementState::checkConnection() {
  const auto& environment = selectedEnvironmentID_.peek();
  if (!environment || !signIn_ || !client_) return;
  run(client_->checkConnectionStatus(signIn_->accessToken, signIn_->workspaceID, *environment),
      [](ProjectManagementState& self, ConnectionStatus status) { self.connection_.set(status); });
}

void ProjectManagementState::askToRevoke(const std::string& keyID) {
  // Only marks a listed key; nothing is sent until confirmRevoke.
  if (findByID(keys_.peek(), std::optional(keyID))) pendingRevokeKeyID_.set(keyID);
}

void ProjectManagementState::cancelRevoke() { pendingRevokeKeyID_.set(std::nullopt); }

void ProjectManagementState::confirmRevoke() {
  // A copy, not a reference, because the next line clears the stored id. The question closes
  // whether or not a request follows.
  const auto id = pendingRevokeKeyID_.peek();
  pendingRevokeKeyID_.set(std::nullopt);
  if (!id || !signIn_ || !client_) return;
  run(client_->revokeIngestKey(signIn_->accessToken, *id), [id = *id](ProjectManagementState& self, IngestKey answer) {
    std::vector<IngestKey> keys = self.keys_.peek();
    // The row keeps its own name and dates; the answer says what became of it.
    for (auto& key : keys)
      if (key.id == id) key.status = answer.status;
    self.keys_.set(std::move(keys));
  });
}

void ProjectManagementState::dismissRevealedKey() { revealedKey_.set(std::nullopt); }

}  // namespace skorvel
