#include "Skorvel/Models/Dashboard/Session/DashboardSessionCache.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace skorvel {

using zolva::tracekit::Trace;

namespace {

// Traces share their storage between copies and never change it.
const void* identity(const Trace& trace) { return &trace.spanVector(); }

}  // namespace

bool DashboardSessionCache::update(std::span<const Trace> traces, const DashboardSessionBuilder::BuildOptions& options) {
  // Group as buildSessions does: by session id, in the order of each session's first trace.
  std::unordered_map<const void*, std::string> ids;
  ids.reserve(traces.size());
  std::vector<std::string> order;
  std::unordered_map<std::string, Group> groups;
  for (const auto& trace : traces) {
    const void* key = identity(trace);
    auto known = sessionIDs_.find(key);
    std::string id = known != sessionIDs_.end() ? known->second : DashboardSessionBuilder::sessionID(trace);
    auto [it, inserted] = groups.try_emplace(id);
    if (inserted) order.push_back(id);
    it->second.traces.push_back(key);
    ids.emplace(key, std::move(id));
  }

  // A session is kept when its group holds the same traces in the same order.
  std::unordered_set<std::string> changed;
  for (const auto& id : order) {
    auto before = groups_.find(id);
    if (before == groups_.end() || before->second.traces != groups.at(id).traces) changed.insert(id);
  }
  const bool same = built_ && changed.empty() && groups.size() == groups_.size();
  lastBuilt_ = 0;
  if (same) {
    // The same traces may come as new copies of the list: keep these, they hold the same storage.
    kept_.assign(traces.begin(), traces.end());
    return false;
  }

  // The traces of the changed sessions, in their order: building them alone groups them the same.
  std::vector<Trace> rebuild;
  for (const auto& trace : traces) {
    if (changed.contains(ids.at(identity(trace)))) rebuild.push_back(trace);
  }
  std::vector<DashboardSession> built = DashboardSessionBuilder::buildSessions(rebuild, options);
  lastBuilt_ = built.size();

  std::vector<DashboardSession> next;
  next.reserve(order.size());
  for (auto& session : sessions_) {
    if (groups.contains(session.id) && !changed.contains(session.id)) next.push_back(std::move(session));
  }
  for (auto& session : built) next.push_back(std::move(session));
  std::sort(next.begin(), next.end(), DashboardSessionBuilder::newerFirst);

  sessions_ = std::move(next);
  groups_ = std::move(groups);
  sessionIDs_ = std::move(ids);
  kept_.assign(traces.begin(), traces.end());
  built_ = true;
  return true;
}

}  // namespace skorvel
