// The tint behind a changing value: on at a change, off 0.3 s after the change that lit it,
// however many changes follow; never for the first value or under reduce motion.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/ZolvaSurfaceModifiers.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
namespace pc = platform::concurrency;

struct FlashingValue {
  struct State {
    int value = 0;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    return ui::VStack({ui::View(ZolvaFlashOnChangeModifier{ui::Text("value " + std::to_string(s.value)), ui::AnyValue(s.value),
                                                           ui::Color::rgb(1, 0, 0)}),
                       ui::Button("Bump", [st] { st.update([](State& v) { ++v.value; }); })});
  }
};

class FlashOnChange : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::ensureApplication();
    pc::setMainExecutor(&manual);
  }
  void TearDown() override {
    harness.reset();
    manual.runUntilIdle();
    pc::setMainExecutor(nullptr);
  }
  ui::test::Harness& show(ui::EnvironmentValues env = {}) {
    harness = std::make_unique<ui::test::Harness>(ui::View(FlashingValue{}), ui::Size{300, 120}, env);
    harness->onAdvance = [this, last = 0.0](double now) mutable {
      manual.advanceBy(std::chrono::microseconds(static_cast<long long>((now - last) * 1e6)));
      last = now;
    };
    manual.runUntilIdle();
    return *harness;
  }
  // The tint's opacity now: the faintest layer on show (the content itself is fully opaque).
  double tint() {
    double faintest = 1;
    harness->host().rootElement()->visit([&](ui::Element& e) { faintest = std::min(faintest, ui::test::Found(&e).opacity()); });
    return faintest;
  }
  void bump() {
    ASSERT_TRUE(harness->press("Bump"));
    manual.runUntilIdle();
  }
  pc::ManualExecutor manual;
  std::unique_ptr<ui::test::Harness> harness;
};

TEST_F(FlashOnChange, TheFirstValueDoesNotFlash) {
  auto& h = show();
  h.advanceSeconds(0.5);
  EXPECT_EQ(tint(), 0);
}

TEST_F(FlashOnChange, OneChangeLightsTheTintForAFewTenths) {
  auto& h = show();
  bump();
  h.advanceSeconds(0.29);
  EXPECT_GT(tint(), 0.07);
  h.advanceSeconds(0.4);  // reset at 0.3 s, faded out 0.3 s later
  EXPECT_EQ(tint(), 0);
}

TEST_F(FlashOnChange, LaterChangesDoNotStretchTheFirstFlash) {
  auto& h = show();
  bump();
  h.advanceSeconds(0.1);
  bump();
  h.advanceSeconds(0.1);
  bump();
  h.advanceSeconds(0.08);
  EXPECT_GT(tint(), 0.07);  // 0.28 s after the first change
  // 0.65 s after the first change its reset has faded out, though the last change came at 0.2 s.
  h.advanceSeconds(0.37);
  EXPECT_EQ(tint(), 0);
}

TEST_F(FlashOnChange, ReduceMotionNeverFlashes) {
  ui::EnvironmentValues env;
  env.reduceMotion = true;
  auto& h = show(env);
  bump();
  h.advanceSeconds(0.1);
  EXPECT_EQ(tint(), 0);
}

}  // namespace
}  // namespace skorvel
