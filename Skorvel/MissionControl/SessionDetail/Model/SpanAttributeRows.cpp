#include "Skorvel/MissionControl/SessionDetail/Model/SpanAttributeRows.h"

#include <unordered_map>

#include "Skorvel/MissionControl/SessionDetail/Model/SessionDetailFormat.h"
#include "Skorvel/Services/CredentialMasking.h"

namespace skorvel {

namespace tk = zolva::tracekit;

namespace {

// Whether keys name credentials, asked once per distinct key. Spans of one trace mostly repeat
// the previous span's keys in the same order, so a key is first compared with the one at its
// place in the previous span before it is looked up.
class CredentialKeys {
 public:
  bool masked(std::size_t position, std::string_view key) {
    if (position < previous_.size() && previous_[position].first == key) return previous_[position].second;
    auto it = known_.find(key);
    const bool flag = it != known_.end() ? it->second : known_.emplace(key, isCredentialLikeAttributeKey(key)).first->second;
    if (position < previous_.size()) previous_[position] = {key, flag};
    else previous_.emplace_back(key, flag);
    return flag;
  }

 private:
  std::vector<std::pair<std::string_view, bool>> previous_;
  std::unordered_map<std::string_view, bool> known_;
};

}  // namespace

SpanAttributeRows::SpanAttributeRows(const tk::Trace& trace) : trace_(trace) {
  const auto& spans = trace.spanVector();
  std::size_t rows = 0;
  for (const auto& s : spans) rows += s.attributes.size();
  firstRow_.reserve(spans.size() + 1);
  valueEnd_.reserve(rows);
  // Most values are short numbers; the buffer grows when texts are longer.
  text_.reserve(rows * 8);
  CredentialKeys credentials;
  for (const auto& s : spans) {
    firstRow_.push_back(valueEnd_.size());
    // The attribute map walks its keys in byte-wise ascending order: the rows' order.
    std::size_t position = 0;
    for (const auto& [key, value] : s.attributes) {
      if (credentials.masked(position++, key)) text_ += maskedCredentialText;
      else text_ += SessionDetailFormat::attributeValue(value);
      valueEnd_.push_back(text_.size());
    }
  }
  firstRow_.push_back(valueEnd_.size());
}

std::optional<std::size_t> SpanAttributeRows::indexOf(tk::TelemetrySpanId id) const {
  if (!trace_) return std::nullopt;
  const tk::TelemetrySpan* span = trace_->span(id);
  if (!span) return std::nullopt;
  return static_cast<std::size_t>(span - trace_->spanVector().data());
}

std::size_t SpanAttributeRows::count(std::string_view hexId) const {
  auto id = tk::TelemetrySpanId::fromText(hexId);
  // Entries are keyed by the lower-case text; other spellings of the same id are not keys.
  if (!id || id->text() != hexId) return 0;
  return indexOf(*id) ? 1 : 0;
}

std::size_t SpanAttributeRows::rowCount(tk::TelemetrySpanId id) const {
  auto i = indexOf(id);
  return i ? firstRow_[*i + 1] - firstRow_[*i] : 0;
}

std::vector<SessionAttributeRow> SpanAttributeRows::rows(std::string_view hexId, std::size_t limit) const {
  if (!count(hexId)) return {};
  return rows(*tk::TelemetrySpanId::fromText(hexId), limit);
}

std::vector<SessionAttributeRow> SpanAttributeRows::rows(tk::TelemetrySpanId id, std::size_t limit) const {
  auto i = indexOf(id);
  if (!i) return {};
  const std::size_t first = firstRow_[*i], end = first + std::min(firstRow_[*i + 1] - first, limit);
  std::vector<SessionAttributeRow> out;
  out.reserve(end - first);
  std::size_t row = first;
  for (const auto& [key, value] : trace_->spanVector()[*i].attributes) {
    if (row == end) break;
    const std::size_t from = row ? valueEnd_[row - 1] : 0;
    out.push_back({key, text_.substr(from, valueEnd_[row] - from)});
    ++row;
  }
  return out;
}

}  // namespace skorvel
