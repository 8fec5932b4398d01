/*
 * Turns the raw bytes of a request head into a map of headers and a body length, or into the one
 * error that stopped it. parseRequestHead drives the small helpers above it in a fixed order:
 * encoding, lines, request line, headers, then the headers that decide how the body arrives. The
 * first check that fails picks the error, so reordering the checks changes what a client is told.
 * Nothing is kept between calls.
 */
#include "ZolvaTraceKit/HTTPRequestHeadParser.h"

#include "Platform/Foundation/Unicode.h"

#include <vector>

namespace zolva::tracekit {
namespace {

namespace fnd = platform::foundation;

// The loop relies on decodeUtf8 moving pos past each character it accepts. Empty text counts as
// valid.
bool isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!fnd::decodeUtf8(text, pos)) return false;
    }
    return true;
}

// Blank lines are dropped, so "A\r\n\r\nB" gives "A" and "B", and no returned line is ever empty.
// A CR without a following LF stays in its line as an ordinary character.
std::vector<std::string> nonEmptyLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF counts as LF
        if (c == '\n') {
            if (!current.empty()) lines.push_back(std::move(current));
            // A moved-from string has unspecified content, so it must be cleared before it
            // collects the next line.
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    // The last line needs no terminator.
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// The pieces are views into the line, so the caller must keep the line alive while using them. A
// run of blanks separates only once.
std::vector<std::string_view> splitBlanks(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) pieces.push_back(line.substr(start, i - start));
    }
    return pieces;
}

// Optional sign and decimal digits only; overflow fails.
std::optional<std::int64_t> parseSignedDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    // The negative range reaches one further than the positive one.
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so magnitude * 10 + digit cannot pass the limit. With
        // magnitude 922337203685477580 and the positive limit, digit 7 still fits and digit 8 is
        // refused.
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // The largest negative magnitude does not fit in int64_t, so one is taken off before the cast
    // and again after negating: 5 becomes 4, then -4, then -5.
    if (negative) return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
    return static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::string HTTPParseError::description() const {
    struct Visitor {
        std::string operator()(const UnsupportedPath&) const { return "unsupportedPath"; }
        std::string operator()(const UnsupportedMethod&) const { return "unsupportedMethod"; }
        std::string operator()(const LengthRequired&) const { return "lengthRequired"; }
        std::string operator()(const UnsupportedExpectation&) const { return "unsupportedExpectation"; }
        std::string operator()(const BadRequest& e) const { return "badRequest(" + e.message + ")"; }
    };
    // The visitor needs an overload for each case; a case added to the variant without one does
    // not compile.
    return std::visit(Visitor{}, value);
}

std::expected<HTTPRequestHead, HTTPParseError> parseRequestHead(std::span<const std::uint8_t> head) {
    std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
    if (!isValidUtf8(text)) return std::unexpected(HTTPParseError::badRequest("Invalid header encoding"));

    std::vector<std::string> lines = nonEmptyLines(text);
    if (lines.empty()) return std::unexpected(HTTPParseError::badRequest("Missing request line"));

    auto requestLine = splitBlanks(lines.front());
    // Pieces are exactly method, target and version; a missing or extra one is refused.
    if (requestLine.size() != 3) {
        return std::unexpected(HTTPParseError::badRequest("Malformed request line: " + lines.front()));
    }
    if (requestLine[2] != "HTTP/1.1" && requestLine[2] != "HTTP/1.0") {
        return std::unexpected(HTTPParseError::badRequest("Unsupported HTTP version"));
    }
    // The method matches in either case, while version and path must match exactly. It is checked
    // before the path, so "GET /other" reports the method.
    if (fnd::uppercased(requestLine[0]) != "POST") return std::unexpected(HTTPParseError::unsupportedMethod());
    if (requestLine[1] != "/v1/traces") return std::unexpected(HTTPParseError::unsupportedPath());

    HTTPRequestHead result;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Only the first colon splits, so "Host: a:80" keeps "a:80" as its value.
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return std::unexpected(HTTPParseError::badRequest("Malformed header line"));
        std::string_view name = fnd::trimWhitespace(line.substr(0, colon));
        std::string_view value = fnd::trimWhitespace(line.substr(colon + 1));
        if (name.empty()) return std::unexpected(HTTPParseError::badRequest("Malformed header name"));
        std::string key = fnd::lowercased(name);
        // try_emplace leaves an existing entry alone, and the repeat is then appended: "Accept: a"
        // and "accept: b" end as "a, b".
        auto [it, inserted] = result.headers.try_emplace(std::move(key), value);
        if (!inserted) {
            it->second += ", ";
            it->second += value;
        }
    }

    // Searching for a substring also finds the token inside a joined list.
    if (auto it = result.headers.find("expect");
        it != result.headers.end() && fnd::lowercased(it->second).find("100-continue") != std::string::npos) {
        return std::unexpected(HTTPParseError::unsupportedExpectation());
    }
    if (auto it = result.headers.find("transfer-encoding");
        it != result.headers.end() && fnd::lowercased(it->second).find("chunked") != std::string::npos) {
        return std::unexpected(HTTPParseError::lengthRequired());
    }
    auto lengthIt = result.headers.find("content-length");
    if (lengthIt == result.headers.end()) return std::unexpected(HTTPParseError::lengthRequired());

    std::string_view rest = fnd::trimWhitespace(lengthIt->second);
    std::optional<std::string_view> firstPiece;
    for (;;) {
        std::size_t comma = rest.find(',');
        // Without a comma, find returns npos and substr takes the whole rest. Empty pieces are
        // passed over, so ", 12" yields "12".
        std::string_view piece = rest.substr(0, comma);
        if (!piece.empty()) {
            firstPiece = fnd::trimWhitespace(piece);
            break;
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // A header that is present but empty leaves no piece and ends as a bad request; lengthRequired
    // is for a header that is absent.
    std::optional<std::int64_t> length = firstPiece ? parseSignedDecimal(*firstPiece) : std::nullopt;
    if (!length || *length < 0) return std::unexpected(HTTPParseError::badRequest("Invalid Content-Length"));
    result.contentLength = *length;
    return result;
}

}  // namespace zolva::tracekit
