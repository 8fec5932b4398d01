#include "Skorvel/Ingestion/Receiver/PersistedSpanData.h"

#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace skorvel {

std::optional<std::string> encodePersistedSpanRun(const std::vector<PersistedSpanData>& spans) {
  return zolva::tracekit::encodeTraceFileRun(spans);
}

}  // namespace skorvel
