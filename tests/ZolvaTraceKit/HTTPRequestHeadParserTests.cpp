/*
 * Tests parseRequestHead(), which turns the text of an HTTP request head into headers and a
 * content length, or into one error. The rejection table fixes which error wins when several
 * apply, and so the order of the checks. The length table covers how the Content-Length value is
 * read. The remaining tests show what is tolerated in line endings, spacing and letter case, and
 * how header names and repeated headers are stored.
 */
#include "ZolvaTraceKit/HTTPRequestHeadParser.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zolva::tracekit {
// GoogleTest finds this overload by argument-dependent lookup, so it has to be in the namespace of
// the error type. With it, a failed comparison prints the description.
inline void PrintTo(const HTTPParseError& e, std::ostream* os) { *os << e.description(); }
}  // namespace zolva::tracekit

using namespace zolva::tracekit;
using E = HTTPParseError;

namespace {
const std::string kOk = "POST /v1/traces HTTP/1.1\r\nContent-Length: 5\r\n";

// No space follows the colon, so the spacing before the number is entirely up to the case, as with
// "  42  ".
std::string withLength(const std::string& value) {
    return "POST /v1/traces HTTP/1.1\r\nHost: x\r\nContent-Length:" + value + "\r\n";
}
}  // namespace

TEST(HTTPRequestHeadParserTests, Rejections) {
    struct Case {
        std::string head;
        E expected;
    };
    // Several heads are wrong in more than one way and so pin the order of the checks. "GET /other
    // HTTP/2" fails on version before method, and "GET /other HTTP/1.1" on method before path.
    // Expect is judged before chunked encoding, and chunked encoding is refused even when a length
    // is given. The path must match exactly: a trailing slash, a query, capitals or a full URL are
    // all refused.
    const std::vector<Case> cases = {
        {"", E::badRequest("Missing request line")},
        {"\r\n\n\r\n", E::badRequest("Missing request line")},
        {std::string("POST /v1/traces HTTP/1.1\r\nX: \xff\xfe\r\n"), E::badRequest("Invalid header encoding")},
        {"POST /v1/traces\r\nContent-Length: 1", E::badRequest("Malformed request line: POST /v1/traces")},
        {"POST /v1/traces HTTP/1.1 extra", E::badRequest("Malformed request line: POST /v1/traces HTTP/1.1 extra")},
        {"GET /other HTTP/2", E::badRequest("Unsupported HTTP version")},
        {"POST /v1/traces http/1.1\r\nContent-Length: 1", E::badRequest("Unsupported HTTP version")},
        {"GET /other HTTP/1.1\r\nContent-Length: 1", E::unsupportedMethod()},
        {"PUT /v1/traces HTTP/1.1\r\nContent-Length: 1", E::unsupportedMethod()},
        {"POST /v1/traces/ HTTP/1.1\r\nContent-Length: 1", E::unsupportedPath()},
        {"POST /v1/traces?x=1 HTTP/1.1\r\nContent-Length: 1", E::unsupportedPath()},
        {"POST /V1/TRACES HTTP/1.1\r\nContent-Length: 1", E::unsupportedPath()},
        {"POST http://h/v1/traces HTTP/1.1\r\nContent-Length: 1", E::unsupportedPath()},
        {"POST /v1/traces HTTP/1.1\r\nNoColonHere\r\nContent-Length: 1", E::badRequest("Malformed header line")},
        {"POST /v1/traces HTTP/1.1\r\n: value\r\nContent-Length: 1", E::badRequest("Malformed header name")},
        {"POST /v1/traces HTTP/1.1\r\nHost: x", E::lengthRequired()},
        {"POST /v1/traces HTTP/1.1\r\nTransfer-Encoding: gzip, Chunked\r\nContent-Length: 3", E::lengthRequired()},
        {"POST /v1/traces HTTP/1.1\r\nExpect: 100-Continue\r\nTransfer-Encoding: chunked", E::unsupportedExpectation()},
        {"POST /v1/traces HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3", E::unsupportedExpectation()},
    };
    for (const auto& c : cases) {
        auto result = parseRequestHead(c.head);
        ASSERT_FALSE(result) << c.head;
        EXPECT_EQ(result.error(), c.expected) << c.head << " gave " << result.error().description();
    }
}

TEST(HTTPRequestHeadParserTests, ContentLengthTable) {
    struct Case {
        std::string value;
        std::optional<std::int64_t> length;
    };
    // The value is read as a comma-separated list whose first non-empty element counts: "42, 7"
    // gives 42 and so does ",42". A sign is allowed, but the result must not be negative, so "-0"
    // passes and "-1" fails. The largest accepted number is the signed 64-bit maximum, and one
    // more is refused, not wrapped.
    const std::vector<Case> cases = {
        {"42", 42},          {"+42", 42},         {"  42  ", 42},    {"-0", 0},     {"42,42", 42},
        {"42, 7", 42},       {",42", 42},         {"0", 0},          {"9223372036854775807", 9223372036854775807LL},
        {"", std::nullopt},  {",", std::nullopt}, {"4 2", std::nullopt}, {"0x10", std::nullopt},
        {"-1", std::nullopt}, {"9223372036854775808", std::nullopt}, {"+", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        auto result = parseRequestHead(withLength(c.value));
        if (c.length) {
            // The streamed message is evaluated only when the assertion fails, so error() is read
            // only when there is one.
            ASSERT_TRUE(result) << c.value << ": " << result.error().description();
            EXPECT_EQ(result->contentLength, *c.length) << c.value;
        } else {
            ASSERT_FALSE(result) << c.value;
            EXPECT_EQ(result.error(), E::badRequest("Invalid Content-Length")) << c.value;
        }
    }
}

TEST(HTTPRequestHeadParserTests, AcceptedShapes) {
    // The method may be in lower case, runs of spaces or tabs separate the parts, and bare line
    // feeds end the lines. The version is stricter: the rejection table refuses "http/1.1".
    auto lower = parseRequestHead("post  /v1/traces\tHTTP/1.0\nContent-Length: 5\n");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->contentLength, 5);
    auto blankLines = parseRequestHead("\r\n\r\n" + kOk + "\r\n");
    EXPECT_TRUE(blankLines);

    // Names are trimmed and lower-cased, so X-A and x-a meet under one key and their values join
    // in order of arrival. The line starting with a space is a header of its own, not a
    // continuation of x-a. A Transfer-Encoding without chunked and an Expect other than
    // 100-continue both pass.
    auto head = parseRequestHead(
        "POST /v1/traces HTTP/1.1\r\nHost: localhost:4318\r\nX-A: 1\r\nx-a: 2\r\n Content-Encoding :  gzip \r\n"
        "X Spaced: inner\r\nEmpty:\r\nTransfer-Encoding: gzip\r\nExpect: something\r\nContent-Length: 5");
    ASSERT_TRUE(head) << head.error().description();
    // Only the first colon splits a header line, so the one before the port stays in the value.
    EXPECT_EQ(head->headers.at("host"), "localhost:4318");
    EXPECT_EQ(head->headers.at("x-a"), "1, 2");
    EXPECT_EQ(head->headers.at("content-encoding"), "gzip");
    EXPECT_EQ(head->headers.at("x spaced"), "inner");
    EXPECT_EQ(head->headers.at("empty"), "");
    EXPECT_EQ(head->headers.at("content-length"), "5");
    EXPECT_EQ(head->contentLength, 5);
}

TEST(HTTPRequestHeadParserTests, LoneCarriageReturnStaysInTheLine) {
    // Without a line feed the first line runs on, and its third part is "HTTP/1.1\rX:1". The error
    // is about the version and not a malformed line, so the carriage return doesn't separate parts
    // either.
    auto result = parseRequestHead("POST /v1/traces HTTP/1.1\rX:1\nContent-Length: 0");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), E::badRequest("Unsupported HTTP version"));
}
