/*
 * Fixes how trace and span ids convert between hex text, big-endian bytes and 64-bit words, and
 * how they compare and hash. A trace id is two words, high then low, and a span id is one; each
 * word covers 16 hex digits or 8 bytes. Conversions from outside data return an optional, so bad
 * input gives no id instead of a default one. The final test covers the name lookups for span
 * kinds and status codes, which are stricter about spacing and case.
 */
#include "ZolvaTraceKit/Identifiers.h"

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

using namespace zolva::tracekit;

TEST(TraceIDTests, ParsesMixedCaseHexIntoHighAndLowWords) {
    auto id = TraceID::fromHex("0123456789abcdefFEDCBA9876543210");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->hi, 0x0123456789abcdefULL);
    EXPECT_EQ(id->lo, 0xfedcba9876543210ULL);
    EXPECT_EQ(id->hex(), "0123456789abcdeffedcba9876543210");
    EXPECT_EQ(id->description(), id->hex());
    // The short form is the last eight hex digits, so it comes from the low word alone.
    EXPECT_EQ(id->shortForm(), "76543210");
}

TEST(TraceIDTests, HexTextTable) {
    struct Case {
        const char* text;
        bool accepted;
        std::uint64_t hi;
        std::uint64_t lo;
    };
    // Surrounding whitespace, including U+2028, is trimmed, and exactly 32 characters must remain.
    // Each half of 16 is read as a number of its own and may spend one place on a sign.
    // "+123456789abcdef" is thus a valid high half, while a minus passes only before zero:
    // "-000000000000000" is accepted and "-000000000000001" is not. A "0x" prefix is refused.
    const std::vector<Case> cases = {
        {"  0123456789abcdefFEDCBA9876543210\n", true, 0x0123456789abcdefULL, 0xfedcba9876543210ULL},
        {"\t0123456789abcdef0000000000000001\u2028", true, 0x0123456789abcdefULL, 1},
        {"0123456789abcdef FEDCBA9876543210", false, 0, 0},
        {"0123456789abcdefFEDCBA987654321", false, 0, 0},
        {"0x23456789abcdefFEDCBA9876543210", false, 0, 0},
        {"+123456789abcdef0000000000000000", true, 0x0123456789abcdefULL, 0},
        {"-0000000000000000000000000000005", true, 0, 5},
        {"-000000000000000ffffffffffffffff", true, 0, 0xffffffffffffffffULL},
        {"-000000000000001ffffffffffffffff", false, 0, 0},
        {"0000000000000000-000000000000000", true, 0, 0},
        {"000000000000000g0000000000000000", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto id = TraceID::fromHex(c.text);
        EXPECT_EQ(id.has_value(), c.accepted) << c.text;
        // A wrong verdict above doesn't stop the loop, so the id is checked again before it is
        // dereferenced.
        if (id && c.accepted) {
            EXPECT_EQ(id->hi, c.hi) << c.text;
            EXPECT_EQ(id->lo, c.lo) << c.text;
        }
    }
}

TEST(TraceIDTests, BytesRoundTripBigEndian) {
    std::vector<std::uint8_t> bytes;
    // Distinct byte values 0 to 15 make any swap visible: byte 0 has to become the top byte of hi,
    // and byte 8 the top byte of lo.
    for (int i = 0; i < 16; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    auto id = TraceID::fromBytes(bytes);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->hi, 0x0001020304050607ULL);
    EXPECT_EQ(id->lo, 0x08090a0b0c0d0e0fULL);
    EXPECT_EQ(id->hex(), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(id->shortForm(), "0c0d0e0f");
    auto back = id->bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), bytes);
}

TEST(TraceIDTests, ByteConstructorsRefuseWrongLengths) {
    for (std::size_t n : {0u, 15u, 17u}) {
        // Parentheses make this n bytes of value 1; braces would make a list of two numbers. The
        // lengths lie just around the valid 16 and 8, so input that is too long is refused, not
        // cut.
        EXPECT_FALSE(TraceID::fromBytes(std::vector<std::uint8_t>(n, 1))) << n;
    }
    for (std::size_t n : {0u, 7u, 9u}) {
        EXPECT_FALSE(SpanID::fromBytes(std::vector<std::uint8_t>(n, 1))) << n;
    }
}

TEST(TraceIDTests, ZeroIsAnOrdinaryValue) {
    auto zero = TraceID::fromBytes(std::vector<std::uint8_t>(16, 0));
    // This tests whether an id is present, not whether it is non-zero. Zero is not reserved to
    // mean "no id".
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->hex(), std::string(32, '0'));
    EXPECT_EQ(zero->shortForm(), "00000000");
    EXPECT_EQ(*zero, TraceID(0, 0));
    EXPECT_NE(*zero, TraceID(0, 1));
    EXPECT_EQ(TraceID::fromHex(std::string(32, '0')), zero);
}

TEST(TraceIDTests, OrdersUnsignedHighWordFirst) {
    EXPECT_GT(TraceID(1, 0), TraceID(0, 0xffffffffffffffffULL));
    // A signed comparison would take 0x8000000000000000 as negative and reverse this order.
    EXPECT_LT(TraceID(0x7fffffffffffffffULL, 5), TraceID(0x8000000000000000ULL, 0));
    EXPECT_LE(TraceID(3, 4), TraceID(3, 4));
    EXPECT_GT(SpanID(0x8000000000000000ULL), SpanID(0x7fffffffffffffffULL));
    // The numeric order equals the order of the hex texts.
    TraceID a(0x10, 0xff), b(0x10, 0x100);
    // This holds because the hex text is zero-padded: "00ff" sorts before "0100", while a bare
    // "ff" would sort after "100".
    EXPECT_LT(a, b);
    EXPECT_LT(a.hex(), b.hex());
}

TEST(TraceIDTests, HashAgreesWithEquality) {
    // The set drops the repeated id but keeps (2, 1) beside (1, 2), so the order of the words
    // counts.
    std::unordered_set<TraceID> set{TraceID(1, 2), TraceID(1, 2), TraceID(2, 1)};
    EXPECT_EQ(set.size(), 2u);
    std::unordered_set<SpanID> spans{SpanID(1), SpanID(1), SpanID(2)};
    EXPECT_EQ(spans.size(), 2u);
}

TEST(SpanIDTests, HexTextTable) {
    EXPECT_EQ(SpanID::fromHex("  00000000000000ff \n"), SpanID(0xff));
    EXPECT_EQ(SpanID::fromHex("FFFFFFFFFFFFFFFF"), SpanID(0xffffffffffffffffULL));
    EXPECT_FALSE(SpanID::fromHex("000000ff"));
    // This text has the required 16 characters and fails on the "x" alone. The sign rule matches
    // that of a trace id half: minus zero is read as 0, minus one is refused.
    EXPECT_FALSE(SpanID::fromHex("0x000000000000ff"));
    EXPECT_EQ(SpanID::fromHex("-000000000000000"), SpanID(0));
    EXPECT_FALSE(SpanID::fromHex("-000000000000001"));
}

TEST(SpanIDTests, BytesAndTexts) {
    auto id = SpanID::fromBytes(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(id);
    EXPECT_EQ(id->rawValue, 0x0102030405060708ULL);
    EXPECT_EQ(id->hex(), "0102030405060708");
    EXPECT_EQ(id->shortForm(), "05060708");
    auto bytes = id->bytes();
    // The first byte is the most significant one, so the bytes come back in the order they were
    // given.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[7], 8);
}

TEST(SpanKindTests, RawValuesAreExactLowerCaseNames) {
    EXPECT_EQ(spanKindFromRawValue("server"), SpanKind::server);
    // Unlike fromHex(), the lookup neither trims nor folds case, so input must already be in the
    // exact form that rawValue() returns. Names in the SPAN_KIND_ or STATUS_CODE_ style need
    // translating first.
    for (const char* text : {"Server", "SERVER", " server", "SPAN_KIND_SERVER", ""}) {
        EXPECT_FALSE(spanKindFromRawValue(text)) << text;
    }
    EXPECT_EQ(rawValue(SpanKind::unspecified), "unspecified");
    EXPECT_EQ(rawValue(SpanKind::consumer), "consumer");
    EXPECT_EQ(statusCodeFromRawValue("error"), StatusCode::error);
    EXPECT_FALSE(statusCodeFromRawValue("ERROR"));
    EXPECT_FALSE(statusCodeFromRawValue("STATUS_CODE_ERROR"));
    EXPECT_EQ(rawValue(StatusCode::unset), "unset");
    EXPECT_EQ(rawValue(StatusCode::ok), "ok");
}
