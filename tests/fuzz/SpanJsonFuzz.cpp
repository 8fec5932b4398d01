// libFuzzer target: a JSON array of span records, as the receiver takes it on its JSON path.
// decode, encode, decode gives the same records.
#include "FuzzSupport.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zolva::tracekit;
  using skorvel::fuzz::require;
  auto spans = decodeTelemetrySpans(skorvel::fuzz::asText(data, size));
  if (!spans) {
    require(!spans.error().description().empty(), "a failed decode says why");
    return 0;
  }
  auto encoded = encodeTelemetrySpans(*spans);
  if (!encoded) return 0;  // non-finite values cannot be written
  auto again = decodeTelemetrySpans(*encoded);
  require(again.has_value(), "encoded records decode");
  require(*again == *spans, "encoded records decode to the same records");
  return 0;
}
