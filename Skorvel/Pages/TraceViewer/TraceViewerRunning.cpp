/*
 * Builds the status pills and duration texts of spans, either fixed or read against a clock. For a
 * run, readingRun hands the current time to a builder, and hasNoEndRecorded at that time picks the
 * live or the silent form. statusPill and durationText choose between those clocked views and
 * plain ones. SpanRow uses statusPillWidth to decide whether its chevron fits, so the words, font
 * and dot measured there must match what the pills draw.
 */
#include "Skorvel/Pages/TraceViewer/TraceViewerRunning.h"

#include <algorithm>

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
using TraceViewerSample::SpanStatus;

// The builder holds its own copy of run, so it does not depend on the caller's reference.
ui::View runningStatusPill(const SpanRun& run) {
  return readingRun(run, [run](platform::foundation::Date now) -> ui::View {
    if (hasNoEndRecorded(run, now)) return ui::View(TraceViewerStatusPill{runStatusText(run, now), TraceViewerStatusPill::Style::noEnd});
    // A steady dot: the pill stands in headers that a pulse would paint again on every frame (the
    // trace list's glyph and the agent trace's steps pulse).
    return ui::HStack(ui::VAlign::center, 5,
                      {ui::Circle().fill(C::accent).frame(5, 5).frame(10, 10).accessibilityHidden(),
                       ui::View(TraceViewerStatusPill{runStatusText(run, now), TraceViewerStatusPill::Style::running})})
        .fixedSize();
  });
}

// The clocked pill needs both the running status and a run; running without a run ends at "OK".
// statusPillWidth tests in the same order, and the two must change together.
ui::View statusPill(SpanStatus status, const std::optional<SpanRun>& run) {
  if (status == SpanStatus::running && run) return runningStatusPill(*run);
  if (status == SpanStatus::error) return ui::View(TraceViewerStatusPill{"Error", TraceViewerStatusPill::Style::error});
  if (status == SpanStatus::warn) return ui::View(TraceViewerStatusPill{"Warn", TraceViewerStatusPill::Style::warn});
  return ui::View(TraceViewerStatusPill{"OK", TraceViewerStatusPill::Style::ok});
}

double statusPillWidth(SpanStatus status, const std::optional<SpanRun>& run) {
  // As TraceViewerStatusPill lays its word out: 7 points each side.
  auto pill = [](const char* word) {
    return ui::oneLineTextWidth(word, ui::Font::system(10.5, ui::FontWeight::semibold), 0.4) + 14;
  };
  // 10 is the dot's frame and 5 the gap after it. Were the pills 58 and 52 wide, the result would
  // be max(73, 52) = 73, enough for either form.
  if (status == SpanStatus::running && run) return std::max(10 + 5 + pill("Running"), pill("No end"));
  if (status == SpanStatus::error) return pill("Error");
  if (status == SpanStatus::warn) return pill("Warn");
  return pill("OK");
}

// noEnd matters only once the run is silent; the caller's colour then gives way to the tertiary
// one.
ui::View runningDuration(const SpanRun& run, ui::Font font, ui::Color color, NoEndForm noEnd) {
  return readingRun(run, [run, font, color, noEnd](platform::foundation::Date now) {
    const bool silent = hasNoEndRecorded(run, now);
    auto text = [&](std::string s) {
      return ui::Text(std::move(s)).font(font).foreground(silent ? C::textTertiary : color).lineLimit(1);
    };
    const std::string dash(TraceFormatter::unavailable);
    // The words come first in ViewThatFits because it takes the first candidate that fits.
    ui::View shown = !silent || noEnd == NoEndForm::words ? text(runDurationText(run, now))
                     : noEnd == NoEndForm::dash          ? text(dash)
                                                         : ui::ViewThatFits({text(runDurationText(run, now)), text(dash)}, ui::ScrollAxes::horizontal);
    // Set on whichever form was chosen, so a bare dash is still read out in words.
    return shown.accessibilityLabel(runAccessibilityText(run, now));
  });
}

// A run takes precedence over duration, which is then unused; without a run, noEnd has no effect.
ui::View durationText(const std::string& duration, const std::optional<SpanRun>& run, ui::Font font, ui::Color color,
                      NoEndForm noEnd) {
  if (run) return runningDuration(*run, font, color, noEnd);
  return ui::Text(duration).font(font).foreground(color).lineLimit(1);
}

}  // namespace skorvel
