// libFuzzer target: a trace file's bytes, as the loader decodes them (runs of span records). A file
// that fails gets a reason for the user. What decodes must survive being written back: written, it
// decodes to the same spans. And whatever the one-pass reader takes, the tree decoder reads to the
// same spans.
#include "FuzzSupport.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TelemetrySpanJsonDom.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "ZolvaTraceKit/TraceFileDiagnosis.h"
#include "ZolvaTraceKit/TraceFileOnePass.h"

namespace {

using namespace zolva::tracekit;
using skorvel::fuzz::require;

void checkOnePassAgainstTree(std::string_view content) {
  std::string wrapped = "[" + std::string(content) + "null]";
  const std::size_t length = wrapped.size();
  wrapped.append(simdjson::SIMDJSON_PADDING, '\0');
  detail::SpanKeyMemos keys;
  detail::OnePassScratch scratch;
  std::vector<TelemetrySpan> fast;
  const bool taken = detail::decodeSpanRunsOnePass(wrapped.data(), length, fast, keys, scratch);
  // The route through the iterator alone takes the same documents and gives the same spans as the
  // one that reads documents in the written form from their bytes.
  detail::SpanKeyMemos iteratedKeys;
  detail::OnePassScratch iteratedScratch;
  std::vector<TelemetrySpan> iterated;
  const bool iteratedTaken =
      detail::decodeSpanRunsOnePass(wrapped.data(), length, iterated, iteratedKeys, iteratedScratch, false);
  require(taken == iteratedTaken, "both routes of the one-pass reader take the same documents");
  if (!taken) return;
  require(fast == iterated, "both routes of the one-pass reader give the same spans");
  simdjson::dom::parser parser;
  auto root = detail::parsePadded(wrapped.data(), length, parser);
  require(root.has_value(), "what the one-pass reader takes is valid JSON");
  detail::SpanKeyMemos treeKeys;
  std::vector<TelemetrySpan> slow;
  require(detail::decodeSpanRuns(*root, slow, treeKeys).has_value(), "what the one-pass reader takes decodes");
  require(fast == slow, "the one-pass reader and the tree decoder give the same spans");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content = skorvel::fuzz::asText(data, size);
  checkOnePassAgainstTree(content);
  auto spans = TraceDecoder{}.decodeSpans(content);
  if (!spans) {
    require(!spans.error().context.empty(), "a failed decode says why");
    // And says it in a user's words.
    require(!diagnoseUndecodedTraceFile(content, spans.error()).text("f", "http://localhost:4318/v1/traces").empty(),
            "a failed file has a reason for the user");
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
