#include "ZolvaTraceKit/TraceDecoder.h"

#include <algorithm>
#include <cstring>

#include "ZolvaTraceKit/TelemetrySpanJsonDom.h"
#include "ZolvaTraceKit/TraceFileOnePass.h"
#include "ZolvaTraceKit/TraceFilesDetail.h"

namespace zolva::tracekit {

namespace {

constexpr std::string_view kPrefix = "[";
constexpr std::string_view kSuffix = "null]";

// The one-pass reader first; the tree decoder for what it does not take, so that errors and
// unusual documents come out exactly as the tree decoder gives them.
std::expected<std::vector<TelemetrySpan>, TraceDecodingError> decodePadded(const char* data, std::size_t length,
                                                                           simdjson::dom::parser& scratch,
                                                                           detail::SpanKeyMemos& keys,
                                                                           detail::OnePassScratch& onePass,
                                                                           bool bytesFirst = true) {
  {
    std::vector<TelemetrySpan> spans;
    if (detail::decodeSpanRunsOnePass(data, length, spans, keys, onePass, bytesFirst)) return spans;
  }
  auto root = detail::parsePadded(data, length, scratch);
  if (!root) return std::unexpected(TraceDecodingError::decodingFailed(root.error().description()));
  std::vector<TelemetrySpan> spans;
  auto decoded = detail::decodeSpanRuns(*root, spans, keys);
  if (!decoded) return std::unexpected(TraceDecodingError::decodingFailed(decoded.error().description(), decoded.error()));
  return spans;
}

}  // namespace

std::expected<std::vector<TelemetrySpan>, TraceDecodingError> TraceDecoder::decodeSpans(std::string_view bytes) const {
  if (detail::onlyWhitespace(bytes)) return std::vector<TelemetrySpan>{};

  // The one copy of the content: wrapped so that the runs form a single array, with the parser's
  // padding after it.
  const std::size_t length = kPrefix.size() + bytes.size() + kSuffix.size();
  simdjson::padded_string wrapped(length);
  char* out = wrapped.data();
  std::memcpy(out, kPrefix.data(), kPrefix.size());
  std::memcpy(out + kPrefix.size(), bytes.data(), bytes.size());
  std::memcpy(out + kPrefix.size() + bytes.size(), kSuffix.data(), kSuffix.size());
  detail::PooledJsonParser pooled;
  detail::SpanKeyMemos keys;
  detail::OnePassScratch onePass;
  return decodePadded(wrapped.data(), length, pooled.parser(), keys, onePass);
}

namespace detail {

bool onlyWhitespace(std::string_view bytes) {
  for (char c : bytes) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

std::size_t wrappedTraceFileTailroom() { return kSuffix.size() + simdjson::SIMDJSON_PADDING; }

struct WrappedDecodeScratch::Parser {
  simdjson::dom::parser dom;
  SpanKeyMemos keys;
  OnePassScratch onePass;
};

WrappedDecodeScratch::WrappedDecodeScratch() : parser_(std::make_unique<Parser>()) {}
WrappedDecodeScratch::~WrappedDecodeScratch() = default;
void WrappedDecodeScratch::release() { parser_ = std::make_unique<Parser>(); }

std::size_t WrappedDecodeScratch::workingBytes() const {
  // The tree decoder's parser, used only for documents the one-pass reader leaves, fills an index
  // and a tape of about three bytes per byte of document.
  return parser_->onePass.workingBytes() + 3 * parser_->dom.capacity();
}

std::size_t wrappedDecodeScratchEstimate(std::size_t contentBytes, const WrappedDecodeScratch& scratch) {
  return kPrefix.size() + contentBytes + wrappedTraceFileTailroom() + scratch.workingBytes();
}

// What the iterator's index and the tree parser's index, tape and texts hold resident together, a
// byte of document: measured from a little over 4 (spans of text attributes) to 7 (spans of a
// hundred small integer and boolean attributes), so 8 is held.
constexpr std::size_t kTreeRouteBytesPerDocumentByte = 8;

std::size_t treeRouteScratchEstimate(std::size_t contentBytes, const WrappedDecodeScratch& scratch) {
  const std::size_t document = kPrefix.size() + contentBytes + kSuffix.size();
  return kPrefix.size() + contentBytes + wrappedTraceFileTailroom() +
         std::max(scratch.workingBytes(), kTreeRouteBytesPerDocumentByte * document);
}

namespace {

// Closes the wrapped document in `buffer` and pads it for the parsers; its length.
std::size_t closeWrapped(TraceFileBuffer& buffer) {
  buffer += kSuffix;
  const std::size_t length = buffer.size();
  buffer.append(simdjson::SIMDJSON_PADDING, '\0');
  return length;
}

}  // namespace

std::expected<std::vector<TelemetrySpan>, TraceDecodingError> decodeWrappedTraceFile(TraceFileBuffer& buffer,
                                                                                     WrappedDecodeScratch& scratch,
                                                                                     bool writtenFormTried) {
  if (onlyWhitespace(std::string_view(buffer).substr(kPrefix.size()))) return std::vector<TelemetrySpan>{};
  const std::size_t length = closeWrapped(buffer);
  return decodePadded(buffer.data(), length, scratch.parser().dom, scratch.parser().keys, scratch.parser().onePass,
                      !writtenFormTried);
}

std::optional<std::vector<TelemetrySpan>> decodeWrittenTraceFile(TraceFileBuffer& buffer,
                                                                 WrappedDecodeScratch& scratch) {
  if (onlyWhitespace(std::string_view(buffer).substr(kPrefix.size()))) return std::vector<TelemetrySpan>{};
  const std::size_t contentEnd = buffer.size();
  const std::size_t length = closeWrapped(buffer);
  std::vector<TelemetrySpan> spans;
  if (decodeWrittenSpanRunsOnePass(buffer.data(), length, spans, scratch.parser().keys, scratch.parser().onePass)) {
    return spans;
  }
  buffer.resize(contentEnd);
  return std::nullopt;
}

}  // namespace detail

}  // namespace zolva::tracekit
