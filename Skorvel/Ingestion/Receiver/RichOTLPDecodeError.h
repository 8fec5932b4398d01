#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace skorvel {

// Why the receiver's own protobuf decoder refused a request body; description() is the text the
// receiver sends back.
class RichOTLPDecodeError {
 public:
  struct UnsupportedEncoding {
    std::string encoding;
    friend bool operator==(const UnsupportedEncoding&, const UnsupportedEncoding&) = default;
  };
  struct CompressedSizeLimitExceeded {
    std::int64_t actual = 0;
    std::int64_t max = 0;
    friend bool operator==(const CompressedSizeLimitExceeded&, const CompressedSizeLimitExceeded&) = default;
  };
  struct DecompressedSizeLimitExceeded {
    std::int64_t max = 0;
    friend bool operator==(const DecompressedSizeLimitExceeded&, const DecompressedSizeLimitExceeded&) = default;
  };
  struct InvalidProtobuf {
    std::string message;
    friend bool operator==(const InvalidProtobuf&, const InvalidProtobuf&) = default;
  };
  struct MalformedData {
    std::string reason;
    friend bool operator==(const MalformedData&, const MalformedData&) = default;
  };
  struct DecompressionFailed {
    std::string reason;
    friend bool operator==(const DecompressionFailed&, const DecompressionFailed&) = default;
  };

  using Case = std::variant<UnsupportedEncoding, CompressedSizeLimitExceeded, DecompressedSizeLimitExceeded,
                            InvalidProtobuf, MalformedData, DecompressionFailed>;

  RichOTLPDecodeError(Case c) : value(std::move(c)) {}

  static RichOTLPDecodeError malformedData(std::string reason) { return Case(MalformedData{std::move(reason)}); }

  std::string description() const;

  friend bool operator==(const RichOTLPDecodeError&, const RichOTLPDecodeError&) = default;

  Case value;
};

}  // namespace skorvel
