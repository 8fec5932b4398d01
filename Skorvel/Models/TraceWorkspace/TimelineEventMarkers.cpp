/*
 * Turns span events into timeline markers in three stages. Placing keeps the events that fall on
 * the axis, works out x, y and kind, either directly or from a prepared list that does not depend
 * on the width. Compaction drops markers that share span, kind and x bucket, then keeps every nth
 * of the rest if they still exceed the limit. The rendering state holds the survivors and only
 * moves a count forward, batch by batch. Markers point at spans and events they do not own, so the
 * trace must outlive them.
 */
#include "Skorvel/Models/TraceWorkspace/TimelineEventMarkers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/ZolvaTelemetryClassifier.h"

namespace skorvel {

namespace {
// Both tables are indexed by the enum's value, so their order must follow the enum's; parsing a
// raw value relies on it too.
constexpr std::array<std::string_view, 8> kindNames{"promptEval", "decode",  "tokenLifecycle", "stall",
                                                    "recommendation", "anomaly", "hardware", "unknown"};
constexpr std::array<std::string_view, 8> kindLabels{"P", "D", "T", "!", "R", "A", "H", ""};

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

TimelineEventMarkerKind kindOf(std::string_view name, const zolva::tracekit::TelemetryAttributes& attributes) {
  using K = TimelineEventMarkerKind;
  // Lower-cased only for the name fragments tested here; the classifier gets the name as it came.
  const std::string lower = asciiLower(name);
  auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
  // Tested first, so a name such as "token_decode_stalled" is a stall and not a decode.
  if (has("stalled") && has("token")) return K::stall;
  if (has("prompt_eval") || has("prompt-eval")) return K::promptEval;
  if (has("decode")) return K::decode;
  const auto kinds = ZolvaTelemetryClassifier::classify(name, attributes);
  if (kinds.lifecycle) return K::tokenLifecycle;
  if (kinds.hardware) return K::hardware;
  if (kinds.recommendation) return K::recommendation;
  if (kinds.anomaly) return K::anomaly;
  return K::unknown;
}
}  // namespace

std::string_view rawValue(TimelineEventMarkerKind kind) { return kindNames[std::size_t(kind)]; }

std::optional<TimelineEventMarkerKind> timelineEventMarkerKindFromRawValue(std::string_view raw) {
  for (std::size_t i = 0; i < kindNames.size(); ++i)
    if (kindNames[i] == raw) return TimelineEventMarkerKind(i);
  return std::nullopt;
}

bool drawsLabel(TimelineEventMarkerKind kind) {
  return kind == TimelineEventMarkerKind::stall || kind == TimelineEventMarkerKind::anomaly;
}

std::string TimelineEventMarker::id() const {
  return span->spanId.text() + "|" + platform::foundation::shortestDoubleText(event->timestamp) + "|" + event->name;
}

std::string TimelineEventMarker::label() const {
  if (kind == TimelineEventMarkerKind::unknown) return event->name;
  return std::string(kindLabels[std::size_t(kind)]);
}

std::string markerKindName(std::string_view eventName, const zolva::tracekit::TelemetryAttributes& attributes) {
  return std::string(rawValue(kindOf(eventName, attributes)));
}

namespace {
// Where an event falls as a share of the trace's duration; nothing when it lands off the axis
// (a time that is not a number lands in no bucket and is left out like one outside the range).
std::optional<double> axisFraction(double timestamp, double t0, double D) {
  const double t = timestamp - t0;
  if (!(t >= 0)) return std::nullopt;
  const double f = t / D;
  // On a 10 s axis an event at 10.1 s has fraction 1.01 and stays, while one at 10.3 s has 1.03
  // and is dropped.
  if (!(f <= 1.02)) return std::nullopt;
  return f;
}
}  // namespace

TimelineMarkerSources TimelineMarkerSources::of(const TimelineLayout& layout, const zolva::tracekit::Trace& trace) {
  TimelineMarkerSources out;
  const auto& layouts = layout.layouts();
  out.layoutCount = layouts.size();
  out.sources.reserve(layouts.size());
  const double D = layout.axisLength();
  out.axisLength = D;
  const double t0 = trace.startTime();
  // Names repeat across a trace; without attributes the name alone decides.
  std::unordered_map<std::string_view, TimelineEventMarkerKind> byName;
  for (std::size_t i = 0; i < layouts.size(); ++i)
    for (const auto& event : layouts[i].span->events) {
      const auto f = axisFraction(event.timestamp, t0, D);
      if (!f) continue;
      TimelineEventMarkerKind kind;
      if (!event.attributes.empty()) {
        kind = kindOf(event.name, event.attributes);
      } else {
        auto it = byName.find(event.name);
        // The keys are views of the events' own names, which stay in place while this map lives,
        // so no name is copied.
        if (it == byName.end()) it = byName.emplace(event.name, kindOf(event.name, event.attributes)).first;
        kind = it->second;
      }
      out.sources.push_back({std::uint32_t(i), &event, *f, kind});
    }
  return out;
}

std::vector<TimelineEventMarker> buildTimelineEventMarkers(const TimelineLayout& layout, const zolva::tracekit::Trace& trace,
                                                           double totalWidth, double availableWidth, const TimelineMarkerSources* sources) {
  const auto& m = layout.metrics();
  double A = availableWidth;
  // Also taken when the width is NaN. With default paddings a total width of 1000 leaves 1000 - 16
  // - 16 = 968.
  if (!(A > 0)) A = std::max(totalWidth, m.minimumCanvasWidth) - m.leftPadding - m.rightPadding;
  const auto& layouts = layout.layouts();
  std::vector<TimelineEventMarker> out;
  // A different layout count means the list belongs to another set of bars and its indices could
  // run past the end, so the events are placed anew below.
  if (sources && sources->layoutCount == layouts.size()) {
    out.reserve(std::max<std::size_t>(1024, sources->sources.size()));
    // Fractions are shares of the axis the list was made for: 0.5 of a 10 s axis becomes 0.25 once
    // the axis is 20 s long.
    const double scale = sources->axisLength / layout.axisLength();
    for (const auto& s : sources->sources) {
      const SpanLayout& l = layouts[s.layout];
      out.push_back({l.span, s.event, A * s.fraction * scale + m.leftPadding, l.rect.midY(), s.kind});
    }
    return out;
  }
  const double D = layout.axisLength();
  const double t0 = trace.startTime();
  std::size_t total = 0;
  for (const SpanLayout& l : layouts) total += l.span->events.size();
  out.reserve(std::max<std::size_t>(1024, total));
  for (const SpanLayout& l : layouts) {
    const double y = l.rect.midY();
    for (const auto& event : l.span->events)
      if (const auto f = axisFraction(event.timestamp, t0, D)) out.push_back({l.span, &event, A * *f + m.leftPadding, y, kindOf(event.name, event.attributes)});
  }
  return out;
}

TimelineMarkerCompactionResult compactedMarkers(std::vector<TimelineEventMarker> markers, std::int64_t maxEventMarkers,
                                                double bucketWidth, bool spansApart) {
  TimelineMarkerCompactionResult r;
  // At least 1, which also keeps the stride's divisor from being zero.
  const std::size_t limit = std::size_t(std::max<std::int64_t>(1, maxEventMarkers));
  r.maxMarkerLimit = limit;
  r.sourceCount = markers.size();
  if (markers.empty()) return r;
  struct Key {
    std::int64_t bucket;
    std::uint64_t span;
    TimelineEventMarkerKind kind;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
      std::uint64_t h = std::uint64_t(k.bucket) * 0x9E3779B97F4A7C15ull;
      h ^= k.span + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
      h ^= std::uint64_t(k.kind) * 0xff51afd7ed558ccdull;
      return std::size_t(h ^ (h >> 29));
    }
  };
  std::size_t kept = 0;
  if (spansApart) {
    // Keys of different spans never meet: compare each marker with the kept ones of its span,
    // one by one while they are few.
    std::vector<std::uint64_t> keys;
    std::unordered_set<std::uint64_t> many;
    for (std::size_t i = 0; i < markers.size(); ++i) {
      const TimelineEventMarker mk = markers[i];
      // The marker before still holds its source value although kept ones are written in place:
      // kept never passes i, so slot i - 1 can only have been given its own marker.
      if (i == 0 || mk.span != markers[i - 1].span) keys.clear(), many.clear();
      // The low three bits hold the kind, enough for eight. At bucket width 2 a stall at x 21
      // falls in bucket 10, so its key is 10 * 8 + 3 = 83.
      const std::uint64_t key = std::uint64_t(std::int64_t(std::floor(mk.x / bucketWidth))) << 3 | std::uint64_t(mk.kind);
      if (keys.size() < 32) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
      } else {
        // The vector stops growing at 32 keys; the set takes those over once and then alone
        // records new keys until the span changes.
        if (many.empty()) many.insert(keys.begin(), keys.end());
        if (!many.insert(key).second) continue;
      }
      markers[kept++] = mk;
    }
  } else {
    // Nothing is assumed about the order here, so the key carries the span id and one set covers
    // the whole list.
    std::unordered_set<Key, KeyHash> seen;
    seen.reserve(markers.size());
    for (std::size_t i = 0; i < markers.size(); ++i) {
      const auto& mk = markers[i];
      if (seen.insert({std::int64_t(std::floor(mk.x / bucketWidth)), mk.span->spanId.id, mk.kind}).second)
        markers[kept++] = markers[i];
    }
  }
  const std::size_t u = kept;
  // Must be taken before the resize, which drops the leftover tail.
  r.coalescedCount = markers.size() - u;
  markers.resize(u);
  if (u > limit) {
    // Rounded up so the result never exceeds the limit: 1000 markers with limit 300 give a stride
    // of 1299 / 300 = 4, so 250 stay and 750 count as sampled.
    const std::size_t stride = (u + limit - 1) / limit;
    std::size_t n = 0;
    for (std::size_t i = 0; i < u; i += stride) markers[n++] = markers[i];
    markers.resize(n);
    r.sampledCount = u - n;
  }
  r.markers = std::move(markers);
  return r;
}

std::string TimelineMarkerRenderState::statusText() const {
  const std::string sep = " \u2022 ";
  std::string out = "Markers " + std::to_string(renderedCount) + "/" + std::to_string(targetCount);
  if (aggregationLevel != "none") out += sep + "aggregation=" + aggregationLevel;
  if (coalescedCount > 0) out += sep + "coalesced=" + std::to_string(coalescedCount);
  if (sampledCount > 0) out += sep + "sampled=" + std::to_string(sampledCount);
  if (isRendering) out += sep + "rendering";
  out += sep + "limit=" + std::to_string(maxMarkerLimit);
  return out;
}

bool TimelineMarkerRendering::start(TimelineMarkerCompactionResult result) {
  ++generation_;
  // The size and the counts are read before the markers are moved out below. Sampling outranks
  // coalescing in the level shown when both took place.
  const std::size_t n = result.markers.size();
  state_ = TimelineMarkerRenderState{result.sourceCount, result.coalescedCount, result.sampledCount, 0, n,
                                     result.maxMarkerLimit, false,
                                     result.sampledCount > 0     ? "sampled"
                                     : result.coalescedCount > 0 ? "coalesced"
                                                                 : "none"};
  all_ = std::make_shared<const std::vector<TimelineEventMarker>>(std::move(result.markers));
  state_.renderedCount = std::min(n, batchSize_);
  state_.isRendering = n > batchSize_;
  return state_.isRendering;
}

void TimelineMarkerRendering::reset() {
  // The generation stays, so a batch still pending is stopped by the missing list and the cleared
  // rendering flag instead.
  all_.reset();
  state_ = TimelineMarkerRenderState::empty();
}

bool TimelineMarkerRendering::appendBatch(std::uint64_t g) {
  if (g != generation_ || !all_ || !state_.isRendering) return false;
  const std::size_t n = all_->size();
  // 600 survivors in batches of 256 show 256, 512, then 600; the call that reaches 600 returns
  // false and ends the chain.
  state_.renderedCount = std::min(n, state_.renderedCount + batchSize_);
  if (state_.renderedCount >= n) {
    state_.isRendering = false;
    return false;
  }
  return true;
}

}  // namespace skorvel
