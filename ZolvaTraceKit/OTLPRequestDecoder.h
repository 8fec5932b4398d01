#pragma once

#include "ZolvaTraceKit/Attributes.h"
#include "ZolvaTraceKit/OTLPContentEncoding.h"
#include "ZolvaTraceKit/OTLPRequestDecoderError.h"
#include "ZolvaTraceKit/SpanRecord.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolva::tracekit {

// Decodes one OTLP/HTTP trace export request (body plus headers) into span records under fixed
// limits. Stateless and immutable: one decoder may serve any number of threads at once. A failed
// call never yields part of a request.
class OTLPRequestDecoder {
public:
    using Headers = std::map<std::string, std::string>;

    // Every limit is inclusive: a count equal to the limit passes.
    struct Limits {
        std::int64_t maxBodyBytes = 10 * 1024 * 1024;
        std::int64_t maxDecompressedBytes = 50 * 1024 * 1024;
        std::int64_t maxSpansPerRequest = 10000;
        std::int64_t maxAttributesPerSpan = 256;
        std::int64_t maxAnyValueDepth = 8;

        static constexpr Limits defaults() { return Limits{}; }

        friend bool operator==(const Limits&, const Limits&) = default;
        std::size_t hash() const;
    };

    OTLPRequestDecoder() = default;
    explicit OTLPRequestDecoder(Limits limits) : limits_(limits) {}
    OTLPRequestDecoder(std::int64_t maxBodyBytes, std::int64_t maxDecompressedBytes)
        : limits_{maxBodyBytes, maxDecompressedBytes, 10000, 256, 8} {}

    const Limits& limits() const { return limits_; }

    std::expected<std::vector<SpanRecord>, OTLPRequestDecoderError> decode(std::span<const std::uint8_t> body,
                                                                           const Headers& headers) const;
    std::expected<std::vector<SpanRecord>, OTLPRequestDecoderError> decode(std::string_view body,
                                                                           const Headers& headers) const {
        return decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()),
                      headers);
    }
    std::expected<std::vector<SpanRecord>, OTLPRequestDecoderError> decode(const Headers& headers,
                                                                           std::span<const std::uint8_t> body) const {
        return decode(body, headers);
    }

    // The value under `name`: the exact key first, else the first key equal ignoring case.
    static const std::string* headerValue(std::string_view name, const Headers& headers);
    // The body's coding from Content-Encoding (absent or empty: identity).
    static std::expected<OTLPContentEncoding, OTLPRequestDecoderError> parseEncoding(const Headers& headers);

private:
    Limits limits_;
};

}  // namespace zolva::tracekit
