// One frame (build + layout + paint) of a lazy list of 10,000 rows against 50 rows at
// 1680x982, of a uniform-row lazy list of 100,000 rows against 1,000, and of a screen-like tree
// of about 3,000 nodes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;

namespace {

// Serves as the layout size and as the pixel size of the target images, so one point is painted as
// one pixel.
const Size kWindow{1680, 982};

// The product only varies the digits from row to row: row 200 shows "400 ms", from 1400 % 1000.
View row(size_t i) {
  return HStack(8, {Circle().fill(Color::rgb(0.1, 0.7, 0.6)).frame(8, 8), Text("span " + std::to_string(i)).lineLimit(1),
                    Spacer(), Text(std::to_string(i * 7 % 1000) + " ms").monospacedDigit().foreground(Color::gray())})
      .padding(10, 4)
      .frame(std::nullopt, 24);
}

// The stack gets a row builder and a count, but no row height: the 24 is known only to the frame
// inside row(), unlike in uniformList.
View list(size_t n) {
  return ScrollView(LazyVStack(HAlign::leading, 0, {ForEach(n, [](size_t i) { return row(i); })}))
      .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity});
}

// Rows of one height: the rows on show are found by arithmetic.
View uniformList(size_t n) {
  // The 24 passed here must equal the height that row() gives its frame, since positions are
  // worked out from it: with no spacing, row 1,000 starts at 24,000.
  return ScrollView(LazyVStack(HAlign::leading, 0, 24, n, nullptr, [](size_t i) { return row(i); }))
      .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity});
}

// Times a frame from nothing. Building the views, creating the host, painting and destroying the
// host all fall inside the loop; only the target image is reused.
void frame(benchmark::State& state, const std::function<View()>& build) {
  test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ViewHost host(build(), kWindow);
    QPainter q(&target);
    host.paint(q, Rect(0, 0, kWindow.width, kWindow.height));
    // Painting is finished before the pixels are handed to DoNotOptimize.
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

// The same in a host that stays: each frame builds the tree anew and the host reconciles it.
void rerender(benchmark::State& state, const std::function<View()>& build) {
  test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ViewHost host(build(), kWindow);
  for (auto _ : state) {
    // The new tree has the same shape as the one it replaces, so this times the build and the
    // reconciling of an unchanged screen. Creating the host stays outside the loop, which is the
    // difference from frame().
    host.setRoot(build());
    QPainter q(&target);
    host.paint(q, Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

// Both sizes run the same code in the same window, so the gap between their times is what the
// extra rows cost.
void BM_LazyList50(benchmark::State& s) { frame(s, [] { return list(50); }); }
void BM_LazyList10000(benchmark::State& s) { frame(s, [] { return list(10000); }); }

// A dashboard-like screen: a sidebar, a header, KPI cards and a table of rows (~3,000 nodes).
View screen() {
  Views sidebar;
  for (int i = 0; i < 12; ++i)
    sidebar.push_back(HStack(10, {Image("clock"), Text("Page " + std::to_string(i)), Spacer(0)})
                          .padding(11, 0)
                          .frame(std::nullopt, 34)
                          .background(RoundedRectangle(6).fill(i == 2 ? Color::white(1, 0.1) : Color::clear())));
  Views cards;
  for (int i = 0; i < 8; ++i)
    cards.push_back(VStack(HAlign::leading, 4, {Text("Metric " + std::to_string(i)).font(Font::system(11)),
                                               Text(std::to_string(i * 1234)).font(Font::system(22, FontWeight::semibold)),
                                               Capsule().fill(Color::rgb(0.2, 0.6, 0.9)).frame(std::nullopt, 4)})
                        .padding(12)
                        .background(Color::white())
                        .clipShape(RoundedRectangle(10))
                        .overlay(RoundedRectangle(10).strokeBorder(Color::rgb(0, 0, 0, 0.1), 1)));
  // These rows go into a plain VStack, not a lazy one, so all 250 are part of the tree, on show or
  // not. With a stack and five children each, they alone bring at least 1,500 views.
  Views rows;
  for (int i = 0; i < 250; ++i)
    rows.push_back(HStack(12, {Text("trace-" + std::to_string(i)).font(Font::monospaced(12)), Text("agent.run").foreground(Color::gray()),
                               Spacer(), Text(std::to_string(i * 13 % 900) + " ms"), Image("chevron.right")})
                       .padding(8, 4)
                       .background(i % 2 ? Color::clear() : Color::rgb(0, 0, 0, 0.03)));
  return HStack(0, {VStack(HAlign::leading, 4, std::move(sidebar)).padding(14).frame(FrameBounds{.minWidth = 240, .maxHeight = infinity, .alignment = Alignment::top()}),
                    Divider(),
                    VStack(HAlign::leading, 16, {HStack({Text("Dashboard").font(Font::system(22, FontWeight::bold)), Spacer(), Button("Refresh", [] {})}),
                                                 LazyVGrid({GridItem::adaptive(180)}, 12, std::move(cards)),
                                                 ScrollView(VStack(0, std::move(rows)))})
                        .padding(20)});
}

void BM_ScreenTree(benchmark::State& s) {
  // The nodes are counted on a host of their own, whose scope closes before the timed frames
  // start, so neither the count nor that host weighs on the measurement.
  size_t nodes = 0;
  {
    test::ensureApplication();
    ViewHost host(screen(), kWindow);
    host.rootElement()->visit([&](Element&) { ++nodes; });
  }
  s.counters["nodes"] = double(nodes);
  frame(s, [] { return screen(); });
  // Read after the frames, so it includes the texts they laid out; nothing here empties the cache
  // beforehand.
  s.counters["textLayouts"] = double(textLayoutCacheSize());
}

// The parts of a screen frame on their own: building the views, the host's first render and
// layout, and painting an already laid-out host.
void BM_ScreenTreeBuildViews(benchmark::State& s) {
  test::ensureApplication();
  // The tree is a temporary, so destroying it is timed along with building it.
  for (auto _ : s) benchmark::DoNotOptimize(screen());
}
void BM_ScreenTreeBuildAndLayout(benchmark::State& s) {
  test::ensureApplication();
  for (auto _ : s) {
    // Stops short of painting. The time above that of BM_ScreenTreeBuildViews is roughly the
    // host's own share.
    ViewHost host(screen(), kWindow);
    benchmark::DoNotOptimize(host.rootElement());
  }
}
void BM_ScreenTreePaint(benchmark::State& s) {
  test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  // Created once, outside the loop, and given no new root, so the iterations repeat the paint of
  // one unchanged screen.
  ViewHost host(screen(), kWindow);
  for (auto _ : s) {
    QPainter q(&target);
    host.paint(q, Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

// If the times for 1,000 and 100,000 rows stay close, the cost follows the rows on show and not
// the total.
void BM_UniformList1000(benchmark::State& s) { frame(s, [] { return uniformList(1000); }); }
void BM_UniformList100000(benchmark::State& s) { frame(s, [] { return uniformList(100000); }); }
// The rerender variants use the same builders as the benchmarks above, so comparing a pair shows
// what keeping the host saves.
void BM_UniformList100000Rerender(benchmark::State& s) { rerender(s, [] { return uniformList(100000); }); }
void BM_LazyList10000Rerender(benchmark::State& s) { rerender(s, [] { return list(10000); }); }
void BM_ScreenTreeRerender(benchmark::State& s) { rerender(s, [] { return screen(); }); }

}  // namespace

// Benchmarks run in the order they are registered, so each small list is reported just before its
// large counterpart.
BENCHMARK(BM_LazyList50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LazyList10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenTreeBuildViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenTreeBuildAndLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenTreePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformList1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformList100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformList100000Rerender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LazyList10000Rerender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenTreeRerender)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
