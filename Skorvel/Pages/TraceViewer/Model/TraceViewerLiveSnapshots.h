#pragma once
// The one-entry caches of the trace viewer state (internal): each snapshot is kept with the
// signature of exactly its inputs and rebuilt only when a read meets another signature.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

struct TraceViewerListSignature {
  std::uint64_t tracesGeneration = 0;
  std::string searchQuery;
  int openClawSourceFilter = 0, runtimeFilter = 0, traceSortOrder = 0;
  bool showOnlyErrors = false;
  TraceViewerPlaygroundState::Filter selectedFilter = TraceViewerPlaygroundState::Filter::all;
  // The rows' times depend on which day it is.
  std::string today;
  friend bool operator==(const TraceViewerListSignature&, const TraceViewerListSignature&) = default;
};

struct TraceViewerListSnapshot {
  std::vector<zolva::tracekit::Trace> filteredTraces;  // before the status chip
  std::vector<TraceViewerSample::TraceItem> traceItems;
  std::vector<TraceViewerSample::TraceItem> statusCountItems;
};

struct TraceViewerPlaygroundState::SpanTreeSnapshot {
  std::uint64_t tracesGeneration = 0;
  std::string traceID;
  std::string spanSearch;  // normalised
  std::optional<zolva::tracekit::Trace> trace;
  std::shared_ptr<const std::vector<TraceViewerSample::Span>> spans;
  std::shared_ptr<const TraceViewerGuideTable> guides;
  std::string agentTitle;
  AgentSubtitle agentSubtitle;
  // Absent without an active trace.
  std::optional<TraceViewerSample::SpanStatus> agentStatus;
  std::optional<SpanRun> agentRun;
  // The waterfall's axis; absent without an active trace.
  std::optional<TraceAxis> waterfallAxis;
};

struct TraceViewerPlaygroundState::DetailSnapshot {
  std::uint64_t tracesGeneration = 0;
  std::string traceID;
  std::string spanID;
  bool revealed = false;
  SpanDetail detail;
  TraceViewerDetailPresentation presentation;
};

struct TraceViewerPlaygroundState::Caches {
  std::optional<TraceViewerListSignature> listSignature;
  TraceViewerListSnapshot list;
  std::optional<SpanTreeSnapshot> spanTree;
  std::optional<DetailSnapshot> detail;
  // Sample backing: rows by chip and search, span rows by search, the detail by span id.
  std::vector<TraceViewerSample::TraceItem> sampleItems;
  std::optional<std::pair<Filter, std::string>> sampleItemsKey;
};

std::string traceViewerNormalisedSearch(std::string_view text);
TraceViewerDetailPresentation traceViewerPresentation(const SpanDetail& detail);

}  // namespace skorvel
