#include "ZolvaTraceKit/JsonParserPool.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace zolva::tracekit {
namespace detail {
namespace {

struct Pool {
  std::mutex mutex;
  std::vector<std::unique_ptr<simdjson::dom::parser>> idle;  // the warmest last
  std::size_t capacity = 0;
};

// Never destroyed: request threads may give parsers back while the process ends.
Pool& pool() {
  static auto* p = new Pool;
  return *p;
}

// The parser this thread gave back last: its buffers are likely still in this core's cache.
thread_local const simdjson::dom::parser* lastGivenBack = nullptr;

}  // namespace

PooledJsonParser::PooledJsonParser() {
  auto& p = pool();
  {
    std::lock_guard lock(p.mutex);
    if (!p.idle.empty()) {
      auto it = std::find_if(p.idle.rbegin(), p.idle.rend(), [](const auto& idle) { return idle.get() == lastGivenBack; });
      auto taken = it == p.idle.rend() ? std::prev(p.idle.end()) : std::prev(it.base());
      parser_ = std::move(*taken);
      p.idle.erase(taken);
      p.capacity -= parser_->capacity();
    }
  }
  if (!parser_) parser_ = std::make_unique<simdjson::dom::parser>();
}

PooledJsonParser::~PooledJsonParser() {
  const std::size_t capacity = parser_->capacity();
  if (capacity > kPooledParserCapacityLimit) return;
  auto& p = pool();
  std::lock_guard lock(p.mutex);
  if (p.capacity + capacity > kPooledParsersCapacityBudget) return;
  p.capacity += capacity;
  lastGivenBack = parser_.get();
  p.idle.push_back(std::move(parser_));
}

std::size_t pooledJsonParsersCapacity() {
  auto& p = pool();
  std::lock_guard lock(p.mutex);
  return p.capacity;
}

}  // namespace detail

void releaseIdleJsonParsers() {
  std::vector<std::unique_ptr<simdjson::dom::parser>> freed;
  auto& p = detail::pool();
  std::lock_guard lock(p.mutex);
  freed.swap(p.idle);
  p.capacity = 0;
}

}  // namespace zolva::tracekit
