#pragma once

// The sessions of the loaded traces, kept from one call to the next: a session whose traces are
// the very same ones as last time (the same trace values, in the same order) is taken as it was,
// and only the sessions that gained, lost or changed a trace are built again. A trace is
// immutable, so its storage tells whether it is the same one; the cache keeps the traces it saw,
// so that storage cannot be reused for another trace meanwhile.

#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "ZolvaTraceKit/Trace.h"

#include <cstddef>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace skorvel {

class DashboardSessionCache {
 public:
  // Brings the sessions in line with `traces`, as DashboardSessionBuilder::buildSessions would
  // build them. Returns false when they are the ones of the last call.
  bool update(std::span<const zolva::tracekit::Trace> traces,
              const DashboardSessionBuilder::BuildOptions& options = {});

  // Newest first, as buildSessions orders them.
  const std::vector<DashboardSession>& sessions() const { return sessions_; }
  // How many sessions the last update built rather than kept (tests).
  std::size_t lastBuiltCount() const { return lastBuilt_; }

 private:
  struct Group {
    std::vector<const void*> traces;  // identities, in the order the traces came
  };
  std::vector<zolva::tracekit::Trace> kept_;                 // the traces of the last call
  std::unordered_map<const void*, std::string> sessionIDs_;  // of kept_, by identity
  std::unordered_map<std::string, Group> groups_;            // of the last call, by session id
  std::vector<DashboardSession> sessions_;
  bool built_ = false;
  std::size_t lastBuilt_ = 0;
};

}  // namespace skorvel
