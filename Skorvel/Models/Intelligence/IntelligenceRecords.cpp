/*
 * Derives ready-to-use values from stored records: labelled chips for a cluster, a ranked score
 * breakdown and the name and value pairs of a query. The methods are const and keep nothing
 * between calls, so the breakdown is parsed from its JSON text again on each request. Empty text
 * counts as absent in all three.
 */
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

#include <algorithm>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel {

std::vector<IntelligenceDimensionValue> IntelligenceCluster::affectedDimensions() const {
  // The table order is the chip order. It holds pointers to the members, so a text is copied only
  // once it is known to be shown.
  const std::pair<const char*, const SharedText*> fields[] = {
      {"Project", &projectID},         {"App", &appID},           {"Env", &environmentID},
      {"Version", &dominantAppVersion}, {"Platform", &dominantPlatform}, {"Device", &dominantDevice},
      {"Provider", &provider},         {"Model", &model},         {"Tool path", &toolPath}};
  std::vector<IntelligenceDimensionValue> out;
  for (const auto& [label, value] : fields)
    if (*value && !(**value).empty()) out.push_back({label, std::string(**value)});
  return out;
}

std::optional<IntelligenceIssueSummary::RankingBreakdown> IntelligenceIssueSummary::decodeRankingBreakdown() const {
  const std::string_view text = platform::foundation::trimWhitespace(scoreBreakdownJSON);
  if (text.empty()) return std::nullopt;
  auto document = platform::foundation::JsonDocument::parse(text);
  if (!document) return std::nullopt;
  auto object = document->root().get_object();
  if (object.error()) return std::nullopt;
  RankingBreakdown breakdown;
  for (auto field : object.value()) {
    const auto& value = field.value;
    // Strings, nulls, arrays and nested objects are skipped without failing the rest:
    // {"recency":0.4,"note":"x","pinned":true} ends as pinned 1, recency 0.4.
    if (value.is_bool()) {
      breakdown.components.push_back({std::string(field.key), value.get_bool().value() ? 1.0 : 0.0});
    } else if (value.is_number()) {
      breakdown.components.push_back({std::string(field.key), value.get_double().value()});
    }
  }
  if (breakdown.components.empty()) return std::nullopt;
  // A plain sort could swap equal values. JSON numbers cannot be NaN, so the comparison is a valid
  // ordering.
  std::stable_sort(breakdown.components.begin(), breakdown.components.end(),
                   [](const RankingComponent& a, const RankingComponent& b) { return a.value > b.value; });
  return breakdown;
}

std::vector<IntelligenceQueryItem> IntelligenceFilter::queryItems() const {
  const std::pair<const char*, const std::string*> texts[] = {
      {"project_id", &projectID}, {"app_id", &appID}, {"environment_id", &environmentID},
      {"app_version", &appVersion}, {"platform", &platform}, {"device", &device},
      {"provider", &provider},     {"model", &model}, {"tool_path", &toolPath}};
  std::vector<IntelligenceQueryItem> items;
  // Only a zero-length text is left out; one made of blanks still restricts the query.
  for (const auto& [name, value] : texts)
    if (!value->empty()) items.emplace_back(name, *value);
  if (category && *category != IntelligenceClusterCategory::unknown) items.emplace_back("category", rawValue(*category));
  if (kind && *kind != IntelligenceClusterKind::unknown) items.emplace_back("kind", rawValue(*kind));
  if (status && *status != IntelligenceClusterStatus::unknown) items.emplace_back("status", rawValue(*status));
  return items;
}

}  // namespace skorvel
