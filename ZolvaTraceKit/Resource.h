#pragma once

#include "ZolvaTraceKit/Attributes.h"

namespace zolva::tracekit {

// The attributes of the process or service that emitted a group of spans.
struct Resource {
    Attributes attributes;

    friend bool operator==(const Resource&, const Resource&) = default;
    std::size_t hash() const { return attributes.hash(); }
};

}  // namespace zolva::tracekit
