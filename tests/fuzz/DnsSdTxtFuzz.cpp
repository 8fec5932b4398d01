// libFuzzer target: a DNS-SD TXT record (its wire form: length-prefixed "key=value" strings) as the
// platform browser hands it over, to the device list. The first two bytes are the port.
#include <map>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Ingestion/Devices/ZolvaDeviceBrowser.h"

namespace {

namespace ps = platform::services;

class NoBrowser final : public ps::DnsSdBrowser {
 public:
  std::expected<void, ps::DnsSdError> start(std::string, std::string, platform::concurrency::Executor&, Handler) override {
    return {};
  }
  void stop() override {}
  bool isRunning() const override { return true; }
};

// What the platform browser keeps of a record: at most 64 entries of at most 255 bytes, the first
// of a repeated key.
std::map<std::string, std::string> txtEntries(std::string_view wire) {
  std::map<std::string, std::string> entries;
  while (!wire.empty() && entries.size() < 64) {
    const std::size_t length = static_cast<unsigned char>(wire.front());
    std::string_view entry = wire.substr(1, length);
    wire.remove_prefix(std::min(wire.size(), length + 1));
    const std::size_t equals = entry.find('=');
    std::string key(entry.substr(0, equals));
    if (key.empty()) continue;
    entries.emplace(std::move(key), equals == std::string_view::npos ? std::string() : std::string(entry.substr(equals + 1)));
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using skorvel::fuzz::require;
  if (size < 2) return 0;
  platform::concurrency::ManualExecutor main;
  skorvel::ZolvaDeviceBrowser browser({[] { return std::make_unique<NoBrowser>(); }, &main, [] { return 1000.0; }});
  browser.start();
  ps::DnsSdEvent found{ps::DnsSdEvent::Kind::found, "instance", "_zolva-metrics._tcp.", "local."};
  browser.handle(found);
  ps::DnsSdEvent resolved = found;
  resolved.kind = ps::DnsSdEvent::Kind::resolved;
  resolved.hostName = "device.local.";
  resolved.port = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
  resolved.txt = txtEntries(skorvel::fuzz::asText(data + 2, size - 2));
  browser.handle(resolved);
  // Twice: a second resolution of the same record changes nothing but the time.
  browser.handle(resolved);
  main.runUntilIdle();
  require(browser.devices().size() <= 1, "one instance is at most one device");
  for (const auto& device : browser.devices()) {
    for (const std::string* text : {&device.deviceName, &device.appName}) {
      require(text->size() <= skorvel::ZolvaDeviceBrowser::kMaxTXTValueBytes, "TXT values are cut");
    }
    if (device.sessionID) require(device.sessionID->size() <= skorvel::ZolvaDeviceBrowser::kMaxTXTValueBytes, "cut");
  }
  return 0;
}
