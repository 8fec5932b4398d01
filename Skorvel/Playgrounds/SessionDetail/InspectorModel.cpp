// The inspector's outline, chronology, selection, attribute rows, failure fields and chain.
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include <QString>

#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Playgrounds/SessionDetail/InspectorSessionDetailView.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using View_ = InspectorSessionDetailView;

namespace {

std::optional<std::string> parentText(const tk::TelemetrySpan& span) {
  if (!span.parentSpanId) return std::nullopt;
  return span.parentSpanId->text();
}

void sortByStart(std::vector<const tk::TelemetrySpan*>& spans) {
  std::stable_sort(spans.begin(), spans.end(),
                   [](const tk::TelemetrySpan* a, const tk::TelemetrySpan* b) { return a->startTime < b->startTime; });
}

}  // namespace

std::vector<InspectorRow> InspectorRow::build(const tk::Trace& trace) {
  std::vector<const tk::TelemetrySpan*> spans;
  for (const auto& span : trace.orderedSpans()) spans.push_back(&span);
  std::unordered_map<std::string, const tk::TelemetrySpan*> index;
  std::vector<std::string> ids;
  for (const auto* span : spans) {
    ids.push_back(span->spanId.text());
    index[ids.back()] = span;
  }
  std::unordered_map<std::string, std::vector<const tk::TelemetrySpan*>> children;
  std::vector<const tk::TelemetrySpan*> roots;
  for (const auto* span : spans) {
    const auto parent = parentText(*span);
    if (!parent || !index.contains(*parent)) roots.push_back(span);
    else children[*parent].push_back(span);
  }
  sortByStart(roots);
  for (auto& [_, list] : children) sortByStart(list);

  // Depth: ancestors counted along the parent links; a loop ends the count where it closes.
  std::unordered_map<std::string, std::int64_t> depths;
  auto depthOf = [&](const tk::TelemetrySpan* span) {
    std::vector<std::string> chain;
    std::set<std::string> seen;
    std::int64_t base = 0;
    for (const tk::TelemetrySpan* at = span; at;) {
      const std::string id = at->spanId.text();
      if (auto known = depths.find(id); known != depths.end()) {
        base = known->second + 1;
        break;
      }
      if (!seen.insert(id).second) break;  // a loop of parent links
      chain.push_back(id);
      const auto parent = parentText(*at);
      auto next = parent ? index.find(*parent) : index.end();
      at = next == index.end() ? nullptr : next->second;
    }
    // chain[0] is the span itself; the last entry is the outermost ancestor reached.
    for (std::size_t i = chain.size(); i-- > 0;) depths[chain[i]] = base + std::int64_t(chain.size() - 1 - i);
    return depths[span->spanId.text()];
  };

  std::vector<InspectorRow> rows;
  std::set<std::string> visited;
  std::vector<const tk::TelemetrySpan*> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    const tk::TelemetrySpan* span = stack.back();
    stack.pop_back();
    std::string id = span->spanId.text();
    if (!visited.insert(id).second) continue;
    rows.push_back({.id = id, .span = *span, .depth = depthOf(span)});
    if (auto kids = children.find(id); kids != children.end())
      for (auto k = kids->second.rbegin(); k != kids->second.rend(); ++k) stack.push_back(*k);
  }
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (!visited.contains(ids[i])) {
      visited.insert(ids[i]);
      rows.push_back({.id = ids[i], .span = *spans[i], .depth = depthOf(spans[i])});
    }
  return rows;
}

std::vector<InspectorEvent> InspectorEvent::build(const tk::Trace& trace) {
  std::vector<InspectorEvent> events;
  for (const auto& span : trace.orderedSpans()) {
    const std::string id = span.spanId.text();
    events.push_back({.spanID = id, .time = span.startTime, .kind = Kind::start, .span = span});
    events.push_back({.spanID = id, .time = span.endTime, .kind = span.status.isError() ? Kind::error : Kind::end, .span = span});
  }
  std::stable_sort(events.begin(), events.end(), [](const InspectorEvent& a, const InspectorEvent& b) { return a.time < b.time; });
  return events;
}

std::optional<tk::TelemetrySpan> View_::selectedSpan(const tk::Trace& trace, const std::optional<std::string>& selectedSpanID) {
  const auto spans = trace.orderedSpans();
  if (spans.size() == 0) return std::nullopt;
  if (selectedSpanID)
    for (const auto& span : spans)
      if (span.spanId.text() == *selectedSpanID) return span;
  return spans.front();
}

std::optional<std::string> View_::defaultSelection(const tk::Trace& trace) {
  const auto spans = trace.orderedSpans();
  for (const auto& span : spans)
    if (span.status.isError()) return span.spanId.text();
  if (spans.size() == 0) return std::nullopt;
  return spans.front().spanId.text();
}

std::optional<std::string> View_::steppedSelection(const tk::Trace& trace, const std::optional<std::string>& selectedSpanID,
                                                   int step) {
  const auto rows = InspectorRow::build(trace);
  const auto n = static_cast<std::int64_t>(rows.size());
  if (n == 0) return selectedSpanID;
  if (!selectedSpanID) return rows.front().id;
  for (std::int64_t i = 0; i < n; ++i)
    if (rows[std::size_t(i)].id == *selectedSpanID) return rows[std::size_t(((i + step) % n + n) % n)].id;
  return rows.front().id;
}

std::vector<View_::Attribute> View_::attributeRows(const tk::TelemetrySpan& span) {
  // UTF-8 bytes of the composed form order as their Unicode scalars do.
  std::vector<std::pair<std::string, const tk::TelemetryAttributeValue*>> pairs;
  for (const auto& [key, value] : span.attributes) {
    if (key == "error.kind" || key == "error.message") continue;
    pairs.emplace_back(QString::fromStdString(key).normalized(QString::NormalizationForm_C).toStdString(), &value);
  }
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Attribute> rows;
  for (const auto& [key, value] : pairs) {
    if (rows.size() == 20) break;
    rows.push_back({key, SessionDetailFormat::attributeValue(*value)});
  }
  return rows;
}

namespace {
std::optional<std::string> stringAttribute(const tk::TelemetrySpan& span, const std::string& key) {
  auto found = span.attributes.find(key);
  if (found == span.attributes.end() || found->second.kind() != tk::TelemetryAttributeValue::Kind::string) return std::nullopt;
  return found->second.text();
}
}  // namespace

std::string View_::errorKind(const tk::TelemetrySpan& span) {
  std::string kind = stringAttribute(span, "error.kind").value_or("unknown");
  return QString::fromStdString(kind).toUpper().toStdString();
}

std::string View_::errorMessage(const tk::TelemetrySpan& span) {
  return stringAttribute(span, "error.message").value_or("(no message)");
}

View_::Chain View_::chain(const tk::Trace& trace, const tk::TelemetrySpan& span) {
  Chain c;
  const std::string id = span.spanId.text();
  const auto parentID = parentText(span);
  if (parentID)
    for (const auto& s : trace.orderedSpans())
      if (s.spanId.text() == *parentID) {
        c.parent = s;
        break;
      }
  std::int64_t siblings = 0, children = 0;
  for (const auto& s : trace.orderedSpans()) {
    const auto p = parentText(s);
    if (!p) continue;
    if (c.parent && *p == *parentID) ++siblings;
    if (*p == id) ++children;
  }
  const std::int64_t others = std::max<std::int64_t>(siblings - 1, 0);
  c.parentText = c.parent ? c.parent->name : "\u2014 root \u2014";
  c.siblingsText = std::to_string(others) + " other" + (siblings - 1 == 1 ? "" : "s");
  c.childrenText = std::to_string(children);
  return c;
}

std::string View_::wholeMs(double seconds) { return SessionDetailFormat::whole(seconds * 1000); }

std::string View_::signedWholeMs(double seconds) {
  const std::string digits = wholeMs(seconds);
  if (digits.empty() || digits.front() == '-' || digits == SessionDetailFormat::emDash) return digits;
  return "+" + digits;
}

}  // namespace skorvel
