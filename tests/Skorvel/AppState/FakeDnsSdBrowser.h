#pragma once
// A DNS-SD browser that never touches the network: the test delivers the events itself.
#include <memory>
#include <string>

#include "Platform/Services/DnsSdBrowser.h"

namespace skorvel::test {

// What the browsers made by one factory share with the test.
struct FakeDnsSdHub {
  int starts = 0;
  std::string type;
  std::string domain;
  platform::services::DnsSdBrowser::Handler handler;

  void deliver(const platform::services::DnsSdEvent& event) const {
    if (handler) handler(event);
  }
};

class FakeDnsSdBrowser final : public platform::services::DnsSdBrowser {
 public:
  explicit FakeDnsSdBrowser(std::shared_ptr<FakeDnsSdHub> hub) : hub_(std::move(hub)) {}
  ~FakeDnsSdBrowser() override { stop(); }

  std::expected<void, platform::services::DnsSdError> start(std::string type, std::string domain,
                                                            platform::concurrency::Executor&, Handler handler) override {
    ++hub_->starts;
    hub_->type = std::move(type);
    hub_->domain = std::move(domain);
    hub_->handler = std::move(handler);
    running_ = true;
    return {};
  }
  void stop() override {
    if (running_) hub_->handler = nullptr;
    running_ = false;
  }
  bool isRunning() const override { return running_; }

 private:
  std::shared_ptr<FakeDnsSdHub> hub_;
  bool running_ = false;
};

}  // namespace skorvel::test
