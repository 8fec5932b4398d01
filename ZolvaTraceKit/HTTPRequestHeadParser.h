#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zolva::tracekit {

// A checked request head of `POST /v1/traces`: lower-cased header names, trimmed values (repeats
// joined with ", "), and the body length from Content-Length.
struct HTTPRequestHead {
    std::map<std::string, std::string> headers;
    std::int64_t contentLength = 0;

    friend bool operator==(const HTTPRequestHead&, const HTTPRequestHead&) = default;
};

// What is wrong with a request head; the server picks the status from the case.
struct HTTPParseError {
    struct UnsupportedPath {
        friend bool operator==(const UnsupportedPath&, const UnsupportedPath&) = default;
    };
    struct UnsupportedMethod {
        friend bool operator==(const UnsupportedMethod&, const UnsupportedMethod&) = default;
    };
    struct LengthRequired {
        friend bool operator==(const LengthRequired&, const LengthRequired&) = default;
    };
    struct UnsupportedExpectation {
        friend bool operator==(const UnsupportedExpectation&, const UnsupportedExpectation&) = default;
    };
    struct BadRequest {
        std::string message;
        friend bool operator==(const BadRequest&, const BadRequest&) = default;
    };
    using Case = std::variant<UnsupportedPath, UnsupportedMethod, LengthRequired, UnsupportedExpectation, BadRequest>;

    Case value;

    static HTTPParseError unsupportedPath() { return {UnsupportedPath{}}; }
    static HTTPParseError unsupportedMethod() { return {UnsupportedMethod{}}; }
    static HTTPParseError lengthRequired() { return {LengthRequired{}}; }
    static HTTPParseError unsupportedExpectation() { return {UnsupportedExpectation{}}; }
    static HTTPParseError badRequest(std::string message) { return {BadRequest{std::move(message)}}; }

    std::string description() const;

    friend bool operator==(const HTTPParseError&, const HTTPParseError&) = default;
};

// Checks a request head (without its terminating blank line). Lines may end in CR LF or LF.
std::expected<HTTPRequestHead, HTTPParseError> parseRequestHead(std::span<const std::uint8_t> head);
inline std::expected<HTTPRequestHead, HTTPParseError> parseRequestHead(std::string_view head) {
    return parseRequestHead(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()));
}

}  // namespace zolva::tracekit
