#pragma once

// Coroutine tasks with cooperative cancellation.
//
//   Task<int> answer() { co_await sleepFor(100ms); co_return 42; }
//   Task<void> load() {
//       auto bytes = co_await runOnWorker([] { return readEverything(); });
//       int n = co_await answer();
//       ...
//   }
//   TaskHandle<void> handle = spawn(mainExecutor(), load());
//   handle.cancel();
//
// A Task does nothing until it is spawned or awaited; an awaited task runs on the awaiting task's
// executor and shares its cancellation. Cancellation is checked whenever a task resumes from an
// await: the await then throws TaskCancelled, which unwinds the task (and the tasks awaiting it)
// like any exception, so clean-up belongs in destructors. TaskCancelled is not a std::exception;
// a `catch (...)` inside a task must rethrow it. Awaits of sleepFor(), runOnWorker(),
// awaitCompletion() and of another TaskHandle end early when the task is cancelled.
// co_await currentTaskIsCancelled() asks without throwing.
//
// Tasks run on a serial executor: the main executor, a SerialQueue or a ManualExecutor.
//
// GCC 12 destroys a lambda twice when it is written inside a co_await expression in a coroutine
// and captures anything with a destructor (a string, a shared_ptr...). Name it first:
//   auto job = [path] { return read(path); };
//   auto bytes = co_await runOnWorker(std::move(job));

#include "Platform/Concurrency/CancellationToken.h"
#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/WorkerPool.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform::concurrency {

template <class T = void>
class Task;
template <class T = void>
class TaskHandle;

// Why a spawned task has no value.
enum class TaskFailure { cancelled, failed };

constexpr std::string_view description(TaskFailure failure) {
    switch (failure) {
        case TaskFailure::cancelled: return "The task was cancelled.";
        case TaskFailure::failed: return "The task ended with an unexpected error.";
    }
    return "";
}

template <class T>
using TaskOutcome = std::expected<T, TaskFailure>;

// Thrown out of an await in a cancelled task; the task then ends as cancelled.
struct TaskCancelled final {};

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

using WakeFlag = std::atomic<bool>;

// Shared state of one spawned task: its executor, its cancellation and its suspended coroutine.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    TaskStateBase(Executor& executor, CancellationToken parent);
    virtual ~TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    Executor& executor() const { return *executor_; }
    bool isCancelled() const { return source_.isCancelled(); }
    CancellationToken token() const { return source_.token(); }
    void cancel() const { source_.cancel(); }
    void abandon();

    void start(std::coroutine_handle<> root);

    // An awaiter calls beginWait() as its coroutine suspends; whoever first claims the returned
    // flag (the awaited operation or a cancellation) then calls postResume().
    std::shared_ptr<WakeFlag> beginWait(std::coroutine_handle<> suspended);
    static bool claim(const std::shared_ptr<WakeFlag>& flag) { return !flag->exchange(true); }
    void postResume();
    void wake(const std::shared_ptr<WakeFlag>& flag) {
        if (claim(flag)) postResume();
    }

    void throwIfCancelled() const {
        if (isCancelled()) throw TaskCancelled{};
    }

    // Root completion, called from the root's final suspension after its value was stored.
    void detachRoot();
    void finished(std::optional<TaskFailure> failure);

    bool isFinished() const;
    std::optional<TaskFailure> failure() const;
    // Runs `callback` when the task ends (on the thread that ends it), or at once if it has.
    void whenFinished(std::function<void()> callback);

private:
    void resumeOrCancel();
    void cancelRequested();

    Executor* executor_;
    CancellationSource source_;
    CancellationRegistration parentRegistration_;
    CancellationRegistration selfRegistration_;

    mutable std::mutex mutex_;
    std::coroutine_handle<> root_;
    std::coroutine_handle<> suspended_;
    std::shared_ptr<WakeFlag> flag_;
    bool started_ = false;
    bool finished_ = false;
    std::optional<TaskFailure> failure_;
    std::vector<std::function<void()>> onFinished_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    using TaskStateBase::TaskStateBase;
    std::optional<Stored<T>> value;  // written once, before finished()
};

// Reports an exception that ended a task; false when it was the task's cancellation.
bool reportUnhandledException(std::exception_ptr exception);

struct PromiseBase {
    TaskStateBase* state = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting coroutine; empty for the root
    std::exception_ptr exception;

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <class P>
concept TaskPromise = std::is_base_of_v<PromiseBase, P>;

template <class T>
struct Promise;

template <class T>
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise<T>> handle) noexcept {
        Promise<T>& promise = handle.promise();
        TaskStateBase* state = promise.state;
        if (promise.continuation) return promise.continuation;
        // Root: hand the result to the shared state, then free the frame.
        std::optional<TaskFailure> failure;
        if (promise.exception) {
            failure = reportUnhandledException(promise.exception) ? TaskFailure::failed : TaskFailure::cancelled;
        } else {
            static_cast<TaskState<T>*>(state)->value = std::move(promise.value);
        }
        state->detachRoot();
        handle.destroy();
        state->finished(failure);
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <class T>
struct PromiseValue {
    std::optional<Stored<T>> value;
    template <class U = T>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
};

template <>
struct PromiseValue<void> {
    std::optional<std::monostate> value;
    void return_void() { value.emplace(); }
};

template <class T>
struct Promise : PromiseBase, PromiseValue<T> {
    Task<T> get_return_object() noexcept;
    FinalAwaiter<T> final_suspend() noexcept { return {}; }
};

// Result slot shared by an awaiter and whoever completes it (possibly on another thread).
// The slot does not own the task, so a task whose resolvers are all dropped can be freed.
template <class T>
struct CompletionSlot {
    std::shared_ptr<WakeFlag> flag;
    std::optional<Stored<T>> value;
    std::exception_ptr exception;
};

}  // namespace detail

// Completes an awaitCompletion() await exactly once, from any thread. Later calls are ignored, and
// so is a call after the awaiting task was cancelled.
template <class T>
class Resolver {
public:
    Resolver(std::shared_ptr<detail::CompletionSlot<T>> slot, std::shared_ptr<detail::TaskStateBase> state)
        : slot_(std::move(slot)), state_(std::move(state)) {}

    template <class U = T>
        requires(!std::is_void_v<T>)
    void operator()(U&& value) const {
        if (!detail::TaskStateBase::claim(slot_->flag)) return;
        slot_->value.emplace(std::forward<U>(value));
        state_->postResume();
    }

    void operator()() const
        requires std::is_void_v<T>
    {
        if (!detail::TaskStateBase::claim(slot_->flag)) return;
        slot_->value.emplace();
        state_->postResume();
    }

    // Resumes the task with an exception raised at the await.
    void fail(std::exception_ptr exception) const {
        if (!detail::TaskStateBase::claim(slot_->flag)) return;
        slot_->exception = std::move(exception);
        state_->postResume();
    }

    // The awaiting task's cancellation, for operations that can stop early.
    CancellationToken token() const { return state_->token(); }

private:
    std::shared_ptr<detail::CompletionSlot<T>> slot_;
    std::shared_ptr<detail::TaskStateBase> state_;
};

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool isValid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        template <detail::TaskPromise P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        T await_resume() {
            if (child.promise().exception) std::rethrow_exception(child.promise().exception);
            child.promise().state->throwIfCancelled();
            if constexpr (!std::is_void_v<T>) return std::move(*child.promise().value);
        }
    };

    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }

private:
    Handle handle_;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

// A running task. Copies share the task; dropping every handle does not cancel it.
template <class T>
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool isValid() const { return state_ != nullptr; }
    void cancel() const {
        if (state_) state_->cancel();
    }
    // Cancels the task and, when it waits at an await (or has not started), destroys its frames
    // now, on the calling thread, which must be its executor's; it then ends as cancelled. For an
    // owner that goes away as the application quits, when the executor may never run the task's
    // cancellation: the frames' locals are destroyed while what they refer to still exists, and a
    // frame that holds its owner cannot keep the two alive. A task that is running (the caller is
    // inside it) is only cancelled.
    void abandon() const {
        if (state_) state_->abandon();
    }
    bool isCancellationRequested() const { return state_ && state_->isCancelled(); }
    bool isFinished() const { return state_ && state_->isFinished(); }

    // The outcome once finished; empty while running.
    std::optional<TaskOutcome<T>> outcome() const {
        if (!state_ || !state_->isFinished()) return std::nullopt;
        if (auto failure = state_->failure()) return TaskOutcome<T>(std::unexpect, *failure);
        if constexpr (std::is_void_v<T>) {
            return TaskOutcome<T>();
        } else {
            return TaskOutcome<T>(*state_->value);
        }
    }

    void whenFinished(std::function<void()> callback) const {
        if (state_) state_->whenFinished(std::move(callback));
    }

    // Awaiting a handle waits for that task to end (or for the awaiting task to be cancelled).
    auto operator co_await() const;

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T, class Starter>
struct CompletionAwaiter {
    Starter starter;
    std::shared_ptr<CompletionSlot<T>> slot;

    explicit CompletionAwaiter(Starter s) : starter(std::move(s)) {}
    CompletionAwaiter(CompletionAwaiter&& other) noexcept
        : starter(std::move(other.starter)), slot(std::move(other.slot)), state(other.state) {}
    CompletionAwaiter(const CompletionAwaiter&) = delete;
    ~CompletionAwaiter() {}

    bool await_ready() const noexcept { return false; }
    TaskStateBase* state = nullptr;

    template <TaskPromise P>
    void await_suspend(std::coroutine_handle<P> handle) {
        state = handle.promise().state;
        slot = std::make_shared<CompletionSlot<T>>();
        slot->flag = state->beginWait(handle);
        if (state->isCancelled()) {
            state->wake(slot->flag);
            return;
        }
        starter(Resolver<T>(slot, state->shared_from_this()));
    }
    T await_resume() {
        state->throwIfCancelled();
        if (slot->exception) std::rethrow_exception(slot->exception);
        if constexpr (!std::is_void_v<T>) return std::move(*slot->value);
    }
};

struct SleepAwaiter {
    Duration delay;
    TaskStateBase* state = nullptr;
    DelayedJobId timer = 0;

    SleepAwaiter(Duration delay) : delay(delay) {}
    SleepAwaiter(SleepAwaiter&& other) noexcept
        : delay(other.delay), state(other.state), timer(std::exchange(other.timer, 0)) {}
    SleepAwaiter(const SleepAwaiter&) = delete;
    ~SleepAwaiter() {
        if (timer != 0) state->executor().cancelDelayed(timer);
    }

    bool await_ready() const noexcept { return false; }
    template <TaskPromise P>
    void await_suspend(std::coroutine_handle<P> handle) {
        state = handle.promise().state;
        auto flag = state->beginWait(handle);
        if (state->isCancelled()) {
            state->wake(flag);
            return;
        }
        timer = state->executor().postAfter(delay, [owner = state->shared_from_this(), flag] { owner->wake(flag); });
    }
    void await_resume() {
        // Woken early by a cancellation: withdraw the delayed job before unwinding.
        if (timer != 0 && state->isCancelled()) state->executor().cancelDelayed(timer);
        timer = 0;
        state->throwIfCancelled();
    }
};

template <class Result>
struct CurrentStateAwaiter {
    Result (*read)(TaskStateBase&);
    TaskStateBase* state = nullptr;
    bool await_ready() const noexcept { return false; }
    template <TaskPromise P>
    bool await_suspend(std::coroutine_handle<P> handle) noexcept {
        state = handle.promise().state;
        return false;  // never actually suspends
    }
    Result await_resume() const { return read(*state); }
};

}  // namespace detail

// Suspends until `starter` (called at once with a Resolver<T>) or whoever it hands the resolver to
// resolves it; the value becomes the await's result. The bridge from callback APIs into tasks.
template <class T, class Starter>
auto awaitCompletion(Starter starter) {
    return detail::CompletionAwaiter<T, Starter>(std::move(starter));
}

// Suspends the task for `delay` on its executor's clock (virtual under a ManualExecutor).
inline detail::SleepAwaiter sleepFor(Duration delay) { return detail::SleepAwaiter(delay); }

// Runs `job` on a worker pool and resumes with its result on the task's executor. A job that takes
// a CancellationToken is given the task's, so it can stop early; its result is then dropped.
template <class F>
auto runOnWorker(WorkerPool& pool, F job) {
    constexpr bool takesToken = std::is_invocable_v<F&, CancellationToken>;
    using R = std::conditional_t<takesToken, std::invoke_result<F&, CancellationToken>, std::invoke_result<F&>>::type;
    return awaitCompletion<R>([&pool, job = std::move(job)](Resolver<R> resolve) mutable {
        pool.post([job = std::move(job), resolve]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    if constexpr (takesToken) {
                        job(resolve.token());
                    } else {
                        job();
                    }
                    resolve();
                } else {
                    if constexpr (takesToken) {
                        resolve(job(resolve.token()));
                    } else {
                        resolve(job());
                    }
                }
            } catch (...) {
                resolve.fail(std::current_exception());
            }
        });
    });
}

template <class F>
auto runOnWorker(F job) {
    return runOnWorker(WorkerPool::shared(), std::move(job));
}

// co_await currentTaskIsCancelled() → whether the running task was asked to stop (never suspends).
inline auto currentTaskIsCancelled() {
    return detail::CurrentStateAwaiter<bool>{[](detail::TaskStateBase& s) { return s.isCancelled(); }};
}
inline auto currentTaskToken() {
    return detail::CurrentStateAwaiter<CancellationToken>{[](detail::TaskStateBase& s) { return s.token(); }};
}
inline auto currentTaskExecutor() {
    return detail::CurrentStateAwaiter<Executor*>{[](detail::TaskStateBase& s) { return &s.executor(); }};
}

// Starts `task` on `executor` (its first step runs as a posted job). The task is also cancelled
// when `parent` is.
template <class T>
TaskHandle<T> spawn(Executor& executor, Task<T> task, CancellationToken parent = {}) {
    auto state = std::make_shared<detail::TaskState<T>>(executor, std::move(parent));
    if (!task.isValid()) {  // an empty (moved-from) task ends at once as failed
        state->finished(TaskFailure::failed);
        return TaskHandle<T>(std::move(state));
    }
    auto handle = task.release();
    handle.promise().state = state.get();
    state->start(handle);
    return TaskHandle<T>(std::move(state));
}

template <class T>
TaskHandle<T> spawnOnMain(Task<T> task, CancellationToken parent = {}) {
    return spawn(mainExecutor(), std::move(task), std::move(parent));
}

template <class T>
auto TaskHandle<T>::operator co_await() const {
    auto state = state_;
    return awaitCompletion<TaskOutcome<T>>([state](Resolver<TaskOutcome<T>> resolve) {
        if (!state) {
            resolve(TaskOutcome<T>(std::unexpect, TaskFailure::failed));
            return;
        }
        state->whenFinished([state, resolve] { resolve(*TaskHandle<T>(state).outcome()); });
    });
}

}  // namespace platform::concurrency
