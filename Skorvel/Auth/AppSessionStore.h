#pragma once
// Where the sign-in controller keeps the session between launches.
#include <optional>
#include <string>

#include "Skorvel/Auth/AppSession.h"

namespace skorvel {

class AppSessionStoring {
 public:
  virtual ~AppSessionStoring() = default;
  // The stored session, none when nothing is stored, or the reason it could not be read.
  struct Loaded {
    std::optional<AppSessionSnapshot> snapshot;
    std::optional<std::string> failure;
  };
  virtual Loaded load() = 0;
  // False when the session could not be stored.
  virtual bool save(const AppSessionSnapshot& snapshot) = 0;
  virtual void clear() = 0;
};

// Keeps the session in memory only: nothing reaches the secure store.
class MemoryAppSessionStore final : public AppSessionStoring {
 public:
  MemoryAppSessionStore() = default;
  explicit MemoryAppSessionStore(AppSessionSnapshot stored) : snapshot(std::move(stored)) {}
  Loaded load() override { return {snapshot, std::nullopt}; }
  bool save(const AppSessionSnapshot& s) override {
    snapshot = s;
    return true;
  }
  void clear() override { snapshot.reset(); }

  std::optional<AppSessionSnapshot> snapshot;
};

}  // namespace skorvel
