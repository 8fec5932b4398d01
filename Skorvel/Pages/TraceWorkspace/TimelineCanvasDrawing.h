#pragma once
// How the timeline canvas draws: lane backgrounds, elbows, bars and event markers inside the
// painter's clip. Each pixel comes out the same whatever part of the canvas shows, so pieces
// drawn at different scroll positions (the kept picture, a strip that scrolls into view, the
// hovered bar drawn live) meet without a seam.
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/UI/Canvas.h"
#include "Skorvel/Models/TraceWorkspace/TimelineConnectors.h"
#include "Skorvel/Models/TraceWorkspace/TimelineEventMarkers.h"

namespace skorvel {

// Pixels a canvas keeps between paints: small bars and markers drawn once per shape, colour and
// sub-pixel position and then copied, and the scratch the elbows are weighed in.
struct TimelineDrawingCache {
  // A shape's pixels, cut to the ones it covers, and where they start from the corner of the
  // shape's box (in device pixels).
  struct Sprite {
    QImage image;
    QPoint offset;
    // The rows (from 1 on) whose pixels differ from the row above: a bar is mostly rows that
    // repeat the one above.
    std::vector<std::uint16_t> changedRows;
    // The image's pixels and pixels per row, read once: a moved image keeps its pixels.
    const std::uint32_t* pixels = nullptr;
    int stride = 0;
    // Its size, read once for the thousands of bars of a frame (0 × 0 for none).
    int width = 0, height = 0;
  };
  // A sprite of `image`, its changed rows found.
  static Sprite makeSprite(QImage image, QPoint offset);
  std::unordered_map<std::uint64_t, Sprite> sprites;
  // Sprites asked for lately, by the low bits of their keys, before the map is asked (its nodes
  // stay put until it is cleared).
  struct Recent {
    std::uint64_t key = 0;
    const Sprite* sprite = nullptr;
  };
  std::array<Recent, 1024> recent{};
  void clearSprites() {
    sprites.clear();
    recent.fill({});
  }
  QImage scratch;
  std::vector<float> weights;
  // Per scratch row, the columns [first, last) that hold weighed pixels.
  std::vector<std::pair<int, int>> weighedColumns;
  // One period of a lane's dashed middle line, as it is laid: rows of `period` pixels, the first
  // `top` rows above the row that holds the line's middle. Made for one sub-pixel place of the
  // line's start and middle and one scale, which every lane of a canvas shares.
  struct DashTile {
    double startFraction = 0, middleFraction = 0, scaleX = 0, scaleY = 0;
    int period = 0, rows = 0, top = 0;
    std::vector<std::uint32_t> pixels;
  };
  std::vector<DashTile> dashTiles;
  // The scratch of each band of rows whose elbows are weighed on a thread of their own.
  std::vector<std::unique_ptr<TimelineDrawingCache>> bands;
};

// The cache every timeline canvas of this thread shares: sprites depend on shapes, colours and
// scale alone, not on a trace, and the scratch fits the largest part drawn so far, so a trace
// opened anew finds them ready.
std::shared_ptr<TimelineDrawingCache> sharedTimelineDrawingCache();

struct TimelineBarsInput {
  const TimelineLayout& layout;
  const TimelineConnectorIndex& connectors;
  TimelineDrawingCache& cache;
  std::optional<std::uint64_t> hovered, selected;
  // A lane's first bar starting before this x draws no name (the lane's label shows it).
  double laneLabelsReach = 0;
};

// Lays the premultiplied ARGB32 `sprite` over `target` (of the same format) with its corner at
// `at`, only inside `clip`: the pixels an unscaled QPainter::drawImage leaves, without its cost
// per call, for the thousands of small copies of a frame.
void blendSpriteOver(QImage& target, QPoint at, const QImage& sprite, const QRect& clip);
// The same for `count` pixels of one row starting at `at`.
void blendRowOver(QImage& target, QPoint at, const std::uint32_t* pixels, int count, const QRect& clip);

// Sprites laid over one premultiplied ARGB32 image inside `clip`, with the same pixels as
// blendSpriteOver laying each in the order added, but row by row when flushed: where a row's
// sprites and the pixels under them all repeat the row above, the row above's result is copied
// instead of blended again. The narrow bars of a dense lane, several over each pixel column and
// each a short column of equal rows, are laid mostly by copies.
class SpriteRows {
 public:
  SpriteRows(QImage& target, const QRect& clip);  // `target` outlives it
  SpriteRows(const SpriteRows&) = delete;
  SpriteRows& operator=(const SpriteRows&) = delete;
  ~SpriteRows() { flush(); }
  // `sprite` must outlive the next flush.
  void add(const TimelineDrawingCache::Sprite& sprite, QPoint at);
  // Lays what was added; needed before anything else draws over the target.
  void flush();

 private:
  struct Piece {
    const std::uint32_t* pixels;  // the first laid pixel of the sprite's first row
    int stride;                   // pixels per sprite row
    int left, right, top, bottom; // laid part, in target pixels, right and bottom outside
    int rowOrigin;                // target row of the sprite's row 0
    const std::vector<std::uint16_t>* changedRows;
  };
  uchar* bits_;
  qsizetype bytesPerLine_;
  int left_, top_, right_, bottom_;  // the clip, right and bottom outside
  static constexpr std::size_t kMostPieces = 4096;
  std::vector<Piece> pieces_;
  std::vector<std::uint8_t> changed_;
  std::vector<int> blended_;                  // rows a flush blends
  std::vector<std::pair<int, int>> copies_;   // rows it copies, and from which
};

// Lanes, elbows and bars that meet the painter's clip (all of visibleRect() without one).
void drawTimelineBars(platform::ui::GraphicsContext& g, const TimelineBarsInput& in);
// The first `count` markers that meet the painter's clip.
void drawTimelineMarkers(platform::ui::GraphicsContext& g, const TimelineEventMarker* markers, std::size_t count, TimelineDrawingCache& cache);

}  // namespace skorvel
