#pragma once
// A shared heartbeat for views that show times relative to now: `tick` grows by one every 10 s
// once started.
#include <cstdint>
#include <memory>

#include "Platform/Concurrency/Executor.h"
#include "Platform/UI/Observable.h"

namespace skorvel {

class RelativeClock final : public platform::ui::Observable {
 public:
  static constexpr platform::concurrency::Duration interval = std::chrono::seconds(10);

  RelativeClock() = default;
  ~RelativeClock() override;
  RelativeClock(const RelativeClock&) = delete;
  RelativeClock& operator=(const RelativeClock&) = delete;

  // Starts the tick loop on the main executor; later calls do nothing.
  void start();
  bool isStarted() const { return started_; }

  std::uint64_t tick() const { return tick_.get(); }
  void setTick(std::uint64_t value) { tick_.set(value); }

 private:
  void schedule();

  platform::ui::Tracked<std::uint64_t> tick_{0};
  bool started_ = false;
  platform::concurrency::DelayedJobId pending_ = 0;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace skorvel
