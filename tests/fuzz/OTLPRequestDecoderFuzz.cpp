// libFuzzer target: OTLP request decoding. The first input byte picks the content-encoding header;
// the rest is the body.
#include "ZolvaTraceKit/OTLPRequestDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zolva::tracekit::OTLPRequestDecoder;
    static const char* const kEncodings[] = {nullptr, "gzip", "deflate", "identity", " X-GZIP ", "br", "gzip, deflate", ","};
    if (size == 0) return 0;
    OTLPRequestDecoder::Headers headers;
    if (const char* encoding = kEncodings[data[0] % 8]) headers.emplace("Content-Encoding", encoding);
    // Small limits make every limit path reachable with short inputs.
    const OTLPRequestDecoder decoder(data[0] & 0x80 ? OTLPRequestDecoder::Limits{4096, 65536, 20, 8, 3}
                                                    : OTLPRequestDecoder::Limits::defaults());
    auto result = decoder.decode(std::span<const std::uint8_t>(data + 1, size - 1), headers);
    if (result) {
        for (const auto& span : *result) {
            if (!span.attributes.find("span.kind") || !span.attributes.find("status.code")) std::abort();
            for (const auto& [key, value] : span.attributes) (void)value.description();
        }
    } else if (result.error().description().empty()) {
        std::abort();
    }
    return 0;
}
