#pragma once

// The demo data set: four traces of on-device and local LLM workloads, every time an offset from
// one instant, built in memory through the trace-file span form so they look like loaded traces.

#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Evals/EvalModels.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct ZolvaViewerDemoData {
  std::vector<zolva::tracekit::Trace> traces;  // in table order
  std::string selectedTraceID;                 // id of the first trace, "" when none was built
  EvalArtifacts evalArtifacts;                 // demo sets, runs, snapshots and queue jobs over `traces`

  // Never fails; a trace that cannot be built is left out.
  static ZolvaViewerDemoData make(platform::foundation::Date now);

  // The fixed, distinct, non-zero trace id of the demo trace at `fileOrdinal`, so that no two demo
  // traces are ever joined and each has its own enrichment; its first sixteen hex digits (the run
  // id a list shows) differ from trace to trace as well.
  static zolva::tracekit::TelemetryTraceId demoTraceId(int fileOrdinal);
};

}  // namespace skorvel
