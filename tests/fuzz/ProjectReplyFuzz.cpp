// libFuzzer target: the project control plane's answers (registry, project, app, environment, key
// list, created key, revoked key, connection status) through the decoders the HTTP client calls.
// The first byte picks the answer. Beyond not crashing: an error names a key path and quotes no
// value; decoding is deterministic; lists hold no more records than the body has objects; counts
// are never negative (a count the record cannot hold fails the answer instead of wrapping).
#include "FuzzSupport.h"
#include "Skorvel/Models/ProjectManagement/ProjectWireForm.h"

namespace {

using skorvel::fuzz::require;
namespace pw = skorvel::projectwire;

using skorvel::fuzz::decodeTwice;

template <class T>
void requireListBound(const std::vector<T>& list, std::size_t objects) {
  require(list.size() <= objects, "no more records than objects");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace skorvel;
  if (size == 0) return 0;
  const std::string_view body = fuzz::asText(data + 1, size - 1);
  const std::size_t objects = fuzz::objectBound(body);
  switch (data[0] % 8) {
    case 0: {
      auto registry = decodeTwice(body, pw::decodeRegistry);
      if (!registry) break;
      requireListBound(registry->projects, objects);
      requireListBound(registry->apps, objects);
      requireListBound(registry->environments, objects);
      for (const auto& p : registry->projects) require(p.appCount >= 0 && p.environmentCount >= 0, "counts");
      for (const auto& a : registry->apps) require(a.environmentCount >= 0, "counts");
      for (const auto& e : registry->environments) require(e.keyCount >= 0, "counts");
      break;
    }
    case 1: {
      auto project = decodeTwice(body, pw::decodeProject);
      if (project) require(project->appCount >= 0 && project->environmentCount >= 0, "counts");
      break;
    }
    case 2: {
      auto app = decodeTwice(body, pw::decodeApp);
      if (app) require(app->environmentCount >= 0, "counts");
      break;
    }
    case 3: {
      auto environment = decodeTwice(body, pw::decodeEnvironment);
      if (environment) require(environment->keyCount >= 0, "counts");
      break;
    }
    case 4: {
      auto keys = decodeTwice(body, pw::decodeKeys);
      if (keys) requireListBound(*keys, objects);
      break;
    }
    case 5: (void)decodeTwice(body, pw::decodeCreatedKey); break;
    case 6: (void)decodeTwice(body, pw::decodeKey); break;
    default: (void)decodeTwice(body, pw::decodeConnectionStatus); break;
  }
  return 0;
}
