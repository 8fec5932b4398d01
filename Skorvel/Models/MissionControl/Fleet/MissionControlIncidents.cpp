// Searchable text, the thermal test, incidents and the error breakdown.

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetFacts.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetText.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace skorvel {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using Attr = TraceTelemetryAttributes;

std::string MissionControlViewModel::searchableText(std::string_view name,
                                                    const TelemetryAttributes& attributes,
                                                    const std::optional<std::string>& statusMessage) {
  std::string text(name);
  if (statusMessage) {
    text += ' ';
    text += *statusMessage;
  }
  for (const auto& [key, value] : attributes) {
    text += ' ';
    text += key;
    if (auto valueText = fleet_text::scalarText(value)) {
      text += ' ';
      text += *valueText;
    }
  }
  return fleet_text::lower(text);
}

bool MissionControlViewModel::isThermalSignal(std::string_view name, const TelemetryAttributes& attributes) {
  // Equivalent to searching the joined searchable text: "thermal" holds no blank, so a match lies
  // inside one part (the name, a key or a value), numbers and bools never spell it, and no
  // non-ASCII character lower-cases to one of its letters.
  constexpr std::string_view word = "thermal";
  if (fleet_text::containsAsciiInsensitive(name, word)) return true;
  for (const auto& [key, value] : attributes) {
    if (fleet_text::containsAsciiInsensitive(key, word)) return true;
    if (const auto* text = value.asString(); text && fleet_text::containsAsciiInsensitive(*text, word)) return true;
  }
  return false;
}

std::vector<Incident> MissionControlViewModel::buildIncidents(std::span<const Trace> traces,
                                                              std::span<const DeviceInfo> deviceInfos) {
  return fleet::incidents(fleet::readAll(traces), deviceInfos);
}

std::optional<ErrorCategory> MissionControlViewModel::classifyErrorText(std::string_view text) {
  // The tests in their order of precedence; the first that holds anywhere in the text decides.
  static constexpr std::pair<std::string_view, ErrorCategory> kTests[] = {
      {"content_filter", ErrorCategory::safetyBlock},
      {"safety", ErrorCategory::safetyBlock},
      {"blocked", ErrorCategory::safetyBlock},
      {"model_load", ErrorCategory::modelLoadFail},
      {"load failed", ErrorCategory::modelLoadFail},
      {"oom", ErrorCategory::oomCrash},
      {"out_of_memory", ErrorCategory::oomCrash},
      {"memory", ErrorCategory::oomCrash},
      {"tool", ErrorCategory::toolCallFailure},
      {"timeout", ErrorCategory::inferenceTimeout},
      {"deadline", ErrorCategory::inferenceTimeout},
      {"inference", ErrorCategory::inferenceTimeout},
  };
  // One pass: at each position only the tests whose first letter matches are tried.
  std::size_t best = std::size(kTests);
  auto at = [&](std::size_t i, std::size_t test) {
    if (test < best && text.substr(i, kTests[test].first.size()) == kTests[test].first) best = test;
  };
  for (std::size_t i = 0; i < text.size() && best > 0; ++i) {
    switch (text[i]) {
      case 'c': at(i, 0); break;
      case 's': at(i, 1); break;
      case 'b': at(i, 2); break;
      case 'm': at(i, 3); at(i, 7); break;
      case 'l': at(i, 4); break;
      case 'o': at(i, 5); at(i, 6); break;
      case 't': at(i, 8); at(i, 9); break;
      case 'd': at(i, 10); break;
      case 'i': at(i, 11); break;
      default: break;
    }
  }
  if (best == std::size(kTests)) return std::nullopt;
  return kTests[best].second;
}

std::map<ErrorCategory, std::int64_t> MissionControlViewModel::categorizeErrors(
    std::span<const TelemetrySpan* const> spans) {
  std::map<ErrorCategory, std::int64_t> breakdown;
  for (const TelemetrySpan* span : spans) {
    fleet::categorize(*span, Attr::stringValue(span->attributes, Attr::statusMessageKeys), breakdown);
  }
  return breakdown;
}

}  // namespace skorvel
