#pragma once

#include "ZolvaTraceKit/OTLPContentEncoding.h"
#include "ZolvaTraceKit/OTLPRequestDecoderError.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace zolva::tracekit {

// Turns an OTLP request body back into plain protobuf bytes under an output cap that holds chunk by
// chunk. gzip bodies may hold several members; `deflate` takes a zlib-wrapped stream (selected by a
// valid zlib header) or a raw DEFLATE stream.
class OTLPDecompressor {
public:
    OTLPDecompressor() = delete;

    static constexpr std::size_t kChunkBytes = 65536;

    static std::expected<std::vector<std::uint8_t>, OTLPRequestDecoderError> decompress(
        std::span<const std::uint8_t> data, OTLPContentEncoding encoding, std::int64_t maxOutputBytes);

    // True when the first two bytes form a zlib (RFC 1950) header this decoder can use.
    static bool hasZlibHeader(std::span<const std::uint8_t> data);
};

}  // namespace zolva::tracekit
