#pragma once
// A playground of two designs for the host's tests: "Alpha" holds a text field and a counter of
// its own, "Beta" shows when its data was built.
#include <cstddef>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/PlaygroundSwitcher.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"

namespace skorvel::playgrounds::test {

namespace ui = platform::ui;

struct TestPlaygroundData {
  std::string builtAt;
  std::vector<double> samples;
  friend bool operator==(const TestPlaygroundData&, const TestPlaygroundData&) = default;
};

// Reads the clock once.
inline TestPlaygroundData makeTestPlaygroundData() {
  const platform::foundation::Date now = PlaygroundClock::now();
  TestPlaygroundData data{.builtAt = "Built " + platform::foundation::iso8601(now), .samples = {}};
  for (int i = 0; i < 4; ++i) data.samples.push_back(now - 60.0 * i);
  return data;
}

inline std::vector<PlaygroundVariantInfo> testVariants() {
  return {{.rawValue = "alpha", .title = "Test · Alpha", .shortTitle = "Alpha", .glyph = "A", .tooltip = "The first"},
          {.rawValue = "beta", .title = "Test · Beta", .shortTitle = "Beta", .glyph = "B", .tooltip = "The second"}};
}

struct AlphaDesign {
  struct State {
    std::string note;
    int taps = 0;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    return ui::VStack(ui::HAlign::leading, 8, {
                          ui::Text("Alpha design"),
                          ui::TextField("Note", ctx.binding(s, &State::note)).frame(200, 24),
                          ui::Button("Tap alpha", [st] { st.update([](State& v) { ++v.taps; }); }),
                          ui::Text("Alpha taps " + std::to_string(s.taps)),
                      })
        .padding(80);
  }
};

struct BetaDesign {
  TestPlaygroundData data;
  ui::View body(ui::Context&) const { return ui::VStack({ui::Text("Beta design"), ui::Text(data.builtAt)}).padding(80); }
};

struct TwoVariantPlaygroundRoot {
  std::size_t initial = 0;
  struct State {
    std::size_t variant = 0;
  };
  State makeState() const { return {.variant = initial}; }

  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    const auto variants = testVariants();
    auto select = [st](std::size_t index) {
      withVariantAnimation(0.18, [&] { st.update([index](State& v) { v.variant = index; }); });
    };
    auto step = [st, count = variants.size()](int delta) {
      withVariantAnimation(0.18, [&] {
        st.update([delta, count](State& v) { v.variant = steppedVariantIndex(v.variant, delta, count); });
      });
    };
    ui::View design = s.variant == 0 ? ui::View(AlphaDesign{}) : ui::View(BetaDesign{makeTestPlaygroundData()});
    ui::View root = ui::ZStack(ui::Alignment::top(), {
                                   crossFadedDesign(design, variants[s.variant].rawValue),
                                   ui::View(PlaygroundSwitcher{.variants = variants, .selected = s.variant,
                                                               .select = select, .step = step})
                                       .padding(ui::Edge::top, 12),
                               })
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
    return withPlaygroundKeys(root, {.count = variants.size(), .select = select, .step = step});
  }
};

}  // namespace skorvel::playgrounds::test
