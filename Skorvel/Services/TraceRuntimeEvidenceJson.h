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

inline constexpr auto runtime = jf::enumeration<TraceRuntimeFilter>(&TraceRuntimeFilters::rawValue,
                                                                    &TraceRuntimeFilters::fromRawValue);
inline constexpr auto confidence = jf::enumeration<TraceRuntimeDetectionConfidence>(
    static_cast<std::string_view (*)(TraceRuntimeDetectionConfidence)>(&rawValue), &confidenceFromRawValue);

inline constexpr auto fields = jf::table(
    jf::required("id", &T::id, jf::text),
    jf::required("spanID", &T::spanID, jf::text),
    jf::required("spanName", &T::spanName, jf::text),
    jf::required("key", &T::key, jf::text),
    jf::required("rawValue", &T::rawValue, jf::text),
    jf::required("normalizedValue", &T::normalizedValue, jf::text),
    jf::optional("matchedRuntime", &T::matchedRuntime, runtime),
    jf::required("reason", &T::reason, jf::text),
    jf::required("confidence", &T::confidence, confidence));

}  // namespace runtimeevidencejson

}  // namespace skorvel
