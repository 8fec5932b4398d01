#pragma once
// A 52 by 24 trend line of a series: a smoothed curve through every value over a faint fill.
#include <string>
#include <vector>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Component.h"

class QPainter;
class QRectF;

namespace skorvel {

struct SparklineView {
  std::vector<double> data;
  platform::ui::Color color;

  platform::ui::View body(platform::ui::Context& ctx) const;

  // The series scaled into `size`: larger values higher up, a flat series along the middle.
  // Fewer than two values (or any value that is not finite) give no points.
  static std::vector<platform::ui::Point> normalizedPoints(const std::vector<double>& data, platform::ui::Size size);
  // The points the curve is drawn through. A series denser than four points per column (one column
  // per device pixel) keeps, per column, its first, lowest, highest and last point in order: the
  // drawn line covers the same pixels while a long session's thousands of points cost what a few
  // hundred do. Sparser series are drawn through every point.
  static std::vector<platform::ui::Point> drawnPoints(std::vector<platform::ui::Point> points, double columnWidth);
  // The smoothed curve through `points` as straight pieces that stay within `flatness` of it.
  static std::vector<platform::ui::Point> flattenedCurve(const std::vector<platform::ui::Point>& points, double flatness);
  // How much of each pixel a line of straight pieces `radius` to either side covers, with round
  // ends and joins: 0 to 1 per pixel from the distance of its centre to the line, in a block of
  // pixels whose corner is (x, y).
  struct Coverage {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<float> values;  // row by row
  };
  static Coverage lineCoverage(const std::vector<platform::ui::Point>& line, double radius);
  // How much of each pixel lies between a line of straight pieces (left to right, y growing
  // downwards) and the level `bottom` below it: the exact area, 0 to 1 per pixel, with the ends
  // closed straight down. Costs one pass over the pieces and the pixels, where a general path
  // fill of the same curve costs many times that.
  static Coverage areaCoverage(const std::vector<platform::ui::Point>& line, double bottom);
  // Fills under the smoothed curve through `points` down to `bottom` with `top` fading to clear
  // across `bounds` (the filled area's bounds), as a vertical gradient fill of that path paints
  // it. False when the painter rotates or scales its axes apart: the caller fills the path then.
  static bool fillArea(QPainter& q, const std::vector<platform::ui::Point>& points, const QRectF& bounds, double bottom,
                       platform::ui::Color top);
  // Draws the fill and the curve through `points` (already scaled into `size`).
  static void draw(platform::ui::GraphicsContext& g, const std::vector<platform::ui::Point>& points, platform::ui::Size size,
                   platform::ui::Color color);
  // "Trend: increasing", "Trend: decreasing", "Trend: stable" or "Trend: no data".
  static std::string accessibilityTrendLabel(const std::vector<double>& data);
};

}  // namespace skorvel
