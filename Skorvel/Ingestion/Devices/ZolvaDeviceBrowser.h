#pragma once

// Lists the instrumented apps that announce themselves on the local network under
// "_zolva-metrics._tcp." with a TXT record describing device and app. It only listens.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Services/DnsSdBrowser.h"

namespace skorvel {

struct ZolvaDiscoveredDevice {
  std::string id;
  std::string serviceName;
  std::string deviceName;
  std::string appName;
  std::optional<std::string> hostName;
  std::optional<int> port;
  std::optional<std::string> sessionID;
  bool isSimulator = false;
  platform::foundation::Date lastSeenAt = 0;

  friend bool operator==(const ZolvaDiscoveredDevice&, const ZolvaDiscoveredDevice&) = default;
};

struct ZolvaDeviceBrowserEnvironment {
  std::function<std::unique_ptr<platform::services::DnsSdBrowser>()> makeBrowser;  // the Avahi browser if unset
  platform::concurrency::Executor* mainExecutor = nullptr;                         // the main executor if unset
  std::function<platform::foundation::Date()> now;                                 // the current date if unset
};

// Main thread only.
class ZolvaDeviceBrowser {
 public:
  static constexpr std::string_view kServiceType = "_zolva-metrics._tcp.";
  static constexpr std::string_view kDomain = "local.";
  // TXT values are cut to this many bytes before they are used.
  static constexpr std::size_t kMaxTXTValueBytes = 255;

  explicit ZolvaDeviceBrowser(ZolvaDeviceBrowserEnvironment environment = {});
  ~ZolvaDeviceBrowser();

  std::function<void(const std::vector<ZolvaDiscoveredDevice>&)> onUpdate;
  std::function<void(const std::optional<std::string>&)> onError;

  // Starts the one search; later calls do nothing.
  void start();
  bool isRunning() const { return isRunning_; }
  const std::vector<ZolvaDiscoveredDevice>& devices() const { return devices_; }

  // One event of the search (the platform browser delivers them here).
  void handle(const platform::services::DnsSdEvent& event);

  static std::optional<std::string> decodedTXT(std::string_view key, const std::map<std::string, std::string>& txt);
  static std::optional<bool> decodedBoolTXT(std::string_view key, const std::map<std::string, std::string>& txt);

 private:
  struct Service {
    std::optional<std::string> hostName;
    std::optional<std::uint16_t> port;
    std::map<std::string, std::string> txt;
  };

  void upsertDevice(const std::string& name);
  void removeDevice(const std::string& name);

  ZolvaDeviceBrowserEnvironment environment_;
  std::unique_ptr<platform::services::DnsSdBrowser> browser_;
  std::map<std::string, Service> services_;
  std::vector<ZolvaDiscoveredDevice> devices_;
  bool isRunning_ = false;
};

}  // namespace skorvel
