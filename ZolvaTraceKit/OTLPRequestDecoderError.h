/*
 * Represents one decoding failure as a variant over small structs, so a caller can branch on the
 * kind of failure and read its data without parsing text. The static factories pick the
 * alternative and fill it in; the result is then read through `value` or turned into text by
 * description().
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace zolva::tracekit {

// Why an OTLP request could not be decoded. The text forms are fixed; receivers send them on.
class OTLPRequestDecoderError {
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
    // Carries the limit but no actual size, so two of these with equal `max` compare equal however
    // large the output was.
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

    // Must stay implicit: the factories return a Case and rely on this conversion.
    OTLPRequestDecoderError(Case c) : value(std::move(c)) {}

    static OTLPRequestDecoderError unsupportedEncoding(std::string encoding) {
        return Case(UnsupportedEncoding{std::move(encoding)});
    }
    // Both arguments have the same type, so swapping them still compiles; (12, 10) means 12
    // against a limit of 10.
    static OTLPRequestDecoderError compressedSizeLimitExceeded(std::int64_t actual, std::int64_t max) {
        return Case(CompressedSizeLimitExceeded{actual, max});
    }
    static OTLPRequestDecoderError decompressedSizeLimitExceeded(std::int64_t max) {
        return Case(DecompressedSizeLimitExceeded{max});
    }
    static OTLPRequestDecoderError invalidProtobuf(std::string message) {
        return Case(InvalidProtobuf{std::move(message)});
    }
    static OTLPRequestDecoderError malformedData(std::string reason) { return Case(MalformedData{std::move(reason)}); }
    static OTLPRequestDecoderError decompressionFailed(std::string reason) {
        return Case(DecompressionFailed{std::move(reason)});
    }

    std::string description() const;

    // The alternative counts as well as its fields: InvalidProtobuf{"x"} and MalformedData{"x"}
    // are unequal.
    friend bool operator==(const OTLPRequestDecoderError&, const OTLPRequestDecoderError&) = default;

    Case value;
};

}  // namespace zolva::tracekit
