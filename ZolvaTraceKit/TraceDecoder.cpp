#include "ZolvaTraceKit/TraceDecoder.h"

#include <cstring>

#include "ZolvaTraceKit/TelemetrySpanJsonDom.h"

namespace zolva::tracekit {

std::expected<std::vector<TelemetrySpan>, TraceDecodingError> TraceDecoder::decodeSpans(std::string_view bytes) const {
  bool onlyWhitespace = true;
  for (char c : bytes) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      onlyWhitespace = false;
      break;
    }
  }
  if (onlyWhitespace) return std::vector<TelemetrySpan>{};

  // The one copy of the content: wrapped so that the runs form a single array, with the parser's
  // padding after it.
  constexpr std::string_view kPrefix = "[";
  constexpr std::string_view kSuffix = "null]";
  const std::size_t length = kPrefix.size() + bytes.size() + kSuffix.size();
  simdjson::padded_string wrapped(length);
  char* out = wrapped.data();
  std::memcpy(out, kPrefix.data(), kPrefix.size());
  std::memcpy(out + kPrefix.size(), bytes.data(), bytes.size());
  std::memcpy(out + kPrefix.size() + bytes.size(), kSuffix.data(), kSuffix.size());

  simdjson::dom::parser scratch(0);
  auto root = detail::parsePadded(wrapped.data(), length, scratch);
  if (!root) return std::unexpected(TraceDecodingError::decodingFailed(root.error().description()));
  std::vector<TelemetrySpan> spans;
  auto decoded = detail::decodeSpanRuns(*root, spans);
  if (!decoded) return std::unexpected(TraceDecodingError::decodingFailed(decoded.error().description()));
  return spans;
}

}  // namespace zolva::tracekit
