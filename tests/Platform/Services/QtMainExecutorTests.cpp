/*
 * Checks that work given to a QtMainExecutor runs on the thread of the Qt event loop, both for a
 * job posted from another thread and for a task resuming after a worker has finished. The task
 * ends the loop itself.
 */
#include "Platform/Services/QtMainExecutor.h"

#include "Platform/Concurrency/Task.h"
#include "Platform/Concurrency/WorkerPool.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform::concurrency;
using namespace platform::services;
using namespace std::chrono_literals;

TEST(QtMainExecutorTests, RunsJobsAndTasksOnTheQtThread) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QtMainExecutor executor;
    const auto mainThread = std::this_thread::get_id();

    std::thread::id postedOn;
    std::thread::id resumedOn;
    int value = 0;
    // The poster is joined before the loop starts, so the job has to wait in the queue until
    // exec() runs.
    std::thread poster([&] { executor.post([&] { postedOn = std::this_thread::get_id(); }); });
    poster.join();

    auto body = [&]() -> Task<void> {
        co_await sleepFor(5ms);
        value = co_await runOnWorker([] { return 42; });
        resumedOn = std::this_thread::get_id();
        QCoreApplication::quit();
    };
    auto handle = spawn(executor, body());
    // A normal quit() makes exec() return 0, so an exit code of 1 means the task never finished.
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });  // bound the wait
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(postedOn, mainThread);
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(handle.isFinished());
}
