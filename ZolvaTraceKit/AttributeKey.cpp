#include "ZolvaTraceKit/AttributeKey.h"

#include <array>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace zolva::tracekit {

namespace {

// Bounds of the shared table: peers choose the keys they send, so neither the number of keys nor
// their length may grow it without limit. Keys past the bounds are owned by their entries.
constexpr std::size_t kMaxKeyBytes = 512;
constexpr std::size_t kMaxKeys = 1 << 16;
constexpr std::size_t kMaxTableBytes = 8u << 20;

struct Table {
  std::mutex mutex;
  std::deque<std::string> texts;  // never shrinks; element addresses stay put
  std::unordered_map<std::string_view, const std::string*> index;
  std::size_t bytes = 0;
};

// Leaked on purpose: maps in other static objects may still point into it while the process exits.
Table& table() {
  static Table* const shared = new Table;
  return *shared;
}

const std::string* internShared(std::string_view text) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (auto it = t.index.find(text); it != t.index.end()) return it->second;
  if (t.texts.size() >= kMaxKeys || t.bytes + text.size() > kMaxTableBytes) return nullptr;
  const std::string& stored = t.texts.emplace_back(text);
  t.bytes += text.size();
  t.index.emplace(std::string_view(stored), &stored);
  return &stored;
}

// Each thread remembers recent answers, so decoding a file takes the lock once per distinct key
// rather than once per entry. Direct-mapped: a collision just replaces the older answer.
struct CacheSlot {
  std::size_t hash = 0;
  const std::string* text = nullptr;
};
constexpr std::size_t kCacheSlots = 1024;

}  // namespace

std::uintptr_t AttributeKey::ownedCopy(const AttributeKey& other) {
  return reinterpret_cast<std::uintptr_t>(new std::string(other.text())) | kOwned;
}

const std::string& AttributeKey::emptyText() {
  static const std::string* const empty = new std::string();
  return *empty;
}

const std::string* internAttributeKey(std::string_view text) {
  if (text.empty()) return &AttributeKey::emptyText();
  if (text.size() > kMaxKeyBytes) return nullptr;
  thread_local std::array<CacheSlot, kCacheSlots> cache{};
  const std::size_t hash = std::hash<std::string_view>{}(text);
  CacheSlot& slot = cache[hash & (kCacheSlots - 1)];
  if (slot.text && slot.hash == hash && *slot.text == text) return slot.text;
  const std::string* shared = internShared(text);
  if (shared) slot = CacheSlot{hash, shared};
  return shared;
}

}  // namespace zolva::tracekit
