#include "Skorvel/Models/MissionControl/SessionDetail/SpanAttributeRows.h"

#include <algorithm>

#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"

namespace skorvel {

namespace tk = zolva::tracekit;

std::size_t SpanAttributeRows::count(std::string_view hexId) const {
  auto id = tk::TelemetrySpanId::fromText(hexId);
  // Entries are keyed by the lower-case text; other spellings of the same id are not keys.
  if (!id || id->text() != hexId) return 0;
  return span(*id) ? 1 : 0;
}

std::size_t SpanAttributeRows::rowCount(tk::TelemetrySpanId id) const {
  const auto* s = span(id);
  return s ? s->attributes.size() : 0;
}

std::vector<SessionAttributeRow> SpanAttributeRows::rows(std::string_view hexId, std::size_t limit) const {
  if (!count(hexId)) return {};
  return rows(*tk::TelemetrySpanId::fromText(hexId), limit);
}

std::vector<SessionAttributeRow> SpanAttributeRows::rows(tk::TelemetrySpanId id, std::size_t limit) const {
  const auto* s = span(id);
  if (!s) return {};
  std::vector<SessionAttributeRow> out;
  out.reserve(std::min(s->attributes.size(), limit));
  // The attribute map walks its keys in byte-wise ascending order: the rows' order.
  for (const auto& [key, value] : s->attributes) {
    if (out.size() == limit) break;
    out.push_back({key, SessionDetailFormat::displayedAttribute(key, value)});
  }
  return out;
}

}  // namespace skorvel
