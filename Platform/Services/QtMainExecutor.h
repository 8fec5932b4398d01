#pragma once

#include "Platform/Concurrency/Executor.h"

#include <memory>

namespace platform::services {

// The main executor over the Qt event loop. Create it on the main thread once the Qt application
// object exists, then hand it to platform::concurrency::setMainExecutor().
class QtMainExecutor final : public concurrency::Executor {
public:
    QtMainExecutor();
    ~QtMainExecutor() override;
    QtMainExecutor(const QtMainExecutor&) = delete;
    QtMainExecutor& operator=(const QtMainExecutor&) = delete;

    void post(concurrency::Job job) override;
    concurrency::DelayedJobId postAfter(concurrency::Duration delay, concurrency::Job job) override;
    void cancelDelayed(concurrency::DelayedJobId id) override;
    concurrency::TimePoint now() const override;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::services
