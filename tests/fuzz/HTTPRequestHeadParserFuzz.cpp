// libFuzzer target: the HTTP request head parser.
#include "ZolvaTraceKit/HTTPRequestHeadParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = zolva::tracekit::parseRequestHead(std::span<const std::uint8_t>(data, size));
    if (result) {
        // A head that parses must have a content-length header and a length of zero or more;
        // aborting makes libFuzzer report the input.
        if (result->contentLength < 0 || !result->headers.contains("content-length")) std::abort();
    } else {
        (void)result.error().description();
    }
    return 0;
}
