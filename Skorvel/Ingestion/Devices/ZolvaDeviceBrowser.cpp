/*
 * Turns DNS-SD browse events into a sorted device list and change callbacks. start gives the
 * browser a callback into handle, which keeps the latest raw record per service name in services_
 * and rebuilds the matching entry of devices_ from it. Found and resolved events go through
 * upsertDevice and removals through removeDevice; both end by passing the whole list to onUpdate.
 * Failure events reach only onError and leave the list as it was.
 */
#include "Skorvel/Ingestion/Devices/ZolvaDeviceBrowser.h"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/Foundation/Unicode.h"

namespace skorvel {

namespace ps = platform::services;
namespace pf = platform::foundation;

namespace {

std::string errorText(const ps::DnsSdEvent& event) {
  return fmt::format("[\"errorCode\": {}]", event.errorCode);
}

}  // namespace

ZolvaDeviceBrowser::ZolvaDeviceBrowser(ZolvaDeviceBrowserEnvironment environment)
    : environment_(std::move(environment)) {}

// The event callback captures this, so the browser is stopped before the members it uses go away.
// browser_ is null if start was not called or no browser could be made.
ZolvaDeviceBrowser::~ZolvaDeviceBrowser() {
  if (browser_) browser_->stop();
}

void ZolvaDeviceBrowser::start() {
  if (isRunning_) return;
  isRunning_ = true;
  browser_ = environment_.makeBrowser ? environment_.makeBrowser() : ps::DnsSdBrowser::make();
  if (!browser_) return;
  platform::concurrency::Executor& main =
      environment_.mainExecutor ? *environment_.mainExecutor : platform::concurrency::mainExecutor();
  auto started = browser_->start(std::string(kServiceType), std::string(kDomain), main,
                                 [this](const ps::DnsSdEvent& event) { handle(event); });
  if (!started && onError) onError("Bonjour discovery failed (" + std::string(ps::description(started.error())) + ")");
}

// A missing key, invalid UTF-8 and a blank value all give nullopt, so callers need just one
// fallback. The cut comes first, which bounds the work of the later checks.
std::optional<std::string> ZolvaDeviceBrowser::decodedTXT(std::string_view key,
                                                          const std::map<std::string, std::string>& txt) {
  auto it = txt.find(std::string(key));
  if (it == txt.end()) return std::nullopt;
  std::string_view raw = it->second;
  if (raw.size() > kMaxTXTValueBytes) raw = raw.substr(0, kMaxTXTValueBytes);
  if (!pf::isValidUtf8(raw)) return std::nullopt;
  std::string_view trimmed = pf::trimWhitespace(raw);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// Has three outcomes: "YES" gives true, "0" gives false, and an unknown word such as "maybe" gives
// nullopt, leaving the default to the caller.
std::optional<bool> ZolvaDeviceBrowser::decodedBoolTXT(std::string_view key,
                                                       const std::map<std::string, std::string>& txt) {
  auto value = decodedTXT(key, txt);
  if (!value) return std::nullopt;
  const std::string lower = pf::lowercased(*value);
  if (lower == "1" || lower == "true" || lower == "yes") return true;
  if (lower == "0" || lower == "false" || lower == "no") return false;
  return std::nullopt;
}

void ZolvaDeviceBrowser::handle(const ps::DnsSdEvent& event) {
  switch (event.kind) {
    case ps::DnsSdEvent::Kind::found:
      // A repeated find clears the old host, port and TXT data, so the entry shows fallback values
      // until the service resolves again.
      services_[event.name] = Service{};
      upsertDevice(event.name);
      break;
    case ps::DnsSdEvent::Kind::resolved: {
      // operator[] creates the record if needed, so a resolve without an earlier find still yields
      // a device.
      Service& service = services_[event.name];
      service.hostName = event.hostName;
      service.port = event.port;
      service.txt = event.txt;
      upsertDevice(event.name);
      break;
    }
    case ps::DnsSdEvent::Kind::removed:
      services_.erase(event.name);
      removeDevice(event.name);
      break;
    case ps::DnsSdEvent::Kind::resolveFailed:
      if (onError) onError("Could not resolve " + event.name + " (" + errorText(event) + ")");
      break;
    case ps::DnsSdEvent::Kind::browseFailed:
      if (onError) onError("Bonjour discovery failed (" + errorText(event) + ")");
      break;
  }
}

void ZolvaDeviceBrowser::upsertDevice(const std::string& name) {
  const Service& service = services_[name];
  ZolvaDiscoveredDevice device;
  device.serviceName = name;
  device.deviceName = decodedTXT("deviceName", service.txt).value_or(name);
  device.appName = decodedTXT("appName", service.txt)
                       .or_else([&] { return decodedTXT("serviceName", service.txt); })
                       .value_or("Instrumented App");
  device.sessionID = decodedTXT("sessionID", service.txt);
  device.hostName = service.hostName;
  // Port 0 is treated as no port.
  if (service.port && *service.port >= 1) device.port = *service.port;
  device.isSimulator = decodedBoolTXT("isSimulator", service.txt).value_or(false);
  // Needs device.port, so it must follow the port step. Without a deviceID, a service "Foo" is
  // "Foo:0" when found and, say, "Foo:8080" once resolved; the erase below therefore also matches
  // by service name.
  device.id = decodedTXT("deviceID", service.txt).value_or(fmt::format("{}:{}", name, device.port.value_or(0)));
  device.lastSeenAt = environment_.now ? environment_.now() : pf::currentDate();

  // The service's earlier entry (made before it resolved, or under an older id) is replaced, so
  // one service is never counted twice.
  std::erase_if(devices_, [&](const ZolvaDiscoveredDevice& d) { return d.id == device.id || d.serviceName == name; });
  devices_.push_back(std::move(device));
  // Most recently seen first, with equal times ordered by device name.
  std::stable_sort(devices_.begin(), devices_.end(), [](const ZolvaDiscoveredDevice& a, const ZolvaDiscoveredDevice& b) {
    if (a.lastSeenAt != b.lastSeenAt) return a.lastSeenAt > b.lastSeenAt;
    return a.deviceName < b.deviceName;
  });
  // Listeners get a reference to the live list, which the next event changes; one that keeps the
  // data must copy it.
  if (onUpdate) onUpdate(devices_);
}

void ZolvaDeviceBrowser::removeDevice(const std::string& name) {
  // Only this service's own entries: another service's name may begin with this one's.
  std::erase_if(devices_, [&](const ZolvaDiscoveredDevice& d) { return d.serviceName == name; });
  if (onUpdate) onUpdate(devices_);
}

}  // namespace skorvel
