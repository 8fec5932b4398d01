// The faint fill under a sparkline's curve: the covered share of each pixel is worked out from the
// flattened curve, and painted it matches a gradient fill of the same path.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Skorvel/Pages/Dashboard/Components/SparklineView.h"

namespace ui = platform::ui;
using skorvel::SparklineView;

namespace {

float at(const SparklineView::Coverage& c, int x, int y) {
  if (x < c.x || y < c.y || x >= c.x + c.width || y >= c.y + c.height) return 0.f;
  return c.values[std::size_t(y - c.y) * std::size_t(c.width) + std::size_t(x - c.x)];
}

TEST(SparklineArea, CoverageOfSimpleShapes) {
  struct Case {
    const char* name;
    std::vector<ui::Point> line;
    double bottom;
    int x, y;
    float expected;
  };
  const Case cases[] = {
      {"flat on a row edge, the row below", {{0, 2}, {4, 2}}, 6, 1, 2, 1},
      {"flat on a row edge, the row above", {{0, 2}, {4, 2}}, 6, 1, 1, 0},
      {"flat through a row's middle", {{0, 2.5}, {4, 2.5}}, 6, 2, 2, 0.5f},
      {"a fractional bottom", {{0, 2}, {4, 2}}, 5.25, 2, 5, 0.25f},
      {"a diagonal across one pixel", {{0, 0}, {1, 1}}, 1, 0, 0, 0.5f},
      {"a partial column at the start", {{0.5, 0}, {2, 0}}, 1, 0, 0, 0.5f},
      {"under a steep piece", {{0, 0}, {1, 4}, {2, 0}}, 4, 0, 3, 0.875f},
  };
  for (const auto& c : cases) {
    const auto coverage = SparklineView::areaCoverage(c.line, c.bottom);
    EXPECT_NEAR(at(coverage, c.x, c.y), c.expected, 1e-5) << c.name;
  }
  EXPECT_TRUE(SparklineView::areaCoverage({{0, 1}}, 4).values.empty());
  EXPECT_TRUE(SparklineView::areaCoverage({{0, 5}, {3, 5}}, 4).values.empty());  // nothing below
}

// The pixels add up to the area under the line, a noisy line of many short pieces included.
TEST(SparklineArea, PixelsAddUpToTheArea) {
  std::vector<ui::Point> line;
  unsigned x = 7;
  for (int i = 0; i <= 400; ++i) {
    x = x * 1103515245u + 12345u;
    line.push_back({10.3 + i * 0.13, 3.2 + double((x >> 16) % 1000) / 1000.0 * 20});
  }
  const double bottom = 24.6;
  double area = 0;
  for (std::size_t k = 0; k + 1 < line.size(); ++k)
    area += (line[k + 1].x - line[k].x) * (bottom - (line[k].y + line[k + 1].y) / 2);
  const auto coverage = SparklineView::areaCoverage(line, bottom);
  const double sum = std::accumulate(coverage.values.begin(), coverage.values.end(), 0.0);
  EXPECT_NEAR(sum, area, 1e-3 * area);
  for (float v : coverage.values) {
    EXPECT_GE(v, 0.f);
    EXPECT_LE(v, 1.f);
  }
}

// The fill painted from coverage against the gradient fill of the same path, where the painter
// sits at whole and fractional offsets and scales.
TEST(SparklineArea, PaintsWhatAGradientFillOfThePathPaints) {
  ui::test::ensureApplication();
  std::vector<double> data;
  unsigned x = 3;
  for (int i = 0; i < 900; ++i) {
    x = x * 1103515245u + 12345u;
    data.push_back(20 + 8 * std::sin(i * 0.02) + double((x >> 16) % 1000) / 120.0);
  }
  const ui::Size size{52, 24};
  const ui::Color color = ui::Color::rgb(0.95, 0.45, 0.2).opacity(0.09);
  struct Placement {
    double scale, dx, dy;
  };
  for (const Placement at : {Placement{1, 0, 0}, Placement{1, 10.5, 3.25}, Placement{2, 4, 7}, Placement{2, 0.5, 1.5}}) {
    const auto points = SparklineView::drawnPoints(SparklineView::normalizedPoints(data, size), 1 / at.scale);
    QPainterPath area;
    area.moveTo(points[0].x, points[0].y);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      const ui::Point p0 = k == 0 ? points[k] : points[k - 1], p1 = points[k], p2 = points[k + 1];
      const ui::Point p3 = k + 2 < points.size() ? points[k + 2] : points.back();
      area.cubicTo(p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    area.lineTo(points.back().x, size.height);
    area.lineTo(points.front().x, size.height);
    area.closeSubpath();
    const QRectF bounds = area.boundingRect();
    auto canvas = [&] {
      QImage image(int(70 * at.scale), int(40 * at.scale), QImage::Format_ARGB32_Premultiplied);
      image.fill(QColor(12, 14, 20));
      return image;
    };
    QImage direct = canvas(), painted = canvas();
    {
      QPainter q(&direct);
      q.setRenderHint(QPainter::Antialiasing, true);
      q.translate(at.dx, at.dy);
      q.scale(at.scale, at.scale);
      QLinearGradient g(bounds.center().x(), bounds.top(), bounds.center().x(), bounds.bottom());
      g.setColorAt(0, color.toQColor());
      g.setColorAt(1, ui::Color::clear().toQColor());
      q.fillPath(area, g);
    }
    {
      QPainter q(&painted);
      q.setRenderHint(QPainter::Antialiasing, true);
      q.translate(at.dx, at.dy);
      q.scale(at.scale, at.scale);
      ASSERT_TRUE(SparklineView::fillArea(q, points, bounds, size.height, color));
    }
    // Within a level but for one pixel in a hundred at most, and those a few levels apart: the
    // tips of spikes, which the painter's coarser flattening of the cubics cuts a little shorter.
    int apart = 0;
    for (int py = 0; py < direct.height(); ++py)
      for (int px = 0; px < direct.width(); ++px) {
        const QRgb a = painted.pixel(px, py), b = direct.pixel(px, py);
        apart += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 1;
      }
    EXPECT_LE(ui::test::largestChannelDifference(painted, direct), 4) << at.scale << " " << at.dx << " " << at.dy;
    EXPECT_LE(apart, direct.width() * direct.height() / 100) << at.scale << " " << at.dx << " " << at.dy;
  }
}

TEST(SparklineArea, ARotatedPainterFillsThePathInstead) {
  ui::test::ensureApplication();
  QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
  QPainter q(&image);
  q.rotate(10);
  EXPECT_FALSE(SparklineView::fillArea(q, {{0, 0}, {10, 5}}, QRectF(0, 0, 10, 24), 24, ui::Color::white()));
}

}  // namespace
