#pragma once
// The counters a frame benchmark reports of its frames' wall times (ms): "max frame ms" (target
// 16), "p99 frame ms", "mean frame ms", "frames" and "over 16 ms" (how many frames took longer: on
// a loaded machine a frame can be descheduled).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace skorvel::bench {

inline void reportFrames(benchmark::State& state, std::vector<double> frames) {
  if (frames.empty()) return;
  double sum = 0, over = 0;
  for (double f : frames) sum += f, over += f > 16 ? 1 : 0;
  std::sort(frames.begin(), frames.end());
  state.counters["max frame ms"] = frames.back();
  state.counters["p99 frame ms"] = frames[frames.size() * 99 / 100];
  state.counters["mean frame ms"] = sum / double(frames.size());
  state.counters["frames"] = double(frames.size());
  state.counters["over 16 ms"] = over;
}

}  // namespace skorvel::bench
