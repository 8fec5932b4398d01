#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/Dashboard/Components/AIInsightCard.h"
#include "Skorvel/Pages/Dashboard/Components/DashboardFirstTraceValidationRow.h"
#include "Skorvel/Pages/Dashboard/Components/InferencePipelineBreakdown.h"
#include "Skorvel/Pages/Dashboard/Components/MiniGaugeView.h"
#include "Skorvel/Pages/Dashboard/Components/ObservatoryLayouts.h"
#include "Skorvel/Pages/Dashboard/Components/SessionSwitcherCard.h"
#include "Skorvel/Pages/Dashboard/Components/SparklineView.h"
#include "Skorvel/Pages/Dashboard/Components/VitalRingView.h"
#include "Skorvel/Pages/Dashboard/ObservatoryCards.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

namespace ui = platform::ui;
using namespace skorvel;
using ui::test::Harness;

namespace {

struct Themed {
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  ZolvaThemeManager theme{defaults};
  ui::View wrap(ui::View v) { return v.environment(theme); }
};

ui::View box(double w, double h, const std::string& name) {
  return ui::Rectangle().fill(ui::Color::white()).frame(w, h).accessibilityLabel(name);
}

TEST(ObservatoryFlowLayout, WrapsOnlyWhenAChildWouldCrossTheEdge) {
  struct Case {
    double width;
    std::vector<ui::Size> children;
    std::vector<ui::Point> origins;
    double height;
  };
  const Case cases[] = {
      {100, {{40, 20}, {40, 20}, {40, 20}}, {{0, 0}, {46, 0}, {0, 26}}, 46},
      {86, {{40, 20}, {40, 20}}, {{0, 0}, {46, 0}}, 20},           // exact fit stays
      {100, {{150, 10}, {20, 10}}, {{0, 0}, {0, 16}}, 26},          // oversize first child stays, next wraps
      {100, {{30, 20}, {30, 12}}, {{0, 0}, {36, 0}}, 20},           // lines are top-aligned
      {100, {}, {}, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const auto& c = cases[i];
    ui::Views kids;
    for (std::size_t k = 0; k < c.children.size(); ++k) kids.push_back(box(c.children[k].width, c.children[k].height, "c" + std::to_string(k)));
    ui::View flow = observatoryFlow(6, kids).frame(c.width, std::nullopt, ui::Alignment::topLeading()).fixedSize(false, true);
    Harness h(ui::VStack(ui::HAlign::leading, 0, {flow, ui::Spacer()}).frame(c.width, 400, ui::Alignment::topLeading()), {c.width, 400});
    for (std::size_t k = 0; k < c.children.size(); ++k) {
      const ui::Rect f = h.findLabel("c" + std::to_string(k)).frame();
      EXPECT_DOUBLE_EQ(f.x, c.origins[k].x) << k;
      EXPECT_DOUBLE_EQ(f.y, c.origins[k].y) << k;
    }
  }
  // Measuring directly: 100 wide offered gives 100 × 46; nothing offered keeps one line.
  ObservatoryFlowLayout layout(6);
  Harness probe(observatoryFlow(6, {box(40, 20, "a"), box(40, 20, "b"), box(40, 20, "c")}), {100, 100});
  const ui::Rect third = probe.findLabel("c").frame();
  EXPECT_DOUBLE_EQ(third.y - probe.findLabel("a").frame().y, 26);
  Harness unbounded(ui::ScrollView(observatoryFlow(6, {box(40, 20, "a"), box(40, 12, "b"), box(40, 20, "c")}), ui::ScrollAxes::horizontal),
                    {100, 100});
  EXPECT_DOUBLE_EQ(unbounded.findLabel("c").frame().y, unbounded.findLabel("a").frame().y);
}

TEST(ObservatoryGridRow, ColumnsShareTheWidthEquallyAndCellsTakeTheRowHeight) {
  Harness h(observatoryGridRow(3, 12, {2, 1},
                               {ui::Rectangle().fill(ui::Color::white()).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}).accessibilityLabel("wide"),
                                ui::Color_(ui::Color::white()).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 80, .maxHeight = ui::infinity}).accessibilityLabel("one")})
                .fixedSize(false, true),
            {336, 300});
  const ui::Rect wide = h.findLabel("wide").frame(), one = h.findLabel("one").frame();
  EXPECT_DOUBLE_EQ(wide.width, 2 * 104 + 12);
  EXPECT_DOUBLE_EQ(one.width, 104);
  EXPECT_DOUBLE_EQ(one.x, 232);
  EXPECT_DOUBLE_EQ(wide.height, one.height);
}

TEST(SparklineView, PointsAndTrendLabels) {
  auto points = SparklineView::normalizedPoints({10, 10, 10}, {52, 24});
  ASSERT_EQ(points.size(), 3u);
  for (const auto& p : points) EXPECT_DOUBLE_EQ(p.y, 12);  // flat: the middle
  EXPECT_DOUBLE_EQ(points[2].x, 52);
  points = SparklineView::normalizedPoints({0, 100}, {52, 24});
  EXPECT_DOUBLE_EQ(points[0].y, 24);
  EXPECT_DOUBLE_EQ(points[1].y, 0);
  EXPECT_TRUE(SparklineView::normalizedPoints({5}, {52, 24}).empty());
  EXPECT_TRUE(SparklineView::normalizedPoints({1, std::nan("")}, {52, 24}).empty());

  const std::pair<std::vector<double>, std::string> labels[] = {
      {{}, "Trend: no data"},           {{5}, "Trend: stable"},           {{10, 10, 10}, "Trend: stable"},
      {{0, 100, 4}, "Trend: stable"},   {{0, 100, 6}, "Trend: increasing"}, {{6, 100, 0}, "Trend: decreasing"},
      {{0, 100, 5}, "Trend: stable"},
  };
  for (const auto& [data, label] : labels) EXPECT_EQ(SparklineView::accessibilityTrendLabel(data), label);
}

// A long noisy series: thousands of points across the 52-point sparkline.
std::vector<double> noisySeries(int n) {
  std::vector<double> d;
  unsigned x = 1;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    d.push_back(20 + 10 * std::sin(i * 0.003) + double((x >> 16) % 1000) / 100.0);
  }
  return d;
}

QImage drawnSparkline(const std::vector<ui::Point>& points, double scale) {
  QImage img(int(52 * scale), int(24 * scale), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter q(&img);
  q.setRenderHint(QPainter::Antialiasing, true);
  q.scale(scale, scale);
  ui::GraphicsContext g(q, {52, 24}, ui::Rect(0, 0, 52, 24), ui::Color::white(), 0);
  SparklineView::draw(g, points, {52, 24}, ui::Color::white());
  q.end();
  return img;
}

TEST(SparklineView, DenseSeriesKeepEachColumnsExtremes) {
  // Sparse series are drawn through every point.
  const auto sparse = SparklineView::normalizedPoints(noisySeries(200), {52, 24});
  EXPECT_EQ(SparklineView::drawnPoints(sparse, 0.5), sparse);
  EXPECT_EQ(SparklineView::drawnPoints(sparse, 0), sparse);

  // Columns of one point: three points in the first, one in the second and so on.
  std::vector<ui::Point> dense;
  for (int i = 0; i < 400; ++i) dense.push_back({i / 10.0, double((i * 7) % 11)});
  const auto kept = SparklineView::drawnPoints(dense, 1);
  ASSERT_LT(kept.size(), dense.size());
  EXPECT_LE(kept.size(), 4u * 41);
  EXPECT_EQ(kept.front(), dense.front());
  EXPECT_EQ(kept.back(), dense.back());
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_LE(kept[i - 1].x, kept[i].x);
  for (int column = 0; column < 40; ++column) {
    double low = 1e9, high = -1e9, keptLow = 1e9, keptHigh = -1e9;
    for (const auto& p : dense)
      if (std::floor(p.x) == column) low = std::min(low, p.y), high = std::max(high, p.y);
    for (const auto& p : kept)
      if (std::floor(p.x) == column) keptLow = std::min(keptLow, p.y), keptHigh = std::max(keptHigh, p.y);
    EXPECT_EQ(keptLow, low) << "column " << column;
    EXPECT_EQ(keptHigh, high) << "column " << column;
  }

  // Drawn, the kept points cover nearly what every point covers. The curve through every point of
  // 13,000 noisy values overshoots between them; at one pixel per point that inks up to 15% more.
  for (double scale : {1.0, 2.0}) {
    const auto all = SparklineView::normalizedPoints(noisySeries(13000), {52, 24});
    const QImage full = drawnSparkline(all, scale), reduced = drawnSparkline(SparklineView::drawnPoints(all, 1 / scale), scale);
    long difference = 0;
    int inkFull = 0, inkReduced = 0;
    for (int y = 0; y < full.height(); ++y)
      for (int x = 0; x < full.width(); ++x) {
        difference += std::abs(qAlpha(full.pixel(x, y)) - qAlpha(reduced.pixel(x, y)));
        inkFull += qAlpha(full.pixel(x, y)) > 128;
        inkReduced += qAlpha(reduced.pixel(x, y)) > 128;
      }
    const double pixels = full.width() * full.height();
    EXPECT_LT(double(difference) / pixels, 48) << "scale " << scale;
    EXPECT_NEAR(inkReduced / pixels, inkFull / pixels, 0.15) << "scale " << scale;
  }
}

// The smoothed curve through `p` as cubics, and stroked 1.5 wide as a painter strokes it.
QImage strokedCubics(const std::vector<ui::Point>& p, double scale) {
  QPainterPath path;
  path.moveTo(p[0].x, p[0].y);
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    const ui::Point p0 = k == 0 ? p[k] : p[k - 1], p1 = p[k], p2 = p[k + 1], p3 = k + 2 < p.size() ? p[k + 2] : p.back();
    path.cubicTo(p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  QImage img(int(52 * scale), int(24 * scale), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter q(&img);
  q.setRenderHint(QPainter::Antialiasing, true);
  q.scale(scale, scale);
  q.strokePath(path, QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  return img;
}

TEST(SparklineView, LineCoverageInksWhatAStrokeInks) {
  // One horizontal piece across pixel centres: full in its own row, a quarter in the rows beside.
  const auto flat = SparklineView::lineCoverage({{2, 5.5}, {10, 5.5}}, 0.75);
  auto at = [](const SparklineView::Coverage& c, int x, int y) {
    if (x < c.x || y < c.y || x >= c.x + c.width || y >= c.y + c.height) return 0.f;
    return c.values[std::size_t(y - c.y) * std::size_t(c.width) + std::size_t(x - c.x)];
  };
  EXPECT_FLOAT_EQ(at(flat, 5, 5), 1);
  EXPECT_FLOAT_EQ(at(flat, 5, 4), 0.25f);
  EXPECT_FLOAT_EQ(at(flat, 5, 6), 0.25f);
  EXPECT_FLOAT_EQ(at(flat, 5, 3), 0);
  EXPECT_GT(at(flat, 1, 5), 0);  // the round end reaches past the last point
  EXPECT_TRUE(SparklineView::lineCoverage({}, 0.75).values.empty());

  // The flattened curve starts and ends on the curve's points; sparse and dense series, at one and
  // two pixels per point, differ from a stroked cubic path only in how edges are smoothed.
  const std::vector<std::vector<double>> series{{3, 9, 1, 7, 2, 8, 4}, noisySeries(40), noisySeries(1300)};
  for (const auto& data : series)
    for (double scale : {1.0, 2.0}) {
      const auto points = SparklineView::drawnPoints(SparklineView::normalizedPoints(data, {52, 24}), 1 / scale);
      std::vector<ui::Point> device;
      for (const auto& p : points) device.push_back({p.x * scale, p.y * scale});
      const auto line = SparklineView::flattenedCurve(device, 0.05);
      EXPECT_EQ(line.front(), device.front());
      EXPECT_EQ(line.back(), device.back());
      const auto coverage = SparklineView::lineCoverage(line, 0.75 * scale);
      const QImage reference = strokedCubics(points, scale);
      long difference = 0, inkReference = 0, inkCoverage = 0;
      for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
          const int mine = int(std::lround(255 * at(coverage, x, y)));
          difference += std::abs(mine - qAlpha(reference.pixel(x, y)));
          inkReference += qAlpha(reference.pixel(x, y)) > 128;
          inkCoverage += mine > 128;
        }
      const double pixels = reference.width() * reference.height();
      EXPECT_LT(difference / pixels, 8) << data.size() << " values at scale " << scale;
      EXPECT_NEAR(inkCoverage / pixels, inkReference / pixels, 0.02) << data.size() << " values at scale " << scale;
    }
}

// The agent-flow card's header reads the trace's length as the flow's own card below it reads
// its root's (and as the trace's rows do), in the shared duration form.
TEST(AgentFlowCard, HeaderReadsTheTraceLengthAsTheFlowBelowIt) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{0.0005, "1ms"}, {0.328, "328ms"}, {1.52, "2s"}, {75.5, "1m 16s"}, {3725, "1h 2m"},
                        {22 * 3600 + 60 + 19, "22h 1m"}};
  Themed t;
  for (const auto& c : cases) {
    observatory::AgentFlowInputs in;
    in.trace = skorvel::testing::makeTrace("flow", {skorvel::testing::SpanBuilder(1, 1).name("agent").time(0, c.seconds)});
    Harness h(t.wrap(observatory::agentFlowCard(in, t.theme.palette())), {700, 500});
    EXPECT_EQ(h.findAllText(c.text).size(), 2u) << c.seconds;  // the card's header and the root's
  }
}

TEST(MiniGaugeView, ClampsAndLabels) {
  EXPECT_DOUBLE_EQ(MiniGaugeView::clampedFill(1.3), 1);
  EXPECT_DOUBLE_EQ(MiniGaugeView::clampedFill(-0.2), 0);
  EXPECT_DOUBLE_EQ(MiniGaugeView::clampedFill(std::nan("")), 0);
  EXPECT_DOUBLE_EQ(MiniGaugeView::clampedFill(0.42), 0.42);
  Themed t;
  Harness h(t.wrap(MiniGaugeView{0.42, ui::Color::white(), "GPU", "42%"}), {100, 100});
  EXPECT_TRUE(h.findLabel("GPU: 42%").exists());
  EXPECT_TRUE(h.findText("42%").exists());
}

TEST(VitalRingView, ScoreAndRingLabels) {
  Themed t;
  Harness none(t.wrap(VitalRingView{VitalMetrics{}, VitalRingView::RingSize::hero}), {200, 200});
  EXPECT_TRUE(none.findText("\u2014").exists());
  EXPECT_TRUE(none.findLabel("Composite score: 0 out of 100").exists());
  EXPECT_TRUE(none.findLabel("Pipeline: no data").exists());
  Harness some(t.wrap(VitalRingView{VitalMetrics{0.5, 0.75, 0, true, true, false}, VitalRingView::RingSize::hero}), {200, 200});
  EXPECT_TRUE(some.findText("64").exists());
  EXPECT_TRUE(some.findText("SCORE").exists());
  EXPECT_TRUE(some.findLabel("Performance: 75%").exists());
  Harness compact(t.wrap(VitalRingView{VitalMetrics{0.5, 0.75, 0, true, true, false}, VitalRingView::RingSize::compact}), {200, 200});
  EXPECT_FALSE(compact.findText("SCORE").exists());
  EXPECT_TRUE(compact.findLabel("Pipeline: 50%").exists());
}

TEST(SessionSwitcherCard, ShowsDeviceCountsAndLiveBadge) {
  DashboardDevice device{"d", "Lab Phone", "Chat App", "17.2"};
  DashboardSessionSummary summary;
  summary.totalInferenceCalls = 0;
  int clicks = 0;
  Harness h(SessionSwitcherCard{device, summary, false, true, [&] { ++clicks; }}, {300, 200});
  EXPECT_TRUE(h.findText("LIVE").exists());
  EXPECT_TRUE(h.findText("OS 17.2").exists());
  EXPECT_TRUE(h.findText("0 calls").exists());
  EXPECT_TRUE(h.findText("p95 \u2014").exists());
  EXPECT_TRUE(h.press("Chat App"));
  EXPECT_EQ(clicks, 1);
  device.osVersion.reset();
  Harness quiet(SessionSwitcherCard{device, summary, true, false, {}}, {300, 200});
  EXPECT_FALSE(quiet.findText("LIVE").exists());
  EXPECT_FALSE(quiet.findTextContaining("OS ").exists());
}

TEST(ValidationRow, LooksAndAccessibility) {
  using S = DashboardFirstTraceReadiness::CheckStatus;
  const std::pair<S, std::pair<std::string, std::string>> looks[] = {
      {S::actionRequired, {"play.circle", "ACTION"}}, {S::pending, {"clock", "WAITING"}}, {S::passed, {"checkmark.circle", "PASS"}},
      {S::warning, {"exclamationmark.triangle", "WARN"}}, {S::failed, {"xmark.circle", "FAIL"}}};
  for (const auto& [status, look] : looks) {
    EXPECT_EQ(DashboardFirstTraceValidationRow::look(status).symbol, look.first);
    EXPECT_EQ(DashboardFirstTraceValidationRow::look(status).badge, look.second);
  }
  Harness h(DashboardFirstTraceValidationRow{{DashboardFirstTraceReadiness::CheckKind::metadata, S::warning, "Telemetry Metadata", "Add attributes."}},
            {400, 100});
  EXPECT_TRUE(h.findLabel("Telemetry Metadata, WARN, Add attributes.").exists());
}

AIInsight insight(std::string id, std::optional<std::string> primary, std::optional<DashboardInsightAction> kind,
                  std::optional<std::string> secondary = std::nullopt) {
  AIInsight i;
  i.id = id;
  i.title = "Title " + id;
  i.body = "Rate **8.3%** of traces";
  i.timestamp = "now";
  i.detail = "detail " + id;
  i.primaryAction = primary;
  i.primaryActionKind = kind;
  i.secondaryAction = secondary;
  return i;
}

TEST(AIInsightCard, EmptyListRowsAndActions) {
  Themed t;
  Harness empty(t.wrap(AIInsightCard{{}, {}}), {400, 300});
  EXPECT_TRUE(empty.findText("No insights generated yet").exists());
  EXPECT_TRUE(empty.findText("0").exists());

  std::vector<std::pair<std::string, DashboardInsightAction>> calls;
  auto onAction = [&](const AIInsight& i, DashboardInsightAction k) { calls.emplace_back(i.id, k); };
  Harness h(t.wrap(AIInsightCard{{insight("a", "Filter Errors", DashboardInsightAction::filterErrors, "Dismiss"),
                                  insight("b", "Open", std::nullopt), insight("c", std::nullopt, std::nullopt, "Later")},
                                 onAction}),
            {400, 600});
  EXPECT_TRUE(h.findText("3").exists());
  EXPECT_TRUE(h.findText("Title a").exists());
  EXPECT_TRUE(h.findTextContaining("8.3%").exists());
  EXPECT_FALSE(h.findTextContaining("**").exists());
  EXPECT_TRUE(h.press("Filter Errors"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(std::string("a"), DashboardInsightAction::filterErrors));
  EXPECT_TRUE(h.press("Open"));  // a label without a kind does nothing
  EXPECT_TRUE(h.press("Dismiss"));  // a kind-less secondary: nothing either
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(h.findText("Later").exists());
}

TEST(AIInsightCard, RowsEnterOneAfterAnother) {
  Themed t;
  std::vector<AIInsight> list;
  for (int i = 0; i < 5; ++i) list.push_back(insight("i" + std::to_string(i), std::nullopt, std::nullopt));
  Harness h(t.wrap(AIInsightCard{list, {}}), {400, 800});
  h.advance(std::chrono::milliseconds(50));
  const double first = h.findText("Title i0").opacity();
  const double fifth = h.findText("Title i4").opacity();
  EXPECT_GT(first, fifth);  // the fifth starts 0.1 s later
  h.advance(std::chrono::milliseconds(2000));
  EXPECT_NEAR(h.findText("Title i4").opacity(), 1, 1e-6);
}

TEST(InferencePipelineBreakdown, RowsAndFooter) {
  Themed t;
  DashboardMetrics m;
  m.ttftP50 = 0.8;
  m.queueP50 = 0.1;
  m.modelLoadP50 = 0.2;
  m.promptEvalP50 = 0.3;
  m.decodeP50 = 0.1;
  m.promptDecodeSplit = 0.625;
  m.stalledTokenRate = 0.034;
  Harness h(t.wrap(InferencePipelineBreakdown::from(m)), {600, 300});
  for (const char* name : {"Queue Wait", "Model Load", "Prompt Eval", "Decode", "Unattributed"}) EXPECT_TRUE(h.findText(name).exists()) << name;
  EXPECT_TRUE(h.findText("63% / 37%").exists());
  EXPECT_TRUE(h.findText("3.4%").exists());
  EXPECT_TRUE(h.findText("800ms").exists());
  EXPECT_EQ(h.findAllText("100ms").size(), 3u);  // queue, decode, unattributed
}

}  // namespace

