/*
 * Defines equality and hashing of span records over the same ten fields, so that records that
 * compare equal can also hash alike.
 */
#include "ZolvaTraceKit/SpanRecord.h"

#include "Platform/Foundation/Unicode.h"

#include <functional>

namespace zolva::tracekit {

bool operator==(const SpanRecord& a, const SpanRecord& b) {
    // Names match by canonical equivalence: "é" as one code point equals "e" plus a combining
    // accent.
    return a.traceID == b.traceID && a.spanID == b.spanID && a.parentSpanID == b.parentSpanID &&
           platform::foundation::canonicallyEqual(a.name, b.name) && a.kind == b.kind &&
           a.status == b.status && a.startTimeUnixNano == b.startTimeUnixNano &&
           a.endTimeUnixNano == b.endTimeUnixNano && a.attributes == b.attributes &&
           a.resource == b.resource;
}

std::size_t SpanRecord::hash() const {
    std::size_t seed = std::hash<TraceID>{}(traceID);
    seed = hashCombine(seed, std::hash<SpanID>{}(spanID));
    // No parent contributes 0 and a parent its hash plus one, so an id hashing to 0 gives 1 and
    // stays distinct from none.
    seed = hashCombine(seed, parentSpanID ? std::hash<SpanID>{}(*parentSpanID) + 1 : 0);
    // Normalised first because equality ignores the composed or decomposed form; hashing the raw
    // bytes would give equal records different hashes.
    seed = hashCombine(seed, std::hash<std::string>{}(platform::foundation::nfc(name)));
    seed = hashCombine(seed, static_cast<std::size_t>(kind));
    seed = hashCombine(seed, static_cast<std::size_t>(status));
    seed = hashCombine(seed, std::hash<std::uint64_t>{}(startTimeUnixNano));
    seed = hashCombine(seed, std::hash<std::uint64_t>{}(endTimeUnixNano));
    seed = hashCombine(seed, attributes.hash());
    seed = hashCombine(seed, resource.hash());
    return seed;
}

}  // namespace zolva::tracekit
