#include "Platform/Concurrency/ApplicationEnd.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::concurrency {
namespace {

struct Steps {
  std::mutex mutex;
  std::vector<void (*)()> steps;
};

// Never destroyed: a step may register during static destruction, after the last application.
Steps& steps() {
  static auto* s = new Steps;
  return *s;
}

}  // namespace

void atApplicationEnd(void (*step)()) {
  auto& s = steps();
  std::lock_guard lock(s.mutex);
  if (std::find(s.steps.begin(), s.steps.end(), step) == s.steps.end()) s.steps.push_back(step);
}

void runApplicationEndSteps() {
  std::vector<void (*)()> copy;
  {
    auto& s = steps();
    std::lock_guard lock(s.mutex);
    copy = s.steps;
  }
  // Outside the lock: a step may register another.
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) (*it)();
}

}  // namespace platform::concurrency
