#pragma once

#include "ZolvaTraceKit/Identifiers.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zolva::tracekit {

// Item records of the kit's presentation models. The kit only declares them; hosts fill them.

// One attribute as display texts. Its identity "key=value" can collide while the items differ.
struct AttributeItem {
    std::string key;
    std::string value;

    std::string id() const { return key + "=" + value; }
    friend bool operator==(const AttributeItem&, const AttributeItem&) = default;
    std::size_t hash() const { return hashCombine(std::hash<std::string>{}(key), std::hash<std::string>{}(value)); }
};

// One span event. Equality and hashing look at `id` alone.
struct EventItem {
    std::string id;
    std::string name;
    TelemetryDate timestamp = 0;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string attributesText;

    friend bool operator==(const EventItem& a, const EventItem& b) { return a.id == b.id; }
    std::size_t hash() const { return std::hash<std::string>{}(id); }
};

// One span link, identified by "<32 hex trace id>-<16 hex span id>".
struct LinkItem {
    TelemetryTraceId traceId;
    TelemetrySpanId spanId;

    std::string id() const { return traceId.text() + "-" + spanId.text(); }
    friend bool operator==(const LinkItem&, const LinkItem&) = default;
    std::size_t hash() const {
        std::size_t seed = std::hash<std::uint64_t>{}(traceId.idHi);
        seed = hashCombine(seed, std::hash<std::uint64_t>{}(traceId.idLo));
        return hashCombine(seed, std::hash<std::uint64_t>{}(spanId.id));
    }
};

// A span placed on a timeline; compared field by field.
struct SpanTimelineItem {
    TelemetrySpan span;
    TelemetryDate start = 0;
    TelemetryDate end = 0;
    bool isError = false;
    bool isCritical = false;

    friend bool operator==(const SpanTimelineItem&, const SpanTimelineItem&) = default;
};

// One row of a timeline.
struct TimelineLane {
    std::vector<SpanTimelineItem> items;

    friend bool operator==(const TimelineLane&, const TimelineLane&) = default;
};

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::AttributeItem> {
    std::size_t operator()(const zolva::tracekit::AttributeItem& v) const noexcept { return v.hash(); }
};
template <>
struct std::hash<zolva::tracekit::EventItem> {
    std::size_t operator()(const zolva::tracekit::EventItem& v) const noexcept { return v.hash(); }
};
template <>
struct std::hash<zolva::tracekit::LinkItem> {
    std::size_t operator()(const zolva::tracekit::LinkItem& v) const noexcept { return v.hash(); }
};
