#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolva::tracekit {

// 128-bit trace identifier: `hi` and `lo` are the big-endian readings of the first and last eight
// bytes of the wire form, so numeric order equals byte order and lower-case hex order.
struct TraceID {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    constexpr TraceID() = default;
    constexpr TraceID(std::uint64_t high, std::uint64_t low) : hi(high), lo(low) {}

    // 32 hex digits (either case, optional sign per half), surrounding white space ignored.
    static std::optional<TraceID> fromHex(std::string_view text);
    // Exactly 16 bytes.
    static std::optional<TraceID> fromBytes(std::span<const std::uint8_t> bytes);
    static std::optional<TraceID> fromBytes(const std::vector<std::uint8_t>& bytes) {
        return fromBytes(std::span<const std::uint8_t>(bytes));
    }

    std::array<std::uint8_t, 16> bytes() const;
    std::string hex() const;
    std::string description() const { return hex(); }
    std::string shortForm() const;  // last eight hex digits

    friend constexpr bool operator==(const TraceID&, const TraceID&) = default;
    friend constexpr auto operator<=>(const TraceID&, const TraceID&) = default;
};

// 64-bit span identifier, the big-endian reading of the 8 wire bytes.
struct SpanID {
    std::uint64_t rawValue = 0;

    constexpr SpanID() = default;
    constexpr explicit SpanID(std::uint64_t raw) : rawValue(raw) {}

    static std::optional<SpanID> fromHex(std::string_view text);
    static std::optional<SpanID> fromBytes(std::span<const std::uint8_t> bytes);
    static std::optional<SpanID> fromBytes(const std::vector<std::uint8_t>& bytes) {
        return fromBytes(std::span<const std::uint8_t>(bytes));
    }

    std::array<std::uint8_t, 8> bytes() const;
    std::string hex() const;
    std::string description() const { return hex(); }
    std::string shortForm() const;

    friend constexpr bool operator==(const SpanID&, const SpanID&) = default;
    friend constexpr auto operator<=>(const SpanID&, const SpanID&) = default;
};

enum class SpanKind { unspecified, internal, server, client, producer, consumer };
enum class StatusCode { unset, ok, error };

std::string_view rawValue(SpanKind kind);
std::string_view rawValue(StatusCode code);
// Exact, case-sensitive match of the raw value; anything else is absent.
std::optional<SpanKind> spanKindFromRawValue(std::string_view text);
std::optional<StatusCode> statusCodeFromRawValue(std::string_view text);

inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::TraceID> {
    std::size_t operator()(const zolva::tracekit::TraceID& id) const noexcept {
        return zolva::tracekit::hashCombine(std::hash<std::uint64_t>{}(id.hi),
                                            std::hash<std::uint64_t>{}(id.lo));
    }
};

template <>
struct std::hash<zolva::tracekit::SpanID> {
    std::size_t operator()(const zolva::tracekit::SpanID& id) const noexcept {
        return std::hash<std::uint64_t>{}(id.rawValue);
    }
};
