#pragma once

#include "ZolvaTraceKit/Trace.h"
#include "ZolvaTraceKit/ViewModelItems.h"

#include <optional>
#include <string>
#include <vector>

namespace zolva::tracekit {

// Presentation models for hosts that display traces. They are shared objects (hold them by
// pointer), carry no change notification, and nothing in the kit fills them. The application's
// own timeline and span-detail models are different types in another namespace.

class SpanDetailViewModel {
public:
    SpanDetailViewModel() = default;
    SpanDetailViewModel(const SpanDetailViewModel&) = delete;
    SpanDetailViewModel& operator=(const SpanDetailViewModel&) = delete;

    std::optional<TelemetrySpan> selectedSpan;
    std::vector<AttributeItem> attributeItems;
    std::vector<EventItem> eventItems;
    std::vector<EventItem> recommendationEventItems;
    std::vector<EventItem> anomalyEventItems;
    std::vector<EventItem> policyEventItems;
    std::vector<EventItem> hardwareEventItems;
    std::vector<EventItem> lifecycleEventItems;
    std::vector<LinkItem> linkItems;
};

class TimelineViewModel {
public:
    explicit TimelineViewModel(Trace trace) : trace_(std::move(trace)) {}
    TimelineViewModel(const TimelineViewModel&) = delete;
    TimelineViewModel& operator=(const TimelineViewModel&) = delete;

    const Trace& trace() const { return trace_; }
    std::vector<TimelineLane> lanes;

private:
    const Trace trace_;
};

class TraceListViewModel {
public:
    explicit TraceListViewModel(std::vector<Trace> initialTraces) : traces(std::move(initialTraces)) {}
    TraceListViewModel(const TraceListViewModel&) = delete;
    TraceListViewModel& operator=(const TraceListViewModel&) = delete;

    std::vector<Trace> traces;
    std::vector<Trace> filteredTraces;
    std::string searchQuery;
    std::optional<Trace> selectedTrace;

private:
    [[maybe_unused]] std::vector<Trace> sortedTraces;  // ordering is the host's business
};

}  // namespace zolva::tracekit
