#include "Skorvel/Ingestion/Receiver/RichOTLPDecodeError.h"

#include <fmt/format.h>

namespace skorvel {

std::string RichOTLPDecodeError::description() const {
  struct Visitor {
    std::string operator()(const UnsupportedEncoding& e) const { return "Unsupported content encoding: " + e.encoding; }
    std::string operator()(const CompressedSizeLimitExceeded& e) const {
      return fmt::format("Compressed payload exceeds limit ({} > {})", e.actual, e.max);
    }
    std::string operator()(const DecompressedSizeLimitExceeded& e) const {
      return fmt::format("Decompressed payload exceeds limit (max: {})", e.max);
    }
    std::string operator()(const InvalidProtobuf& e) const { return "Invalid OTLP protobuf: " + e.message; }
    std::string operator()(const MalformedData& e) const { return "Malformed OTLP data: " + e.reason; }
    std::string operator()(const DecompressionFailed& e) const { return "Decompression failed: " + e.reason; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace skorvel
