// What a load's decode threads do for themselves: a descriptor table of their own, and their heaps
// grown ahead of the spans their files make.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "TraceTestSupport.h"
#include "ZolvaTraceKit/ThreadDescriptorTable.h"
#include "ZolvaTraceKit/ThreadHeapGrowth.h"
#include "ZolvaTraceKit/TraceLoader.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;
using detail::ThreadHeapGrowth;

namespace {

TraceLoader loaderFor(const std::filesystem::path& folder) {
  return TraceLoader{TraceFileLocator{folder}, TraceFileReader{TraceFileReader::kApplicationMaxFileSizeBytes}, TraceDecoder{}};
}

// The load run on a thread other than the main one, as the application runs it: the caller's
// thread then decodes with a heap of its own too.
TraceLoadResult loadOffTheMainThread(const TraceLoader& loader) {
  TraceLoadResult result;
  std::thread([&] {
    if (auto loaded = loader.loadTracesWithFailures()) result = std::move(*loaded);
  }).join();
  return result;
}

bool systemGivesThreadsTheirOwnTables() {
  bool own = false;
  std::thread([&] { own = detail::ownDescriptorTable(-1); }).join();
  return own;
}

// Only the first decode threads of a process grow their heaps: each check runs in a fresh process.
void inAFreshProcess() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

void exitWith(bool ok, std::size_t grown) {
  std::fprintf(stderr, "grown %zu bytes\n", grown);
  std::_Exit(ok ? 0 : 1);
}

}  // namespace

// Every thread the load starts reads with a table of its own; the caller's thread keeps the
// process's.
TEST(TraceLoaderThreads, TheLoadsOwnThreadsReadWithTablesOfTheirOwn) {
  if (!systemGivesThreadsTheirOwnTables()) GTEST_SKIP() << "no close_range or unshare here";
  ScratchFolder folder;
  for (int f = 10; f < 34; ++f) folder.write(std::to_string(f), runOf({makeSpan(1, 1, 0, 1)}));
  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->traces.size(), 24u);
  if (result->decodeThreads < 2) GTEST_SKIP() << "one core: the caller decodes alone";
  EXPECT_EQ(result->ownDescriptorTables, result->decodeThreads - 1);
}

// A fresh process's decode threads grow their heaps by a step ahead of their first file (those
// that find a file: the first ones may take them all).
TEST(TraceLoaderThreads, DecodeThreadsGrowTheirHeapsAhead) {
  if (!ThreadHeapGrowth::allocatorGrowsByPages()) GTEST_SKIP() << "this allocator grows heaps otherwise";
  inAFreshProcess();
  EXPECT_EXIT(
      {
        ScratchFolder folder;
        for (int f = 10; f < 34; ++f) folder.write(std::to_string(f), runOf({makeSpan(1, 1, 0, 1)}));
        const TraceLoadResult result = loadOffTheMainThread(loaderFor(folder.path()));
        exitWith(result.traces.size() == 24 && result.heapGrownBytes >= ThreadHeapGrowth::kStep,
                 result.heapGrownBytes);
      },
      ::testing::ExitedWithCode(0), "");
}

// A file outside the written form whose parsers find no room beside the buffer is read a second
// time with that room held; its spans are made once, so the heap grows for them once.
TEST(TraceLoaderThreads, AFileReadAgainForTheTreeRouteGrowsTheHeapOnce) {
  if (!ThreadHeapGrowth::allocatorGrowsByPages()) GTEST_SKIP() << "this allocator grows heaps otherwise";
  inAFreshProcess();
  EXPECT_EXIT(
      {
        std::vector<TelemetrySpan> spans;
        for (std::uint64_t i = 0; i < 60; ++i) spans.push_back(makeSpan(1, 10 + i, 0, 1, std::nullopt, std::string(90'000, 'a')));
        std::string foreign = runOf(spans);
        const std::string member = R"("hasEnded":)";
        for (std::size_t at = 0; (at = foreign.find(member, at)) != std::string::npos; at += 20) foreign.insert(at, R"("extra":1,)");
        // More than half a step, so that counting the file twice needs a second step.
        if (foreign.size() <= ThreadHeapGrowth::kStep / 2 || foreign.size() >= ThreadHeapGrowth::kStep) exitWith(false, 0);
        ScratchFolder folder;
        folder.write("10", foreign);
        TraceLoader loader = loaderFor(folder.path());
        loader.scratchBudgetBytes = 1;  // never room for the parsers beside the buffer
        const TraceLoadResult result = loadOffTheMainThread(loader);
        exitWith(result.traces.size() == 1 && result.failures.empty() && result.heapGrownBytes >= ThreadHeapGrowth::kStep &&
                     result.heapGrownBytes < 2 * ThreadHeapGrowth::kStep,
                 result.heapGrownBytes);
      },
      ::testing::ExitedWithCode(0), "");
}
