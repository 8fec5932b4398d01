/*
 * Holds the marked ids in memory as a set and mirrors them to the user defaults: the constructor
 * loads them once, and setMarked changes the set before writing it out whole.
 */
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"

#include <vector>

namespace skorvel {

namespace {

std::set<std::string> storedIDs(platform::services::UserDefaults& defaults) {
  auto stored = defaults.stringArrayForKey(std::string(SessionFollowUpStore::defaultsKey));
  if (!stored) return {};
  // Building a set drops repeated ids and ignores the stored order.
  return {stored->begin(), stored->end()};
}

}  // namespace

// Only a reference to the defaults is kept, so they must outlive the store.
SessionFollowUpStore::SessionFollowUpStore(platform::services::UserDefaults& defaults)
    : traceIDs(storedIDs(defaults)), defaults_(defaults) {}

SessionFollowUpStore& SessionFollowUpStore::shared() {
  static SessionFollowUpStore store(platform::services::UserDefaults::standard());
  return store;
}

void SessionFollowUpStore::setMarked(bool marked, const std::string& traceID) {
  traceIDs.mutate([&](std::set<std::string>& ids) {
    if (marked) ids.insert(traceID);
    else ids.erase(traceID);
  });
  // A std::set iterates in ascending order: the array is sorted as written.
  const auto& ids = traceIDs.peek();
  defaults_.set(std::string(defaultsKey), std::vector<std::string>(ids.begin(), ids.end()));
}

}  // namespace skorvel
