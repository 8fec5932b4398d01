/*
 * Turns project operations into control-plane calls, and the JSON answers back into records. Going
 * out, an operation fills in a path and, for a POST, a small JSON body, and returns the call;
 * nothing is sent from here. Coming in, a decoder parses the body, runs a reader over its root and
 * returns either a complete value or the first error met. Field tables tie JSON keys to record
 * members, and the enumeration tables serve both directions. No state is kept between calls.
 */
#include "Skorvel/Models/ProjectManagement/ProjectWireForm.h"

#include <array>
#include <limits>
#include <utility>

#include "Platform/Foundation/JsonFields.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/ControlPlane/StrictFields.h"

namespace skorvel::projectwire {

namespace cp = controlplane;
namespace jf = platform::foundation::jsonfields;
using cp::JsonElement;
using cp::JsonShapeError;

namespace {

// One table serves reading (through the field tables) and writing (through rawValue), so the two
// spellings can't drift apart. The size is written out: a new platform needs a new row and a
// larger count, or the extra row won't compile.
constexpr std::array<std::pair<std::string_view, AppPlatform>, 4> kPlatforms{{
    {"ios", AppPlatform::ios}, {"android", AppPlatform::android}, {"macos", AppPlatform::macos}, {"web", AppPlatform::web}}};
constexpr std::array<std::pair<std::string_view, EnvironmentTier>, 3> kTiers{{
    {"development", EnvironmentTier::development}, {"staging", EnvironmentTier::staging},
    {"production", EnvironmentTier::production}}};
constexpr std::array<std::pair<std::string_view, KeyStatus>, 3> kKeyStatuses{{
    {"active", KeyStatus::active}, {"revoked", KeyStatus::revoked}, {"expired", KeyStatus::expired}}};
// The wire spelling differs from the enumerator here: "waiting_for_first_trace" stands for
// waitingForFirstTrace. Connection-status answers are read against this table too, not just
// environment records.
constexpr std::array<std::pair<std::string_view, ConnectionStatus>, 5> kConnections{{
    {"never_connected", ConnectionStatus::neverConnected},
    {"waiting_for_first_trace", ConnectionStatus::waitingForFirstTrace},
    {"healthy", ConnectionStatus::healthy},
    {"recently_active", ConnectionStatus::recentlyActive},
    {"inactive", ConnectionStatus::inactive}}};

// `{"k":"v",...}` of string fields.
std::string jsonObject(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
  // The writer puts the values in, rather than joined strings, so a name typed with a quote or
  // backslash still gives valid JSON. Members come out in the order they are listed.
  platform::foundation::JsonWriter writer;
  writer.beginObject();
  for (const auto& [key, value] : fields) writer.member(key, value);
  writer.endObject();
  return writer.take();
}

// The workspace is left out unless the caller gives one. The registry, project creation and
// connection status pass it; the other operations name their target by an id in the path and send
// the token alone.
cp::ControlPlaneCall get(std::string path, const std::string& token, std::optional<std::string> workspaceID = {}) {
  return {.method = cp::HttpMethod::get, .path = std::move(path), .pathMayHoldQuery = true, .accessToken = token,
          .workspaceID = std::move(workspaceID)};
}

cp::ControlPlaneCall post(std::string path, const std::string& token, std::string body,
                          std::optional<std::string> workspaceID = {}) {
  return {.method = cp::HttpMethod::post, .path = std::move(path), .pathMayHoldQuery = true, .accessToken = token,
          .workspaceID = std::move(workspaceID), .jsonBody = std::move(body)};
}

// Each record reader fails at the first key that is not as it must be.
#define TRY_READ(target, expression)           \
  do {                                         \
    auto read_ = (expression);                 \
    if (!read_) return std::unexpected(read_.error()); \
    target = std::move(*read_);                \
  } while (false)

// A count of the records, which hold an int: a negative count or one the record cannot hold fails
// the answer rather than wrapping around.
struct Count {
  using value_type = int;
  // The writing half of the field codec. Every int has a JSON form, so it has no problem to
  // report.
  jf::WriteProblem write(platform::foundation::JsonWriter& w, int count) const {
    w.value(count);
    return jf::WriteProblem::none;
  }
  Decoded<int> read(JsonElement o, std::string_view key) const {
    auto whole = cp::requiredInt(o, key);
    if (!whole) return std::unexpected(whole.error());
    // Checked before the cast, while the number still has its wider type: 2,147,483,647 passes,
    // 2,147,483,648 and -1 fail with the name of the key, and 0 is a valid count.
    if (*whole < 0 || *whole > std::numeric_limits<int>::max())
      return std::unexpected(JsonShapeError{std::string(key), "is not a count"});
    return static_cast<int>(*whole);
  }
};
constexpr Count count{};

using jf::optional, jf::required;

// Each row gives the JSON key, the member it fills and how the value is read. The counts go
// through `count`, so one that is out of range fails the whole project.
constexpr auto projectFields = jf::table(
    required("id", &Project::id, jf::text), required("name", &Project::name, jf::text),
    required("slug", &Project::slug, jf::text), required("created_at", &Project::createdAt, jf::date),
    required("app_count", &Project::appCount, count), required("environment_count", &Project::environmentCount, count));

constexpr auto appFields = jf::table(
    required("id", &App::id, jf::text), required("name", &App::name, jf::text),
    required("bundle_identifier", &App::bundleIdentifier, jf::text),
    required("platform", &App::platform, cp::rawTextEnumeration<kPlatforms>()),
    required("project_id", &App::projectID, jf::text), required("created_at", &App::createdAt, jf::date),
    required("environment_count", &App::environmentCount, count));

// Tier and connection status are matched against their tables above, so a value the server adds
// has to be added there before it can be mapped to an enumerator.
constexpr auto environmentFields = jf::table(
    required("id", &AppEnvironment::id, jf::text), required("name", &AppEnvironment::name, jf::text),
    required("tier", &AppEnvironment::tier, cp::rawTextEnumeration<kTiers>()),
    required("app_id", &AppEnvironment::appID, jf::text), required("created_at", &AppEnvironment::createdAt, jf::date),
    required("key_count", &AppEnvironment::keyCount, count),
    required("connection_status", &AppEnvironment::connectionStatus, cp::rawTextEnumeration<kConnections>()));

// Only last_used_at is declared optional, in step with the record, where a key that has not been
// used holds none. The table has the masked form alone; the plaintext of a new key is read
// separately in decodeCreatedKey.
constexpr auto keyFields = jf::table(
    required("id", &IngestKey::id, jf::text), required("name", &IngestKey::name, jf::text),
    required("masked_key", &IngestKey::maskedKey, jf::text),
    required("status", &IngestKey::status, cp::rawTextEnumeration<kKeyStatuses>()),
    required("environment_id", &IngestKey::environmentID, jf::text), required("created_at", &IngestKey::createdAt, jf::date),
    optional("last_used_at", &IngestKey::lastUsedAt, jf::date), required("created_by", &IngestKey::createdBy, jf::text));

// These four are plain functions, not templates or lambdas, so that `list` and `whole` can take
// them as function pointers.
Decoded<Project> project(JsonElement o) { return cp::readRecord<Project>(o, projectFields); }
Decoded<App> app(JsonElement o) { return cp::readRecord<App>(o, appFields); }
Decoded<AppEnvironment> environment(JsonElement o) { return cp::readRecord<AppEnvironment>(o, environmentFields); }
Decoded<IngestKey> key(JsonElement o) { return cp::readRecord<IngestKey>(o, keyFields); }

// Reads the array under `key`, item by item and in the order of the answer. One bad item fails the
// whole list, so a caller never takes a shortened list for a full one. An empty array gives an
// empty vector, which is a success.
template <class T>
Decoded<std::vector<T>> list(JsonElement root, std::string_view key, Decoded<T> (*read)(JsonElement)) {
  simdjson::dom::array array;
  TRY_READ(array, cp::requiredArray(root, key));
  std::vector<T> out;
  for (JsonElement item : array) {
    // Checked here so that the error names the list, such as "projects"; the record readers are
    // then only given objects.
    if (!item.is_object()) return std::unexpected(JsonShapeError{std::string(key), "holds an item that is not an object"});
    T value;
    TRY_READ(value, read(item));
    out.push_back(std::move(value));
  }
  return out;
}

// Parses a whole body, whose root must be an object, and runs `read` on it. T has to be spelled
// out when a lambda is passed, since a lambda can't be deduced against a function pointer.
template <class T>
Decoded<T> whole(std::string_view body, Decoded<T> (*read)(JsonElement)) {
  // Elements point into the parsed document, which lives only until this function returns. A
  // reader must therefore return values that own their data, as the records do with their strings,
  // and never a JsonElement.
  auto document = cp::parseObject(body);
  if (!document) return std::unexpected(document.error());
  return read(document->root());
}

#undef TRY_READ

}  // namespace

// The words that go into request bodies, such as "ios" for AppPlatform::ios; they come from the
// same tables the decoders use.
std::string_view rawValue(AppPlatform platform) { return cp::rawOf<kPlatforms>(platform); }
std::string_view rawValue(EnvironmentTier tier) { return cp::rawOf<kTiers>(tier); }
std::string_view rawValue(KeyStatus status) { return cp::rawOf<kKeyStatuses>(status); }
std::string_view rawValue(ConnectionStatus status) { return cp::rawOf<kConnections>(status); }

cp::ControlPlaneCall loadRegistry(const std::string& token, const std::string& workspaceID) {
  return get("/v1/projects/registry", token, workspaceID);
}

cp::ControlPlaneCall createProject(const std::string& token, const std::string& workspaceID, const std::string& name) {
  // The project has no parent id in its path, so the workspace sent along is what places it.
  return post("/v1/projects", token, jsonObject({{"name", name}}), workspaceID);
}

cp::ControlPlaneCall createApp(const std::string& token, const std::string& projectID, const std::string& name,
                               const std::string& bundleIdentifier, AppPlatform platform) {
  // The id is escaped as one path segment, so a "/" inside it can't add a segment and change the
  // endpoint. Name and bundle identifier travel in the body and need JSON escaping instead.
  return post("/v1/projects/" + cp::escapedSegment(projectID) + "/apps", token,
              jsonObject({{"name", name}, {"bundle_identifier", bundleIdentifier}, {"platform", rawValue(platform)}}));
}

cp::ControlPlaneCall createEnvironment(const std::string& token, const std::string& appID, const std::string& name,
                                       EnvironmentTier tier) {
  return post("/v1/apps/" + cp::escapedSegment(appID) + "/environments", token,
              jsonObject({{"name", name}, {"tier", rawValue(tier)}}));
}

cp::ControlPlaneCall listKeys(const std::string& token, const std::string& environmentID) {
  // Listing and creating keys share this path; the method alone tells them apart.
  return get("/v1/environments/" + cp::escapedSegment(environmentID) + "/keys", token);
}

cp::ControlPlaneCall createKey(const std::string& token, const std::string& environmentID, const std::string& name) {
  return post("/v1/environments/" + cp::escapedSegment(environmentID) + "/keys", token, jsonObject({{"name", name}}));
}

cp::ControlPlaneCall revokeKey(const std::string& token, const std::string& keyID) {
  // The path says everything, so the body is an empty object: `post` always carries JSON.
  return post("/v1/keys/" + cp::escapedSegment(keyID) + "/revoke", token, "{}");
}

cp::ControlPlaneCall connectionStatus(const std::string& token, const std::string& workspaceID,
                                      const std::string& environmentID) {
  return get("/v1/environments/" + cp::escapedSegment(environmentID) + "/connection-status", token, workspaceID);
}

// Reads the three lists into locals and fills the snapshot only once all have succeeded, so a bad
// environment fails the load even when projects and apps were fine. The error returned is that of
// the first bad list, in the order projects, apps, environments.
Decoded<ProjectRegistrySnapshot> decodeRegistry(std::string_view body) {
  return whole<ProjectRegistrySnapshot>(body, [](JsonElement root) -> Decoded<ProjectRegistrySnapshot> {
    ProjectRegistrySnapshot registry;
    auto projects = list<Project>(root, "projects", project);
    if (!projects) return std::unexpected(projects.error());
    auto apps = list<App>(root, "apps", app);
    if (!apps) return std::unexpected(apps.error());
    auto environments = list<AppEnvironment>(root, "environments", environment);
    if (!environments) return std::unexpected(environments.error());
    registry.projects = std::move(*projects);
    registry.apps = std::move(*apps);
    registry.environments = std::move(*environments);
    return registry;
  });
}

// These expect the record's fields at the root of the answer, with no wrapper around them.
Decoded<Project> decodeProject(std::string_view body) { return whole<Project>(body, project); }
Decoded<App> decodeApp(std::string_view body) { return whole<App>(body, app); }
Decoded<AppEnvironment> decodeEnvironment(std::string_view body) { return whole<AppEnvironment>(body, environment); }
Decoded<IngestKey> decodeKey(std::string_view body) { return whole<IngestKey>(body, key); }

// The keys come wrapped, as {"keys": [...]}, hence the lambda between `whole` and `list`.
Decoded<std::vector<IngestKey>> decodeKeys(std::string_view body) {
  return whole<std::vector<IngestKey>>(body, [](JsonElement root) { return list<IngestKey>(root, "keys", key); });
}

// The answer has two parts side by side: the record under "key" and the plaintext under "raw_key"
// at the root, not inside the record. Both must be there, for a key without its plaintext could
// not be shown to the user.
Decoded<IngestKeyCreateResponse> decodeCreatedKey(std::string_view body) {
  return whole<IngestKeyCreateResponse>(body, [](JsonElement root) -> Decoded<IngestKeyCreateResponse> {
    auto object = cp::requiredObject(root, "key");
    if (!object) return std::unexpected(object.error());
    auto created = key(*object);
    if (!created) return std::unexpected(created.error());
    auto rawKey = cp::requiredString(root, "raw_key");
    if (!rawKey) return std::unexpected(rawKey.error());
    return IngestKeyCreateResponse{std::move(*created), std::move(*rawKey)};
  });
}

// Reads one word from the root: {"status":"healthy"} gives ConnectionStatus::healthy.
Decoded<ConnectionStatus> decodeConnectionStatus(std::string_view body) {
  return whole<ConnectionStatus>(body, [](JsonElement root) {
    return cp::requiredEnum<ConnectionStatus>(root, "status", kConnections);
  });
}

}  // namespace skorvel::projectwire
