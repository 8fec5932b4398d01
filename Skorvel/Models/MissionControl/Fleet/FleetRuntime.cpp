/*
 * Passes runtime questions on to the trace services: the classifier picks a trace's runtime, and
 * the filter helpers turn that value into its title or raw name.
 */
#include "Skorvel/Models/MissionControl/Fleet/FleetRuntime.h"

#include "Skorvel/Services/TraceRuntimeClassifier.h"

namespace skorvel {

TraceRuntimeFilter fleetRuntime(const zolva::tracekit::Trace& trace) {
  return TraceRuntimeClassifier::classify(trace).runtime;
}

std::string_view fleetRuntimeTitle(TraceRuntimeFilter runtime) { return TraceRuntimeFilters::title(runtime); }

std::string_view fleetRuntimeRawValue(TraceRuntimeFilter runtime) { return TraceRuntimeFilters::rawValue(runtime); }

}  // namespace skorvel
