// libFuzzer target: a trace file's bytes, as the loader decodes them (runs of span records). A file
// that fails gets a reason for the user. What decodes must survive being written back: written, it
// decodes to the same spans. And whatever the one-pass reader takes, the tree decoder reads to the
// same spans, every number to the same double, and every kernel of the reader this machine runs
// takes it too, to the same bytes.
#include "FuzzSupport.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TelemetrySpanJsonDom.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "ZolvaTraceKit/TraceFileDiagnosis.h"
#include "ZolvaTraceKit/TraceFileOnePass.h"

namespace {

using namespace zolva::tracekit;
using skorvel::fuzz::require;

struct OnePassOutcome {
  bool taken = false;
  std::vector<TelemetrySpan> spans;
};

OnePassOutcome onePass(const detail::OnePassKernel& kernel, const std::string& wrapped, std::size_t length,
                       bool bytesFirst) {
  detail::SpanKeyMemos keys;
  detail::OnePassScratch scratch(kernel);
  OnePassOutcome out;
  out.taken = detail::decodeSpanRunsOnePass(wrapped.data(), length, out.spans, keys, scratch, bytesFirst);
  return out;
}

void checkOnePassAgainstTree(std::string_view content) {
  std::string wrapped = "[" + std::string(content) + "null]";
  const std::size_t length = wrapped.size();
  wrapped.append(simdjson::SIMDJSON_PADDING, '\0');
  const detail::OnePassKernel& preferred = detail::preferredOnePassKernel();
  const OnePassOutcome fast = onePass(preferred, wrapped, length, true);
  // The route through the iterator alone takes the same documents and gives the same spans as the
  // one that reads documents in the written form from their bytes.
  const OnePassOutcome iterated = onePass(preferred, wrapped, length, false);
  require(fast.taken == iterated.taken, "both routes of the one-pass reader take the same documents");
  // Each kernel of the reader, on both routes, does as the preferred one.
  for (const detail::OnePassKernel* kernel : detail::runnableOnePassKernels()) {
    if (kernel == &preferred) continue;
    for (bool bytesFirst : {true, false}) {
      const OnePassOutcome other = onePass(*kernel, wrapped, length, bytesFirst);
      require(other.taken == fast.taken, "every kernel of the one-pass reader takes the same documents");
      if (!fast.taken) continue;
      require(other.spans == fast.spans, "every kernel of the one-pass reader gives the same spans");
      require(encodeTraceFileRun(other.spans) == encodeTraceFileRun(fast.spans),
              "every kernel's spans are written to the same bytes");
    }
  }
  if (!fast.taken) return;
  require(fast.spans == iterated.spans, "both routes of the one-pass reader give the same spans");
  simdjson::dom::parser parser;
  auto root = detail::parsePadded(wrapped.data(), length, parser);
  require(root.has_value(), "what the one-pass reader takes is valid JSON");
  detail::SpanKeyMemos treeKeys;
  std::vector<TelemetrySpan> slow;
  require(detail::decodeSpanRuns(*root, slow, treeKeys).has_value(), "what the one-pass reader takes decodes");
  require(fast.spans == slow, "the one-pass reader and the tree decoder give the same spans");
  // == does not tell -0.0 from 0.0; the written text of a double is that double's alone.
  require(encodeTraceFileRun(fast.spans) == encodeTraceFileRun(slow),
          "the one-pass reader and the tree decoder read every number to the same double");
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
