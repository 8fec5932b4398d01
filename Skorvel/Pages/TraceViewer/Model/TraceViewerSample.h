#pragma once
// The display rows of the trace viewer: every duration, count and time is already text, so the
// panels only lay values out. The namespace also holds the built-in sample data and the tree
// guides of the span tree.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerRowText.h"

namespace skorvel {

struct SpanDetail;

namespace TraceViewerSample {

// running: no end yet and no error; its run says since when (and whether it went silent).
enum class SpanStatus { ok, warn, error, running };
enum class TreeGuide : std::uint8_t { empty, line, tJunction, corner };
enum class EventCategory { lifecycle, hardware, policy, anomalies, recommendations };

std::string_view text(EventCategory category);
// Exactly the five texts, case-sensitive.
std::optional<EventCategory> eventCategory(std::string_view text);

struct TraceItem {
  std::string id;
  std::string title;
  std::string runId;
  std::string time;
  std::string duration;  // empty while the trace runs: its run gives the time so far
  SpanStatus status = SpanStatus::ok;
  std::optional<SpanRun> run;  // while the status is running
  friend bool operator==(const TraceItem&, const TraceItem&) = default;
};

struct Span {
  traceviewer::InlineText id;
  std::int64_t index = 0;
  std::int64_t depth = 0;
  traceviewer::SharedText name;  // rows of one name share its text
  // A symbol name; always one of the fixed names the rows use, so it is borrowed, not copied.
  std::optional<std::string_view> icon;
  std::string type;
  std::string duration;  // empty while the span runs: its run gives the time so far
  std::string tokens;
  SpanStatus status = SpanStatus::ok;
  std::optional<SpanRun> run;  // while the status is running
  double startFraction = 0;
  double widthFraction = 0;
  // Seconds from the trace's start, and the span's length: where its bar stands on an axis that
  // grows with a live run (TraceAxis), read against the clock rather than made again.
  double startSeconds = 0;
  double lengthSeconds = 0;
  bool isSelected = false;
  bool hasError = false;
  friend bool operator==(const Span&, const Span&) = default;
};

struct EventItem {
  std::string id;
  std::string time;
  EventCategory category = EventCategory::lifecycle;
  std::string name;
  std::string source;
  std::string attribute;
  std::string spanId;
  SpanStatus severity = SpanStatus::ok;
  friend bool operator==(const EventItem&, const EventItem&) = default;
};

// A field of the detail grid; its id is a fresh random UUID, so two fields are never equal.
struct DetailField {
  DetailField(std::string label, std::string value, bool valueIsMono = false,
              std::optional<std::string> trailingIcon = std::nullopt, std::optional<std::string> badge = std::nullopt);
  std::string id;
  std::string label;
  std::string value;
  bool valueIsMono = false;
  std::optional<std::string> trailingIcon;
  std::optional<std::string> badge;
  // A running span's status (with a badge) or duration (without): read against the clock.
  std::optional<SpanRun> run;
  friend bool operator==(const DetailField&, const DetailField&) = default;
};

struct Tag {
  enum class TagStyle { neutral, accent };
  Tag(std::string label, TagStyle style = TagStyle::neutral);
  std::string id;
  std::string label;
  TagStyle style = TagStyle::neutral;
  friend bool operator==(const Tag&, const Tag&) = default;
};

// The guides of each row, column 0 first: a row of depth d has d of them. Forward scan per
// column; the reference the guide table is checked against.
std::vector<std::vector<TreeGuide>> computeGuides(const std::vector<Span>& spans);

// Built-in sample data, made once.
const std::vector<TraceItem>& traces();
const std::vector<Span>& spans();
const std::vector<EventItem>& events();
const std::map<std::string, SpanDetail>& detailIndex();

}  // namespace TraceViewerSample

// The guides of a whole span list in one buffer: row i's guides are guides(i). Built by one
// backward pass (the nearest later row of depth <= k decides column k-1), so the cost is the
// rows plus the guides. A row keeps at most maxColumns guides (its leading ones), which bounds
// very deep chains; nothing past that many columns fits on a screen.
class TraceViewerGuideTable {
 public:
  static constexpr std::size_t maxColumns = 128;
  TraceViewerGuideTable() = default;
  static TraceViewerGuideTable make(std::span<const std::int64_t> depths);
  static TraceViewerGuideTable make(const std::vector<TraceViewerSample::Span>& rows);
  std::size_t size() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
  // Empty past the end.
  std::span<const TraceViewerSample::TreeGuide> guides(std::size_t row) const;
  std::vector<std::vector<TraceViewerSample::TreeGuide>> lists() const;
  friend bool operator==(const TraceViewerGuideTable&, const TraceViewerGuideTable&) = default;

 private:
  std::vector<TraceViewerSample::TreeGuide> buffer_;
  std::vector<std::uint32_t> offsets_;
};

}  // namespace skorvel
