// The thermal strip and the GPU, memory and KV-cache gauges.
#include <algorithm>
#include <cmath>

#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryCells.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryModel.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryPalette.h"

namespace skorvel::observatory {

namespace ui = platform::ui;

namespace {

// The half-circle arc as a stroked shape.
ui::Shape SemicircleArc(double progress) {
  return ui::PathShape([progress](const ui::Rect& r) { return semicircleArcPath(r, progress); });
}

// Negative or non-finite amounts (which the fleet model does not produce) draw nothing.
double obsNonNegative(double v) { return std::isfinite(v) ? std::max(v, 0.0) : 0.0; }

}  // namespace

ui::View thermalCounterCell(const MissionControlMetrics& m) {
  const std::int64_t n = m.thermalEventCount;
  auto ticks = ui::PathShape([n](const ui::Rect& r) {
    QPainterPath p;
    const double step = r.width / 24;
    for (int i = 0; i < 24; ++i) {
      const double x = r.x + step * 0.5 + i * step;
      p.moveTo(x, r.y + r.height);
      p.lineTo(x, r.y + (1 - thermalTickShare(i, n)) * r.height);
    }
    return p;
  });
  return ui::VStack(ui::HAlign::leading, 10, {
                        obsText(std::to_string(n), Obs::valueLgFont, n >= 1 ? Obs::warning : Obs::text).monospacedDigit(),
                        obsText("EVENTS LOGGED", Obs::microFont, Obs::textFaint).tracking(0.8),
                        ui::Spacer(0),
                        ticks.stroke(Obs::cyanDim, 1).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 26),
                    });
}

ui::View gpuMeterCell(const MissionControlMetrics& m) {
  const double peak = m.gpuUtilPeak;
  return ui::GeometryReader([peak](ui::Size size) {
    const double d = std::max(std::min(size.width, 2 * size.height), 0.0);
    return ui::ZStack(ui::Alignment::bottom(), {
                                                   SemicircleArc(1).stroke(Obs::hairlineBold, 3).frame(d, d / 2),
                                                   SemicircleArc(peak).stroke(Obs::cyan, 3).frame(d, d / 2),
                                                   ui::VStack(ui::HAlign::center, 0, {
                                                                                         obsText(roundedText(peak * 100), Obs::valueLgFont, Obs::text)
                                                                                             .monospacedDigit(),
                                                                                         obsText("% PEAK", Obs::microFont, Obs::textFaint).tracking(0.8),
                                                                                     })
                                                       .offset(0, -10),
                                               })
        .frame(size.width, size.height);
  });
}

ui::View memoryMeterCell(const MissionControlMetrics& m) {
  const double mb = m.peakMemoryMB;
  const double fraction = std::min(obsNonNegative(mb) / 4096, 1.0);
  auto tick = [] { return ui::Rectangle().fill(Obs::hairlineBold).frame(1, 6); };
  auto scaleLabel = [](const char* t) { return obsText(t, Obs::microFont, Obs::textFaint); };
  return ui::VStack(ui::HAlign::leading, 10, {
      ui::HStack(ui::VAlign::firstTextBaseline, 6, {
                                                       obsText(truncatedText(mb), Obs::valueLgFont, Obs::text).monospacedDigit(),
                                                       obsText("MB", Obs::microFont, Obs::textFaint),
                                                   }),
      ui::GeometryReader([fraction, tick](ui::Size size) {
        return ui::ZStack(ui::Alignment::leading(), {
                                                        ui::Rectangle().fill(Obs::hairlineBold).frame(size.width, 2),
                                                        ui::Rectangle().fill(Obs::cyan).frame(size.width * fraction, 2),
                                                        ui::HStack(ui::VAlign::center, 0, {tick(), ui::Spacer(), tick(), ui::Spacer(), tick(),
                                                                                           ui::Spacer(), tick(), ui::Spacer(), tick()})
                                                            .frame(size.width, std::nullopt),
                                                    })
            .frame(std::nullopt, 10);
      }).frame(std::nullopt, 10),
      ui::HStack(ui::VAlign::center, 0, {scaleLabel("0G"), ui::Spacer(), scaleLabel("1G"), ui::Spacer(), scaleLabel("2G"),
                                         ui::Spacer(), scaleLabel("3G"), ui::Spacer(), scaleLabel("4G")}),
      ui::Spacer(0),
      metricInline("KV CACHE", truncatedText(m.kvCachePeak * 100) + "%"),
  });
}

ui::View kvCacheCell(const MissionControlMetrics& m) {
  const double kv = m.kvCachePeak;
  const double ane = m.aneHitRate;
  const double gpu = m.gpuUtilPeak;
  return ui::GeometryReader([kv, ane, gpu](ui::Size size) {
    const double g = std::max(size.height - 28, 20.0);
    auto rule = [] { return ui::Rectangle().fill(Obs::hairline).frame(28, 0.5); };
    ui::Views scale;
    for (int i = 0; i < 5; ++i) {
      scale.push_back(rule());
      scale.push_back(ui::Spacer());
    }
    scale.push_back(rule());
    return ui::HStack(ui::VAlign::bottom, 14, {
                          ui::ZStack(ui::Alignment::bottom(), {
                                                                  ui::Rectangle().stroke(Obs::hairlineBold, 1).frame(22, g),
                                                                  // Above 100% the fill rises past the outline; the cell clips it.
                                                                  ui::Rectangle().fill(Obs::cyan).frame(22, g * obsNonNegative(kv)),
                                                                  ui::VStack(ui::HAlign::center, 0, std::move(scale)).frame(std::nullopt, g),
                                                              }),
                          ui::VStack(ui::HAlign::leading, 8, {
                                                                 obsText(roundedText(kv * 100) + "%", Obs::valueFont, Obs::text).monospacedDigit(),
                                                                 metricInline("ANE HIT", truncatedText(ane * 100) + "%"),
                                                                 metricInline("GPU", truncatedText(gpu * 100) + "%"),
                                                                 ui::Spacer(0),
                                                             }),
                      })
        .frame(size.width, size.height, ui::Alignment::bottomLeading());
  });
}

}  // namespace skorvel::observatory
