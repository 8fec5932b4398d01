#include "Platform/Concurrency/Task.h"

#include <cstdio>

namespace platform::concurrency::detail {

TaskStateBase::TaskStateBase(Executor& executor, CancellationToken parent) : executor_(&executor) {
    if (parent.canBeCancelled()) {
        parentRegistration_ = parent.onCancel([source = source_] { source.cancel(); });
    }
}

// Nothing can resume this task any more (its executor dropped the job, or whoever should have
// completed its await dropped the resolver): free its frames so their locals are destroyed.
TaskStateBase::~TaskStateBase() {
    if (root_) root_.destroy();
}

void TaskStateBase::start(std::coroutine_handle<> root) {
    {
        std::lock_guard lock(mutex_);
        root_ = root;
        suspended_ = root;
        flag_ = std::make_shared<WakeFlag>(true);
    }
    selfRegistration_ = source_.token().onCancel([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->cancelRequested();
    });
    postResume();
}

std::shared_ptr<WakeFlag> TaskStateBase::beginWait(std::coroutine_handle<> suspended) {
    auto flag = std::make_shared<WakeFlag>(false);
    std::lock_guard lock(mutex_);
    suspended_ = suspended;
    flag_ = flag;
    return flag;
}

void TaskStateBase::postResume() {
    executor_->post([self = shared_from_this()] { self->resumeOrCancel(); });
}

void TaskStateBase::cancelRequested() {
    std::shared_ptr<WakeFlag> flag;
    {
        std::lock_guard lock(mutex_);
        flag = flag_;
    }
    if (flag) wake(flag);
}

void TaskStateBase::abandon() {
    std::coroutine_handle<> root;
    {
        std::lock_guard lock(mutex_);
        // Only a task that waits can go: while it runs, nothing of it is suspended.
        if (!finished_ && suspended_) {
            root = std::exchange(root_, {});
            suspended_ = {};
            // Claimed, so that the awaited operation does not post a resume that finds nothing.
            if (flag_) flag_->store(true);
            flag_.reset();
        }
    }
    source_.cancel();
    if (!root) return;
    auto keepAlive = shared_from_this();
    // The root's frame owns the frames of the tasks it awaits: they go with it.
    root.destroy();
    finished(TaskFailure::cancelled);
}

void TaskStateBase::resumeOrCancel() {
    auto keepAlive = shared_from_this();
    std::coroutine_handle<> handle;
    std::coroutine_handle<> root;
    {
        std::lock_guard lock(mutex_);
        handle = std::exchange(suspended_, {});
        flag_.reset();
        if (!handle || finished_) return;
        // Cancelled before its first step: the frame holds nothing yet and is simply freed.
        // Later, the resumed await throws TaskCancelled instead.
        if (!started_ && source_.isCancelled()) root = std::exchange(root_, {});
        started_ = true;
    }
    if (root) {
        root.destroy();
        finished(TaskFailure::cancelled);
        return;
    }
    handle.resume();
}

void TaskStateBase::detachRoot() {
    std::lock_guard lock(mutex_);
    root_ = {};
    suspended_ = {};
    flag_.reset();
}

void TaskStateBase::finished(std::optional<TaskFailure> failure) {
    auto keepAlive = shared_from_this();
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        failure_ = failure;
        callbacks.swap(onFinished_);
    }
    selfRegistration_.reset();
    parentRegistration_.reset();
    for (auto& callback : callbacks) callback();
}

bool TaskStateBase::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::optional<TaskFailure> TaskStateBase::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void TaskStateBase::whenFinished(std::function<void()> callback) {
    {
        std::lock_guard lock(mutex_);
        if (!finished_) {
            onFinished_.push_back(std::move(callback));
            return;
        }
    }
    callback();
}

bool reportUnhandledException(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const TaskCancelled&) {
        return false;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "platform::concurrency: a task ended with an exception: %s\n", error.what());
    } catch (...) {
        std::fputs("platform::concurrency: a task ended with an exception of unknown type\n", stderr);
    }
    return true;
}

}  // namespace platform::concurrency::detail
