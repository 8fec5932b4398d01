/*
 * Converts trace and span identifiers between hex text, big-endian bytes and integers, and maps
 * the two enums to and from their names. The factories check the length first and answer nullopt
 * for input they cannot read. A TraceID is handled as two 64-bit halves by the same helpers that
 * serve a SpanID. Name lookups go through rawValue, so each name is written in one place.
 */
#include "ZolvaTraceKit/Identifiers.h"

#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/Unicode.h"

namespace zolva::tracekit {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One 16-character half. A leading '+' is allowed; a leading '-' only in front of zeros.
std::optional<std::uint64_t> parseHalf(std::string_view piece) {
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        // The sign uses up one of the sixteen characters, leaving fifteen digits:
        // "+00000000000000a" reads as 10.
        piece.remove_prefix(1);
    }
    if (piece.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : piece) {
        int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        // Sixteen digits fill the 64 bits exactly; a longer piece would push its first digits out,
        // so callers must pass no more.
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    if (negative) {
        if (value != 0) return std::nullopt;
        return 0;
    }
    return value;
}

// The first byte ends up most significant: 01 02 reads as 0x0102. Callers pass eight bytes, the
// most the result can hold.
std::uint64_t readBigEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::uint8_t b : bytes) value = (value << 8) | b;
    return value;
}

// Fills from the last byte backwards, undoing readBigEndian. The caller must provide room for
// eight bytes at out.
void writeBigEndian(std::uint64_t value, std::uint8_t* out) {
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<std::uint8_t>(value & 0xff);
        value >>= 8;
    }
}

std::string lastEight(std::string full) {
    if (full.size() > 8) return full.substr(full.size() - 8);
    return full;
}

}  // namespace

std::optional<TraceID> TraceID::fromHex(std::string_view text) {
    std::string_view trimmed = platform::foundation::trimWhitespace(text);
    // Checked after trimming and before the split, because substr throws when its start lies past
    // the end.
    if (trimmed.size() != 32) return std::nullopt;
    auto hi = parseHalf(trimmed.substr(0, 16));
    auto lo = parseHalf(trimmed.substr(16));
    // This tests whether each half was parsed, not its value, so a half of zeros is accepted.
    if (!hi || !lo) return std::nullopt;
    return TraceID(*hi, *lo);
}

std::optional<TraceID> TraceID::fromBytes(std::span<const std::uint8_t> bytes) {
    // subspan does not check its range, so the length must be settled first.
    if (bytes.size() != 16) return std::nullopt;
    return TraceID(readBigEndian(bytes.subspan(0, 8)), readBigEndian(bytes.subspan(8, 8)));
}

std::array<std::uint8_t, 16> TraceID::bytes() const {
    std::array<std::uint8_t, 16> out{};
    writeBigEndian(hi, out.data());
    writeBigEndian(lo, out.data() + 8);
    return out;
}

std::string TraceID::hex() const {
    return platform::foundation::hex016(hi) + platform::foundation::hex016(lo);
}

std::string TraceID::shortForm() const { return lastEight(hex()); }

std::optional<SpanID> SpanID::fromHex(std::string_view text) {
    std::string_view trimmed = platform::foundation::trimWhitespace(text);
    if (trimmed.size() != 16) return std::nullopt;
    // The whole text is a single half here, so the sign rules of parseHalf apply to it unchanged.
    auto raw = parseHalf(trimmed);
    if (!raw) return std::nullopt;
    return SpanID(*raw);
}

std::optional<SpanID> SpanID::fromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 8) return std::nullopt;
    return SpanID(readBigEndian(bytes));
}

std::array<std::uint8_t, 8> SpanID::bytes() const {
    std::array<std::uint8_t, 8> out{};
    writeBigEndian(rawValue, out.data());
    return out;
}

std::string SpanID::hex() const { return platform::foundation::hex016(rawValue); }

std::string SpanID::shortForm() const { return lastEight(hex()); }

// The views refer to string literals and stay valid for the whole run.
std::string_view rawValue(SpanKind kind) {
    switch (kind) {
        case SpanKind::unspecified: return "unspecified";
        case SpanKind::internal: return "internal";
        case SpanKind::server: return "server";
        case SpanKind::client: return "client";
        case SpanKind::producer: return "producer";
        case SpanKind::consumer: return "consumer";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unspecified";
}

std::string_view rawValue(StatusCode code) {
    switch (code) {
        case StatusCode::unset: return "unset";
        case StatusCode::ok: return "ok";
        case StatusCode::error: return "error";
    }
    return "unset";
}

std::optional<SpanKind> spanKindFromRawValue(std::string_view text) {
    // This list is kept by hand: a kind added to the enum but not here would never be found by
    // name.
    for (SpanKind k : {SpanKind::unspecified, SpanKind::internal, SpanKind::server, SpanKind::client,
                       SpanKind::producer, SpanKind::consumer}) {
        if (rawValue(k) == text) return k;
    }
    return std::nullopt;
}

std::optional<StatusCode> statusCodeFromRawValue(std::string_view text) {
    // The same holds for this list. "OK" matches nothing, since the comparison is exact.
    for (StatusCode c : {StatusCode::unset, StatusCode::ok, StatusCode::error}) {
        if (rawValue(c) == text) return c;
    }
    return std::nullopt;
}

}  // namespace zolva::tracekit
