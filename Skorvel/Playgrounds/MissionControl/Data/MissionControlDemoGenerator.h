#pragma once
// The pieces the demo fleet is made of, open to tests: the seed list, the seeded generator and the
// trace of one seed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::demofleet {

struct DemoSeed {
  std::string id;
  std::string device;
  DeviceClass deviceClass = DeviceClass::unknown;
  TraceRuntimeFilter runtime = TraceRuntimeFilter::other;
  int spans = 0;
  std::optional<double> ttft;
  std::optional<double> e2e;
  int errors = 0;
  double minutesAgo = 0;
};

// The twelve seeds, in fleet order.
std::span<const DemoSeed> demoSeeds();

// Xorshift over one 64-bit word, started at the FNV-1a hash of a text (0 becomes 0xDEADBEEF).
class XorShift64 {
 public:
  explicit XorShift64(std::string_view seed);
  std::uint64_t state() const { return state_; }
  std::uint64_t next();

 private:
  std::uint64_t state_;
};

struct PlannedSpan {
  std::string name;
  double duration = 0;
  bool isError = false;
};

// The children of one seed's root span, drawn from `rng` (after the root's ten draws).
std::vector<PlannedSpan> childSpanPlan(const DemoSeed& seed, double traceDuration, XorShift64& rng);

// "3 child spans failed", "1 child span failed".
std::string rootErrorText(int errors);

// The seed's trace ending minutesAgo before `now`; absent when the trace cannot be made.
std::optional<zolva::tracekit::Trace> makeTrace(const DemoSeed& seed, platform::foundation::Date now);

}  // namespace skorvel::demofleet
