// libFuzzer target: a trace file's bytes, as the loader decodes them (runs of span records). What
// decodes must survive being written back: written, it decodes to the same spans.
#include "FuzzSupport.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TraceDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zolva::tracekit;
  using skorvel::fuzz::require;
  auto spans = TraceDecoder{}.decodeSpans(skorvel::fuzz::asText(data, size));
  if (!spans) {
    require(!spans.error().context.empty(), "a failed decode says why");
    return 0;
  }
  // Values that cannot be written (non-finite numbers) make the encoder refuse; that is its rule.
  auto written = encodeTraceFileRun(*spans);
  if (!written) return 0;
  auto again = TraceDecoder{}.decodeSpans(*written);
  require(again.has_value(), "a written run decodes");
  require(*again == *spans, "a written run decodes to the same spans");
  return 0;
}
