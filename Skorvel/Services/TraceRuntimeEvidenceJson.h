#pragma once
// The JSON members of one piece of runtime evidence, shared by its compact form and the
// diagnostics export: keyed by the field names, "matchedRuntime" left out when absent.
#include <string_view>

#include "Platform/Foundation/JsonFields.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"

namespace skorvel {

namespace runtimeevidencejson {

namespace jf = platform::foundation::jsonfields;
using T = TraceRuntimeEvidence;

using jf::defaulted, jf::optional, jf::required;

inline constexpr auto runtime = jf::enumeration<TraceRuntimeFilter>(&TraceRuntimeFilters::rawValue,
                                                                    &TraceRuntimeFilters::fromRawValue);
inline constexpr auto confidence = jf::enumeration<TraceRuntimeDetectionConfidence>(
    static_cast<std::string_view (*)(TraceRuntimeDetectionConfidence)>(&rawValue), &confidenceFromRawValue);

inline constexpr auto fields = jf::table(
    required("id", &T::id, jf::text), required("spanID", &T::spanID, jf::text),
    required("spanName", &T::spanName, jf::text), required("key", &T::key, jf::text),
    required("rawValue", &T::rawValue, jf::text), required("normalizedValue", &T::normalizedValue, jf::text),
    optional("matchedRuntime", &T::matchedRuntime, runtime), required("reason", &T::reason, jf::text),
    required("confidence", &T::confidence, confidence));

}  // namespace runtimeevidencejson

}  // namespace skorvel
