/*
 * Feeds bodies from the fixture compressors and hand-built gzip bytes to
 * OTLPDecompressor::decompress, then compares either the returned bytes or the description of the
 * error. Bodies with one defect pin down which check answers, so they are otherwise long enough
 * and well formed enough to reach that check. The cap passed as the last argument counts output
 * bytes and is inclusive, which several tests show by running the same body at the exact size and
 * one byte below it. The tests share no state and may run in any order.
 */
#include "ZolvaTraceKit/OTLPDecompressor.h"

#include "OTLPFixtures.h"

#include <gtest/gtest.h>

using namespace zolva::tracekit;
using namespace otlpfixtures;
using Enc = OTLPContentEncoding;

namespace {

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Deterministic filler whose low byte mixes a fast and a slow counter, so a shifted or dropped
// chunk shows up as a mismatch. Index 1 gives 7, and index 37 gives 259 ^ 1 = 258, cut to 2.
Bytes patterned(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 5));
    return b;
}

// Folds success and failure into one string, so a body that unexpectedly decodes fails the
// comparison with "<ok>" instead of reading an absent error.
std::string errorText(const std::expected<std::vector<std::uint8_t>, OTLPRequestDecoderError>& r) {
    return r ? std::string("<ok>") : r.error().description();
}

// A member with the given header flags and fields around the raw DEFLATE data of `content`.
Bytes gzipMember(const Bytes& content, std::uint8_t flags, const Bytes& fields) {
    // Ten fixed header bytes: the two magic bytes, method 8 (DEFLATE), the flags, four bytes of
    // time, the extra flags and the system code. The optional fields must follow directly.
    Bytes out = {0x1f, 0x8b, 8, flags, 0, 0, 0, 0, 0, 3};
    out.insert(out.end(), fields.begin(), fields.end());
    // Empty content adds nothing here, whereas rawDeflate would still emit a final block. That is
    // how a member of exactly 10 + 8 = 18 bytes can be made.
    Bytes deflated = content.empty() ? Bytes{} : rawDeflate(content);
    out.insert(out.end(), deflated.begin(), deflated.end());
    for (int i = 0; i < 8; ++i) out.push_back(0xee);  // deliberately wrong CRC-32 and ISIZE
    return out;
}

}  // namespace

TEST(OTLPDecompressorTests, IdentityIsMeasuredAgainstTheCap) {
    EXPECT_TRUE(OTLPDecompressor::decompress({}, Enc::identity, 0)->empty());
    Bytes body = text("abcdef");
    EXPECT_EQ(*OTLPDecompressor::decompress(body, Enc::identity, 6), body);
    auto over = OTLPDecompressor::decompress(body, Enc::identity, 5);
    // Stops the test here on success, because error() may not be read from a result that holds a
    // value. The error carries the cap of 5, not the body's 6 bytes.
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), OTLPRequestDecoderError::decompressedSizeLimitExceeded(5));
}

// No input is a valid empty result for deflate even with a cap of 0, but gzip needs at least a
// header and a trailer and so refuses it.
TEST(OTLPDecompressorTests, EmptyBodies) {
    EXPECT_TRUE(OTLPDecompressor::decompress({}, Enc::deflate, 0)->empty());
    EXPECT_EQ(errorText(OTLPDecompressor::decompress({}, Enc::gzip, 100)), "Malformed OTLP data: Gzip payload too small");
}

TEST(OTLPDecompressorTests, GzipRoundTrip) {
    Bytes content = patterned(200000);
    EXPECT_EQ(*OTLPDecompressor::decompress(gzip(content), Enc::gzip, 1 << 20), content);
}

TEST(OTLPDecompressorTests, GzipHeaderDefects) {
    struct Case {
        const char* label;
        Bytes body;
        const char* expected;
    };
    Bytes valid = gzipMember(text("hello"), 0, {});
    Bytes badMagic = valid;
    badMagic[1] = 0x8c;
    Bytes badMethod = valid;
    badMethod[2] = 7;
    // Flag 0x04 announces an extra field whose little-endian length 0xff 0x00 is 255, while the
    // 30-byte body has 18 bytes left after the length.
    Bytes extraTooLong = {0x1f, 0x8b, 8, 0x04, 0, 0, 0, 0, 0, 3, 0xff, 0x00};
    extraTooLong.resize(30, 0);
    // Flag 0x08 announces a file name. Filling up to 30 bytes with 'a' leaves no zero byte to end
    // it, and gets the body past the 18-byte minimum.
    Bytes nameUnterminated = {0x1f, 0x8b, 8, 0x08, 0, 0, 0, 0, 0, 3};
    nameUnterminated.resize(30, 'a');
    Bytes commentUnterminated = {0x1f, 0x8b, 8, 0x10, 0, 0, 0, 0, 0, 3};
    commentUnterminated.resize(30, 'c');
    // Header CRC bytes would lie beyond the end: file name consumes all but one byte.
    Bytes crcPastEnd = {0x1f, 0x8b, 8, 0x0a, 0, 0, 0, 0, 0, 3};
    // Flags 0x0a ask for a name and a header CRC. The name fills offsets 10 to 26, its zero sits
    // at 27, and the single byte at 28 is one short of the two-byte CRC.
    crcPastEnd.resize(27, 'n');
    crcPastEnd.push_back(0);
    crcPastEnd.push_back(1);
    // Optional fields end 7 bytes before the end.
    Bytes trailerShort = {0x1f, 0x8b, 8, 0x08, 0, 0, 0, 0, 0, 3, 'n', 'a', 'm', 0};
    // The name ends at offset 14 and the total is 21 bytes, so the minimum size is met and the
    // missing eighth trailer byte is what gets reported.
    trailerShort.resize(trailerShort.size() + 7, 0);
    std::vector<Case> cases = {
        {"short", Bytes(17, 0x1f), "Malformed OTLP data: Gzip payload too small"},
        {"magic", badMagic, "Malformed OTLP data: Invalid gzip header"},
        {"method", badMethod, "Malformed OTLP data: Unsupported gzip compression method"},
        {"extra", extraTooLong, "Malformed OTLP data: Invalid gzip extra field length"},
        {"name", nameUnterminated, "Malformed OTLP data: Invalid gzip filename"},
        {"comment", commentUnterminated, "Malformed OTLP data: Invalid gzip comment"},
        {"hcrc", crcPastEnd, "Malformed OTLP data: Invalid gzip header CRC"},
        {"trailer", trailerShort, "Malformed OTLP data: Invalid gzip trailer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorText(OTLPDecompressor::decompress(c.body, Enc::gzip, 1 << 20)), c.expected) << c.label;
    }
}

TEST(OTLPDecompressorTests, GzipMembersThatDecode) {
    // 18 bytes: header, no DEFLATE data, trailer.
    Bytes empty = gzipMember({}, 0, {});
    // Guards the premise of the case: 18 bytes is the smallest gzip body accepted, one more than
    // the "short" case above. Since nothing is produced, a cap of 0 still holds.
    ASSERT_EQ(empty.size(), 18u);
    EXPECT_TRUE(OTLPDecompressor::decompress(empty, Enc::gzip, 0)->empty());

    // Optional fields ending exactly 8 bytes before the end.
    Bytes fieldsOnly = gzipMember({}, 0x08, text(std::string("name\0", 5)));
    EXPECT_TRUE(OTLPDecompressor::decompress(fieldsOnly, Enc::gzip, 10)->empty());

    // Wrong trailer, reserved flag bits, unchecked header CRC, every optional field.
    Bytes content = text("payload");
    // The fields must come in the order extra, name, comment, header CRC, whatever the order of
    // the flags. They take 5 + 5 + 5 + 2 = 17 bytes, the length given to the string so that its
    // zero bytes survive.
    Bytes all = gzipMember(content, 0xe0 | 0x04 | 0x08 | 0x10 | 0x02,
                           text(std::string("\x03\x00xyz" "file\0" "note\0" "\x12\x34", 17)));
    EXPECT_EQ(*OTLPDecompressor::decompress(all, Enc::gzip, 100), content);
}

TEST(OTLPDecompressorTests, GzipDecodesEveryMember) {
    Bytes first = patterned(70000);
    Bytes second = text("second member");
    Bytes body = concat(gzip(first), gzip(second));
    EXPECT_EQ(*OTLPDecompressor::decompress(body, Enc::gzip, 1 << 20), concat(first, second));
    // The cap covers all members together.
    auto capped = OTLPDecompressor::decompress(body, Enc::gzip, static_cast<std::int64_t>(first.size() + 5));
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error(), OTLPRequestDecoderError::decompressedSizeLimitExceeded(first.size() + 5));
    // A broken second member fails the body rather than being dropped.
    Bytes brokenSecond = gzip(second);
    // The magic bytes stay intact, so what follows is still taken for a member and its bad method
    // is an error.
    brokenSecond[2] = 7;
    EXPECT_EQ(errorText(OTLPDecompressor::decompress(concat(gzip(first), brokenSecond), Enc::gzip, 1 << 20)),
              "Malformed OTLP data: Unsupported gzip compression method");
}

TEST(OTLPDecompressorTests, GzipIgnoresTrailingGarbage) {
    Bytes content = text("abc");
    // The trailing text is 24 bytes, long enough for a member, but does not begin with the gzip
    // magic. That separates it from the broken second member in the test above.
    Bytes body = concat(gzip(content), text("garbage after the member"));
    EXPECT_EQ(*OTLPDecompressor::decompress(body, Enc::gzip, 100), content);
}

TEST(OTLPDecompressorTests, CapHoldsInsideAChunk) {
    Bytes content = patterned(100000);
    for (Enc enc : {Enc::gzip, Enc::deflate}) {
        Bytes body = enc == Enc::gzip ? gzip(content) : rawDeflate(content);
        EXPECT_EQ(*OTLPDecompressor::decompress(body, enc, 100000), content);
        auto over = OTLPDecompressor::decompress(body, enc, 99999);
        ASSERT_FALSE(over);
        EXPECT_EQ(over.error().description(), "Decompressed payload exceeds limit (max: 99999)");
    }
}

TEST(OTLPDecompressorTests, GzipTrailerSizeIsOnlyAHint) {
    // The output is sized from the trailer up front; a trailer that lies must change nothing.
    const Bytes content = patterned(200000);
    for (std::uint32_t stated : {0u, 1000u, 199999u, 200000u, 200001u, 0xffffffffu}) {
        Bytes body = gzip(content);
        // Overwrites the last four bytes, the little-endian size field: 1000 becomes e8 03 00 00.
        for (int i = 0; i < 4; ++i) body[body.size() - 4 + i] = static_cast<std::uint8_t>(stated >> (8 * i));
        auto decoded = OTLPDecompressor::decompress(body, Enc::gzip, 1 << 20);
        ASSERT_TRUE(decoded) << stated;
        EXPECT_EQ(*decoded, content) << stated;
        // The cap is held against the bytes really produced. A stated 0xffffffff must not trip a
        // cap of 200000, and a stated 0 must not slip 200000 bytes past a cap of 199999.
        EXPECT_EQ(*OTLPDecompressor::decompress(body, Enc::gzip, 200000), content) << stated;
        EXPECT_EQ(errorText(OTLPDecompressor::decompress(body, Enc::gzip, 199999)),
                  "Decompressed payload exceeds limit (max: 199999)")
            << stated;
    }
}

TEST(OTLPDecompressorTests, TruncatedAndCorruptStreams) {
    Bytes content = patterned(300000);
    Bytes raw = rawDeflate(content);
    // Half a stream has no final block, so the result must be an error and not the part decoded so
    // far. The cap of 1 << 22 is far above 300000 and cannot be the cause.
    Bytes cut(raw.begin(), raw.begin() + static_cast<long>(raw.size() / 2));
    EXPECT_EQ(errorText(OTLPDecompressor::decompress(cut, Enc::deflate, 1 << 22)),
              "Decompression failed: Zlib decompression error");
    // The low bits of 0xff select block type 3, which DEFLATE reserves, so decoding fails at the
    // first block.
    Bytes garbage = Bytes(64, 0xff);
    EXPECT_EQ(errorText(OTLPDecompressor::decompress(garbage, Enc::deflate, 1 << 22)),
              "Decompression failed: Zlib decompression error");
    Bytes gz = gzip(content);
    Bytes gzCut(gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2));
    EXPECT_EQ(errorText(OTLPDecompressor::decompress(gzCut, Enc::gzip, 1 << 22)),
              "Decompression failed: Zlib decompression error");
}

TEST(OTLPDecompressorTests, DeflateTakesZlibWrappedAndRawStreams) {
    Bytes content = patterned(5000);
    Bytes wrapped = zlibWrap(content);
    ASSERT_TRUE(OTLPDecompressor::hasZlibHeader(wrapped));
    EXPECT_EQ(*OTLPDecompressor::decompress(wrapped, Enc::deflate, 1 << 20), content);
    Bytes raw = rawDeflate(content);
    EXPECT_FALSE(OTLPDecompressor::hasZlibHeader(raw));
    EXPECT_EQ(*OTLPDecompressor::decompress(raw, Enc::deflate, 1 << 20), content);
    // The zlib checksum is verified.
    wrapped.back() ^= 0x01;
    // The flipped bit is in the Adler-32 at the end, so the compressed data itself is intact. Gzip
    // differs: its trailer is not checked, as the wrong trailers above show.
    EXPECT_EQ(errorText(OTLPDecompressor::decompress(wrapped, Enc::deflate, 1 << 20)),
              "Decompression failed: Zlib decompression error");
}

TEST(OTLPDecompressorTests, ErrorTexts) {
    using E = OTLPRequestDecoderError;
    EXPECT_EQ(E::compressedSizeLimitExceeded(12, 10).description(), "Compressed payload exceeds limit (12 > 10)");
    EXPECT_EQ(E::decompressedSizeLimitExceeded(52428800).description(),
              "Decompressed payload exceeds limit (max: 52428800)");
    EXPECT_EQ(E::unsupportedEncoding("br").description(), "Unsupported content encoding: br");
    EXPECT_EQ(E::invalidProtobuf("x").description(), "Invalid OTLP protobuf: x");
    EXPECT_EQ(E::malformedData("r").description(), "Malformed OTLP data: r");
    EXPECT_EQ(E::decompressionFailed("r").description(), "Decompression failed: r");
    // Equality covers the kind of error as well as its text, so the same reason under two kinds
    // differs.
    EXPECT_NE(E::malformedData("r"), E::decompressionFailed("r"));
    EXPECT_EQ(E::compressedSizeLimitExceeded(1, 2), E::compressedSizeLimitExceeded(1, 2));
}
