#pragma once
// The sign-in controller over a memory store with a recording browser sign-in and a fixed clock,
// a manual main executor whose virtual clock follows the harness, and helpers to read the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/AppSessionStore.h"
#include "Skorvel/Auth/LocalPreviewAPIClient.h"

namespace logintest {

namespace pc = platform::concurrency;
namespace ui = platform::ui;

// Records every browser sign-in; each fails (or, with `hold`, waits until release()).
struct RecordingAuthenticator final : skorvel::DesktopIdentityAuthenticating {
  std::vector<skorvel::DesktopAuthRequest> requests;
  bool hold = false;
  std::vector<pc::Resolver<int>> held;
  pc::Task<skorvel::AuthResult<skorvel::AppIdentityExchangeRequest>> authenticate(skorvel::DesktopAuthRequest r) override {
    requests.push_back(r);
    if (hold) {
      auto park = [this](pc::Resolver<int> resolve) { held.push_back(resolve); };
      co_await pc::awaitCompletion<int>(std::move(park));
    }
    co_return std::unexpected(skorvel::AuthFailure(skorvel::DesktopIdentityAuthError::callbackTimedOut));
  }
  void release() {
    auto waiting = std::move(held);
    held.clear();
    for (auto& r : waiting) r(0);
  }
};

// A store whose writes fail.
struct UnsavableStore final : skorvel::AppSessionStoring {
  std::expected<std::optional<skorvel::AppSessionSnapshot>, skorvel::SessionStoreError> read() override {
    return std::nullopt;
  }
  std::expected<void, skorvel::SessionStoreError> write(const skorvel::AppSessionSnapshot&) override {
    return std::unexpected(platform::services::SecureStoreError{});
  }
  std::expected<void, skorvel::SessionStoreError> remove() override { return {}; }
};

inline constexpr skorvel::Date kNow = 1'800'000'000;

struct MainScope {
  pc::ManualExecutor manual;
  MainScope() { pc::setMainExecutor(&manual); }
  ~MainScope() {
    manual.runUntilIdle();
    pc::setMainExecutor(nullptr);
  }
};

struct Fixture {
  MainScope main;
  std::shared_ptr<RecordingAuthenticator> browser = std::make_shared<RecordingAuthenticator>();
  std::shared_ptr<skorvel::AppSessionStoring> store = std::make_shared<skorvel::MemoryAppSessionStore>();
  std::unique_ptr<skorvel::AppAuthController> authPtr;
  skorvel::AppAuthController& auth;

  explicit Fixture(std::shared_ptr<skorvel::AppSessionStoring> sessionStore = nullptr)
      : store(sessionStore ? sessionStore : std::make_shared<skorvel::MemoryAppSessionStore>()),
        authPtr(std::make_unique<skorvel::AppAuthController>(skorvel::AppAuthController::Seams{
            .sessionStore = store,
            .apiClient = std::make_shared<skorvel::LocalPreviewAPIClient>(),
            .browserAuthenticator = browser,
            .now = [] { return kNow; },
            .allowsDevelopmentTokens = false})),
        auth(*authPtr) {
    main.manual.runUntilIdle();
  }

  // A harness whose clock also moves the main executor's virtual clock.
  std::unique_ptr<ui::test::Harness> harness(ui::View v, ui::Size size = {1040, 680}, ui::EnvironmentValues env = {}) {
    auto h = std::make_unique<ui::test::Harness>(v.environment(auth), size, env);
    // The harness reports its clock (seconds since it started); the executor moves by the step.
    h->onAdvance = [this, last = 0.0](double clock) mutable {
      main.manual.advanceBy(std::chrono::duration_cast<pc::Duration>(std::chrono::duration<double>(clock - last)));
      last = clock;
    };
    return h;
  }
};

// Every element under `root` whose frame has exactly this height (the dots of a row).
inline std::vector<ui::Rect> framesOfHeight(ui::Element* root, double height) {
  std::vector<ui::Rect> out;
  if (!root) return out;
  root->visit([&](ui::Element& e) {
    if (e.children.empty() && std::abs(e.frame.height - height) < 1e-6) out.push_back(e.frame);
  });
  return out;
}

}  // namespace logintest
