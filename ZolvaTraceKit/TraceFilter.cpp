/*
 * A span must pass both tests, the id comparison first; an empty name prefix selects everything,
 * as an absent one does.
 */
#include "ZolvaTraceKit/TraceFilter.h"

#include "Platform/Foundation/Unicode.h"

#include <functional>

namespace zolva::tracekit {

bool TraceFilter::matches(const SpanRecord& span) const {
    if (traceID && *traceID != span.traceID) return false;
    if (namePrefix && !namePrefix->empty() &&
        !platform::foundation::hasCanonicalPrefix(span.name, *namePrefix)) {
        return false;
    }
    return true;
}

std::size_t TraceFilter::hash() const {
    // Adding 1 keeps a present value whose hash is 0 apart from an absent field.
    std::size_t seed = traceID ? std::hash<TraceID>{}(*traceID) + 1 : 0;
    return hashCombine(seed, namePrefix ? std::hash<std::string>{}(*namePrefix) + 1 : 0);
}

}  // namespace zolva::tracekit
