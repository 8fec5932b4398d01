// Searchable text, the thermal test, incidents and the error breakdown.

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NumberText.h"
#include "Skorvel/MissionControl/FleetModel/FleetText.h"
#include "Skorvel/MissionControl/FleetModel/MissionControlViewModel.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace skorvel {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using Attr = TraceTelemetryAttributes;

// Joins the parts with blanks and lower-cases the whole, which is the form classifyErrorText
// expects. A value without scalar text adds its key alone. The blank keeps neighbouring parts from
// running into one word, yet lets "load failed" match across a key "load" and its value "failed".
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
  // inside one part (the name, a key or a value), and numbers and bools never spell it.
  constexpr std::string_view word = "thermal";
  if (fleet_text::containsLowered(name, word)) return true;
  for (const auto& [key, value] : attributes) {
    if (fleet_text::containsLowered(key, word)) return true;
    if (const auto* text = value.asString(); text && fleet_text::containsLowered(*text, word)) return true;
  }
  return false;
}

// Folds error and thermal spans into one incident per device, text and five-minute period.
// deviceInfos[i] must describe traces[i]; surplus entries of the longer list are ignored.
std::vector<Incident> MissionControlViewModel::buildIncidents(std::span<const Trace> traces,
                                                              std::span<const DeviceInfo> deviceInfos) {
  struct Group {
    std::int64_t count = 0;
    Date latest = 0;
    std::string summary;
    std::string deviceName;
  };
  std::unordered_map<std::string, Group> groups;
  std::vector<std::string> order;

  for (std::size_t i = 0; i < traces.size() && i < deviceInfos.size(); ++i) {
    const Trace& trace = traces[i];
    const DeviceInfo& device = deviceInfos[i];
    std::string deviceKey;
    std::string period;
    for (const auto& span : trace.spans()) {
      const bool isError = span.status.isError();
      const bool thermal = isThermalSignal(span.name, span.attributes);
      if (!isError && !thermal) continue;

      std::string text;
      // The status message wins, then the thermal label, then the span name, so a failed thermal
      // span without a message is grouped under "Thermal pressure".
      if (auto message = Attr::stringValue(span.attributes, Attr::statusMessageKeys)) {
        text = std::move(*message);
      } else if (thermal) {
        text = "Thermal pressure";
      } else {
        text = span.name;
      }

      // Device key and period depend on the trace alone, so they are built once, at its first
      // matching span. Neither outcome leaves period empty, which lets it serve as the mark that
      // this is done.
      if (period.empty()) {
        deviceKey = fleet_text::key(device.id);
        // Five-minute period of the trace start; a start that no integer can hold falls into one
        // shared bucket instead of an undefined conversion.
        const double unixSeconds = platform::foundation::unixSecondsFromDate(trace.startTime());
        // A start at 1000 s gives 1000 / 300 = 3.33 and so bucket 3, which runs from 900 up to
        // 1200.
        const auto bucket = platform::foundation::checkedInt64(std::trunc(unixSeconds / 300.0));
        period = bucket ? std::to_string(*bucket) : std::string("invalid");
      }
      std::string groupKey = deviceKey + "|" + fleet_text::key(text) + "|" + period;

      // An existing group is left as it is, so summary and device name come from its first span
      // while count and latest go on changing. The map copies the key, so groupKey can still be
      // moved into order.
      auto [it, inserted] = groups.try_emplace(groupKey);
      Group& group = it->second;
      if (inserted) {
        order.push_back(std::move(groupKey));
        group.latest = trace.startTime();
        group.summary = std::move(text);
        group.deviceName = device.name;
      }
      group.count += 1;
      if (trace.startTime() >= group.latest) group.latest = trace.startTime();
    }
  }

  std::vector<Incident> incidents;
  incidents.reserve(order.size());
  for (const auto& key : order) {
    const Group& group = groups[key];
    Incident incident;
    incident.id = key;
    // Two spans read "2x Timeout on Lab Mac" and stay a warning; a third makes the incident
    // critical. A single span shows no count.
    incident.severity = group.count >= 3 ? Incident::IncidentSeverity::critical
                                         : Incident::IncidentSeverity::warning;
    if (group.count >= 2) incident.description = std::to_string(group.count) + "x ";
    incident.description += group.summary;
    incident.description += " on ";
    incident.description += group.deviceName;
    incident.deviceName = group.deviceName;
    incident.timeAgo = group.latest;
    incidents.push_back(std::move(incident));
  }
  // Latest first; equal times by id, so the rail stays steady between recomputations.
  std::sort(incidents.begin(), incidents.end(), [](const Incident& a, const Incident& b) {
    if (a.timeAgo != b.timeAgo) return a.timeAgo > b.timeAgo;
    return a.id < b.id;
  });
  return incidents;
}

// Expects lower-case text. The order of the table decides, not the position in the text:
// "inference timeout, tool blocked" is a safety block because "blocked" stands above the other
// words. Words, categories and order equal those of kErrorWords in FleetTextScan.cpp and must
// change together if both scans are to agree.
std::optional<ErrorCategory> MissionControlViewModel::classifyErrorText(std::string_view text) {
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
  for (const auto& [word, category] : kTests) {
    if (text.find(word) != std::string_view::npos) return category;
  }
  return std::nullopt;
}

// Counts spans per category. A span adds at most one to a category but may add to several: an
// error span with the message "deadline exceeded" and an event named "tool_failed" adds one to
// inferenceTimeout and one to toolCallFailure. The sum can therefore exceed the number of spans.
// The pointers must not be null.
std::map<ErrorCategory, std::int64_t> MissionControlViewModel::categorizeErrors(
    std::span<const TelemetrySpan* const> spans) {
  std::map<ErrorCategory, std::int64_t> breakdown;
  for (const TelemetrySpan* span : spans) {
    const bool isError = span->status.isError();
    // A span without error status is still read when it has events, its own text included.
    if (!isError && span->events.empty()) continue;

    std::set<ErrorCategory> categories;
    const auto message = Attr::stringValue(span->attributes, Attr::statusMessageKeys);
    if (auto c = classifyErrorText(searchableText(span->name, span->attributes, message))) {
      categories.insert(*c);
    }
    for (const auto& event : span->events) {
      if (auto c = classifyErrorText(searchableText(event.name, event.attributes, std::nullopt))) {
        categories.insert(*c);
      }
    }
    // An error that matches no word would otherwise vanish from the breakdown, so it counts as
    // inferenceTimeout.
    if (isError && categories.empty()) categories.insert(ErrorCategory::inferenceTimeout);
    for (auto c : categories) breakdown[c] += 1;
  }
  return breakdown;
}

}  // namespace skorvel
