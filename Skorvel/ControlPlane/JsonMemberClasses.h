#pragma once
// Members read by class, for answers whose records mix strict and tolerant members:
// - required: the key must hold a value of the type (missing, null or another type fails);
// - lenient: missing, null or another type gives nothing, never a failure (the caller's default);
// - optional: missing or null gives nothing, another type fails.
// A count is a JSON integer or a number without fraction within ±2^53 (14.0 reads; 14.5 and "14"
// are of another type); a real is any JSON number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Skorvel/ControlPlane/StrictJson.h"

namespace skorvel::controlplane {

enum class MemberClass { required, lenient, optional };

Read<std::optional<std::string>> stringMember(JsonElement object, std::string_view key, MemberClass memberClass);
Read<std::optional<std::int64_t>> countMember(JsonElement object, std::string_view key, MemberClass memberClass);
Read<std::optional<double>> realMember(JsonElement object, std::string_view key, MemberClass memberClass);

// The count a JSON value holds, by the rule above.
std::optional<std::int64_t> countValue(JsonElement value);

}  // namespace skorvel::controlplane
