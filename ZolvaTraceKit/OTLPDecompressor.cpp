#include "ZolvaTraceKit/OTLPDecompressor.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace zolva::tracekit {
namespace {

using Error = OTLPRequestDecoderError;

constexpr const char* kCodecError = "Zlib decompression error";

struct InflateStream {
    z_stream stream{};
    bool initialised = false;
    ~InflateStream() {
        if (initialised) inflateEnd(&stream);
    }
};

// Inflates one stream from `input` (held in full, so the input is final) and appends to `out`.
// Returns the number of input bytes the stream used.
std::expected<std::size_t, Error> inflateStream(std::span<const std::uint8_t> input, bool zlibWrapped,
                                                std::int64_t maxOutputBytes, std::vector<std::uint8_t>& out) {
    InflateStream s;
    if (inflateInit2(&s.stream, zlibWrapped ? MAX_WBITS : -MAX_WBITS) != Z_OK) {
        return std::unexpected(Error::decompressionFailed("Unable to initialize zlib stream"));
    }
    s.initialised = true;

    std::size_t fed = 0;
    auto refill = [&] {
        if (s.stream.avail_in == 0 && fed < input.size()) {
            std::size_t piece = std::min<std::size_t>(input.size() - fed, UINT_MAX / 2);
            s.stream.next_in = const_cast<Bytef*>(input.data() + fed);
            s.stream.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
    };
    // Output goes straight into `out`, which never grows more than one byte past the limit: that
    // byte tells a stream that runs over from one that ends right at it.
    const std::size_t limit =
        maxOutputBytes < 0 ? 0 : static_cast<std::size_t>(std::min<std::int64_t>(maxOutputBytes, INT64_MAX / 2));
    std::size_t filled = out.size();

    for (;;) {
        refill();
        if (filled == out.size()) {
            std::size_t room = std::max(out.capacity() - filled, std::max(OTLPDecompressor::kChunkBytes, filled));
            room = std::min<std::size_t>({room, limit + 1 - filled, UINT_MAX / 2});
            out.resize(filled + room);
        }
        const std::size_t room = std::min<std::size_t>(out.size() - filled, UINT_MAX / 2);
        s.stream.next_out = out.data() + filled;
        s.stream.avail_out = static_cast<uInt>(room);
        int status = inflate(&s.stream, Z_NO_FLUSH);
        std::size_t produced = room - s.stream.avail_out;
        filled += produced;
        if (produced > 0 && static_cast<std::int64_t>(filled) > maxOutputBytes) {
            return std::unexpected(Error::decompressedSizeLimitExceeded(maxOutputBytes));
        }
        if (status == Z_STREAM_END) {
            out.resize(filled);
            return fed - s.stream.avail_in;
        }
        if (status == Z_OK) continue;
        // Z_BUF_ERROR without progress: the input ended before the final block.
        return std::unexpected(Error::decompressionFailed(kCodecError));
    }
}

std::expected<std::vector<std::uint8_t>, Error> decompressDeflate(std::span<const std::uint8_t> data,
                                                                  std::int64_t maxOutputBytes) {
    std::vector<std::uint8_t> out;
    if (data.empty()) return out;
    out.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(maxOutputBytes, 0, OTLPDecompressor::kChunkBytes)));
    auto used = inflateStream(data, OTLPDecompressor::hasZlibHeader(data), maxOutputBytes, out);
    if (!used) return std::unexpected(used.error());
    return out;
}

// Offset of the DEFLATE data of the gzip member that starts at `start`, checked against the
// member's 8-byte trailer at the very end of the body.
std::expected<std::size_t, Error> gzipPayloadStart(std::span<const std::uint8_t> data, std::size_t start) {
    const std::size_t n = data.size() - start;
    const std::uint8_t* b = data.data() + start;
    if (n < 18) return std::unexpected(Error::malformedData("Gzip payload too small"));
    if (b[0] != 0x1f || b[1] != 0x8b) return std::unexpected(Error::malformedData("Invalid gzip header"));
    if (b[2] != 8) return std::unexpected(Error::malformedData("Unsupported gzip compression method"));
    const std::uint8_t flags = b[3];
    std::size_t pos = 10;
    if (flags & 0x04) {
        std::size_t xlen = static_cast<std::size_t>(b[10]) | (static_cast<std::size_t>(b[11]) << 8);
        pos = 12 + xlen;
        if (n < pos) return std::unexpected(Error::malformedData("Invalid gzip extra field length"));
    }
    auto skipZeroTerminated = [&](const char* reason) -> std::expected<void, Error> {
        if (pos >= n) return std::unexpected(Error::malformedData(reason));
        const std::uint8_t* zero = std::find(b + pos, b + n, std::uint8_t{0});
        if (zero == b + n) return std::unexpected(Error::malformedData(reason));
        pos = static_cast<std::size_t>(zero - b) + 1;
        return {};
    };
    if (flags & 0x08) {
        if (auto r = skipZeroTerminated("Invalid gzip filename"); !r) return std::unexpected(r.error());
    }
    if (flags & 0x10) {
        if (auto r = skipZeroTerminated("Invalid gzip comment"); !r) return std::unexpected(r.error());
    }
    if (flags & 0x02) {
        pos += 2;
        if (pos > n) return std::unexpected(Error::malformedData("Invalid gzip header CRC"));
    }
    if (n - 8 < pos) return std::unexpected(Error::malformedData("Invalid gzip trailer"));
    return start + pos;
}

// Room for the whole output in one block: the trailer's size (modulo 4 GiB) of the final member,
// which is the whole size for a body of one member, trusted only as far as the limit and the
// largest expansion DEFLATE allows.
std::size_t gzipSizeHint(std::span<const std::uint8_t> data, std::int64_t maxOutputBytes) {
    const std::uint8_t* trailer = data.data() + data.size() - 4;
    std::uint64_t stated = 0;
    for (int i = 3; i >= 0; --i) stated = (stated << 8) | trailer[i];
    const std::uint64_t limit = maxOutputBytes < 0 ? 0 : static_cast<std::uint64_t>(maxOutputBytes);
    const std::uint64_t expansion = static_cast<std::uint64_t>(data.size()) * 1032;
    const std::uint64_t hint = std::min({stated, limit, expansion}) + 1;
    return static_cast<std::size_t>(
        std::max<std::uint64_t>(hint, std::min<std::uint64_t>(limit, OTLPDecompressor::kChunkBytes)));
}

std::expected<std::vector<std::uint8_t>, Error> decompressGzip(std::span<const std::uint8_t> data,
                                                               std::int64_t maxOutputBytes) {
    std::vector<std::uint8_t> out;
    std::size_t memberStart = 0;
    bool first = true;
    for (;;) {
        auto payload = gzipPayloadStart(data, memberStart);
        if (!payload) return std::unexpected(payload.error());
        // The last 8 bytes of the body are the final member's trailer and never DEFLATE data.
        std::span<const std::uint8_t> deflate = data.subspan(*payload, data.size() - 8 - *payload);
        if (deflate.empty()) return out;
        if (first) {
            out.reserve(gzipSizeHint(data, maxOutputBytes));
            first = false;
        }
        auto used = inflateStream(deflate, false, maxOutputBytes, out);
        if (!used) return std::unexpected(used.error());
        // Another member follows when a gzip magic starts right after this member's trailer;
        // anything else after the stream is ignored.
        std::size_t next = *payload + *used + 8;
        if (next + 18 <= data.size() && data[next] == 0x1f && data[next + 1] == 0x8b) {
            memberStart = next;
            continue;
        }
        return out;
    }
}

}  // namespace

bool OTLPDecompressor::hasZlibHeader(std::span<const std::uint8_t> data) {
    if (data.size() < 2) return false;
    const unsigned cmf = data[0];
    const unsigned flg = data[1];
    if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7) return false;
    if ((flg & 0x20) != 0) return false;  // preset dictionaries are not supported
    return ((cmf << 8) | flg) % 31 == 0;
}

std::expected<std::vector<std::uint8_t>, OTLPRequestDecoderError> OTLPDecompressor::decompress(
    std::span<const std::uint8_t> data, OTLPContentEncoding encoding, std::int64_t maxOutputBytes) {
    switch (encoding) {
        case OTLPContentEncoding::identity:
            if (static_cast<std::int64_t>(data.size()) > maxOutputBytes) {
                return std::unexpected(Error::decompressedSizeLimitExceeded(maxOutputBytes));
            }
            return std::vector<std::uint8_t>(data.begin(), data.end());
        case OTLPContentEncoding::deflate: return decompressDeflate(data, maxOutputBytes);
        case OTLPContentEncoding::gzip: return decompressGzip(data, maxOutputBytes);
    }
    return std::unexpected(Error::decompressionFailed(kCodecError));
}

}  // namespace zolva::tracekit
