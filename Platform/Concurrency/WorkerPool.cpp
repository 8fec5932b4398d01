#include "Platform/Concurrency/WorkerPool.h"

#include "Platform/Concurrency/DelayedDispatcher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#elif defined(__APPLE__)
#include <pthread.h>
#include <sys/qos.h>
#endif

namespace platform::concurrency {

struct WorkerPool::Core {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;  // told when the last queued or running job is done
    std::deque<Job> jobs;
    bool stopping = false;
    std::size_t running = 0;
    std::vector<std::thread> threads;

    void post(Job job) {
        {
            std::unique_lock lock(mutex);
            // Stopped: no thread takes jobs any more, so the poster runs it (a log's flush at exit
            // waits for its job).
            if (stopping && running == 0 && jobs.empty()) {
                lock.unlock();
                job();
                return;
            }
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping and drained
            Job job = std::move(jobs.front());
            jobs.pop_front();
            ++running;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            --running;
            if (running == 0 && jobs.empty()) idle.notify_all();
        }
    }
};

namespace {

// Lowers the calling thread below the threads of normal priority (the main thread among them).
// Best effort: a thread that cannot be lowered runs at the normal priority.
void lowerCurrentThread() {
#if defined(__linux__)
    // On Linux a nice value set through the thread's id applies to that thread alone.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#elif defined(__APPLE__)
    (void)::pthread_set_qos_class_self_np(QOS_CLASS_UTILITY, 0);
#endif
}

}  // namespace

WorkerPool::WorkerPool(std::size_t threadCount, Priority priority) : core_(std::make_shared<Core>()) {
    threadCount = std::max<std::size_t>(threadCount, 1);
    for (std::size_t i = 0; i < threadCount; ++i)
        core_->threads.emplace_back([core = core_.get(), priority] {
            if (priority == Priority::belowFrames) lowerCurrentThread();
            core->work();
        });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    core_->wake.notify_all();
    for (auto& thread : core_->threads)
        if (thread.joinable()) thread.join();
}

void WorkerPool::stop() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    core_->wake.notify_all();
    for (auto& thread : core_->threads)
        if (thread.joinable()) thread.join();
}

namespace {
std::atomic<WorkerPool*> sharedPool{nullptr};
std::atomic<WorkerPool*> belowFramesPool{nullptr};
}  // namespace

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(std::max(2u, std::thread::hardware_concurrency()));
    sharedPool.store(&pool, std::memory_order_release);
    return pool;
}

WorkerPool& WorkerPool::belowFrames() {
    static WorkerPool pool(2, Priority::belowFrames);
    belowFramesPool.store(&pool, std::memory_order_release);
    return pool;
}

bool WorkerPool::settleShared(Duration limit) {
    bool settled = true;
    for (auto* made : {&sharedPool, &belowFramesPool})
        if (WorkerPool* pool = made->load(std::memory_order_acquire)) settled = pool->waitUntilIdle(limit) && settled;
    return settled;
}

bool WorkerPool::endShared(Duration limit) {
    const bool settled = settleShared(limit);
    for (auto* made : {&sharedPool, &belowFramesPool})
        if (WorkerPool* pool = made->load(std::memory_order_acquire)) pool->stop();
    return settled;
}

std::size_t WorkerPool::sharedPendingJobCount() {
    std::size_t n = 0;
    for (auto* made : {&sharedPool, &belowFramesPool})
        if (WorkerPool* pool = made->load(std::memory_order_acquire)) n += pool->pendingJobCount();
    return n;
}

bool WorkerPool::waitUntilIdle(Duration limit) const {
    std::unique_lock lock(core_->mutex);
    return core_->idle.wait_for(lock, limit, [this] { return core_->running == 0 && core_->jobs.empty(); });
}

void WorkerPool::post(Job job) { core_->post(std::move(job)); }

DelayedJobId WorkerPool::postAfter(Duration delay, Job job) {
    return DelayedDispatcher::shared().schedule(
        Clock::now() + delay, [weak = std::weak_ptr<Core>(core_), job = std::move(job)]() mutable {
            if (auto core = weak.lock()) core->post(std::move(job));
        });
}

void WorkerPool::cancelDelayed(DelayedJobId id) { DelayedDispatcher::shared().cancel(id); }

TimePoint WorkerPool::now() const { return Clock::now(); }

std::size_t WorkerPool::threadCount() const { return core_->threads.size(); }

std::size_t WorkerPool::pendingJobCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->jobs.size() + core_->running;
}

}  // namespace platform::concurrency
