/*
 * Converts the device, error and layout enums to their raw strings and back, and hashes roster
 * entries. Each reverse lookup tries the enum's values through rawValue, so a spelling lives in
 * one place and matching is exact, case included: "iphone" finds no device class.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

const MissionControlTrendSeries MissionControlTrendSeries::empty{};

std::string_view rawValue(DeviceClass deviceClass) {
  switch (deviceClass) {
    case DeviceClass::iPhone: return "iPhone";
    case DeviceClass::iPad: return "iPad";
    case DeviceClass::macBook: return "macBook";
    case DeviceClass::mac: return "mac";
    case DeviceClass::unknown: return "unknown";
  }
  return "unknown";
}

std::optional<DeviceClass> deviceClassFromRaw(std::string_view raw) {
  // A new device class must be added to this list too, or its raw string will not be read back.
  for (auto c : {DeviceClass::iPhone, DeviceClass::iPad, DeviceClass::macBook, DeviceClass::mac,
                 DeviceClass::unknown}) {
    if (rawValue(c) == raw) return c;
  }
  return std::nullopt;
}

std::string_view rawValue(ErrorCategory category) {
  switch (category) {
    case ErrorCategory::inferenceTimeout: return "inferenceTimeout";
    case ErrorCategory::modelLoadFail: return "modelLoadFail";
    case ErrorCategory::oomCrash: return "oomCrash";
    case ErrorCategory::toolCallFailure: return "toolCallFailure";
    case ErrorCategory::safetyBlock: return "safetyBlock";
  }
  // Reached only for a value outside the enum.
  return "inferenceTimeout";
}

std::optional<ErrorCategory> errorCategoryFromRaw(std::string_view raw) {
  for (auto c : kAllErrorCategories) {
    if (rawValue(c) == raw) return c;
  }
  return std::nullopt;
}

std::string_view rawValue(MissionControlLayout layout) {
  return layout == MissionControlLayout::zones ? "zones" : "bento";
}

std::optional<MissionControlLayout> missionControlLayoutFromRaw(std::string_view raw) {
  for (auto l : kAllMissionControlLayouts) {
    if (rawValue(l) == raw) return l;
  }
  return std::nullopt;
}

std::size_t MissionControlDeviceRosterEntry::hashValue() const {
  std::size_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](std::size_t v) { h = (h ^ v) * 0x100000001b3ull; };
  for (const auto* field : {&id, &deviceName, &hostName}) {
    // Mixing in presence first separates an absent field from an empty string. Mixing is
    // order-dependent, so the same text as device name or as host name generally hashes
    // differently.
    mix(field->has_value() ? 1 : 0);
    if (*field) mix(std::hash<std::string>{}(**field));
  }
  return h;
}

}  // namespace skorvel
