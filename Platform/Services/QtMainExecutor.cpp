#include "Platform/Services/QtMainExecutor.h"

#include "Platform/Concurrency/DelayedDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <mutex>

namespace platform::services {

using namespace platform::concurrency;

struct QtMainExecutor::Impl {
    // Queued calls are bound to this object: once it is gone they are dropped, not run.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    std::mutex mutex;

    void post(Job job) {
        auto shared = std::make_shared<Job>(std::move(job));
        std::lock_guard lock(mutex);
        if (!context) return;
        QMetaObject::invokeMethod(context.get(), [shared] { (*shared)(); }, Qt::QueuedConnection);
    }
};

QtMainExecutor::QtMainExecutor() : impl_(std::make_shared<Impl>()) {
    if (auto* app = QCoreApplication::instance()) impl_->context->moveToThread(app->thread());
}

QtMainExecutor::~QtMainExecutor() {
    std::lock_guard lock(impl_->mutex);
    impl_->context.reset();
}

void QtMainExecutor::post(Job job) { impl_->post(std::move(job)); }

DelayedJobId QtMainExecutor::postAfter(Duration delay, Job job) {
    return DelayedDispatcher::shared().schedule(
        Clock::now() + delay, [weak = std::weak_ptr<Impl>(impl_), job = std::move(job)]() mutable {
            if (auto impl = weak.lock()) impl->post(std::move(job));
        });
}

void QtMainExecutor::cancelDelayed(DelayedJobId id) { DelayedDispatcher::shared().cancel(id); }

TimePoint QtMainExecutor::now() const { return Clock::now(); }

}  // namespace platform::services
