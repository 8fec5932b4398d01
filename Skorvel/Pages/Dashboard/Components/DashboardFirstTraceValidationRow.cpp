/*
 * Draws one readiness check as a symbol, a title with a badge, and a detail line. The status is
 * turned into a symbol, colour and badge word in one place, and the body applies that colour to
 * both symbol and badge so the two agree.
 */
#include "Skorvel/Pages/Dashboard/Components/DashboardFirstTraceValidationRow.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using Status = DashboardFirstTraceReadiness::CheckStatus;

// The returned symbol and badge point at string literals, so they stay valid for as long as the
// caller keeps them.
DashboardFirstTraceValidationRow::Look DashboardFirstTraceValidationRow::look(Status status) {
  switch (status) {
    case Status::actionRequired: return {"play.circle", colorFromHex("22D3EE"), "ACTION"};
    case Status::pending: return {"clock", ui::Color::white(1, 0.45), "WAITING"};
    case Status::passed: return {"checkmark.circle", Zolva::Color::success, "PASS"};
    case Status::warning: return {"exclamationmark.triangle", Zolva::Color::warning, "WARN"};
    case Status::failed: return {"xmark.circle", Zolva::Color::error, "FAIL"};
  }
  // A value outside the listed statuses looks the same as a pending check.
  return {"clock", ui::Color::white(1, 0.45), "WAITING"};
}

// The row is combined into one accessibility element, read as title, badge and detail, such as
// "<title>, PASS, <detail>". The symbol is hidden from it because the badge word already tells the
// status.
ui::View DashboardFirstTraceValidationRow::body(ui::Context&) const {
  const Look l = look(check.status);
  return ui::HStack(ui::VAlign::top, 12,
                    {ui::Image(l.symbol)
                         .font(ui::Font::system(12, ui::FontWeight::semibold))
                         .foreground(l.color)
                         .frame(18, 18)
                         .accessibilityHidden(),
                     ui::VStack(ui::HAlign::leading, 4,
                                {ui::HStack(ui::VAlign::center, 8,
                                            {ui::Text(check.title).font(ui::Font::system(13, ui::FontWeight::semibold)).foreground(ui::Color::white()),
                                             ui::Text(l.badge)
                                                 .font(ui::Font::monospaced(9, ui::FontWeight::semibold))
                                                 .tracking(1.1)
                                                 .foreground(l.color)}),
                                 ui::Text(check.detail).font(ui::Font::system(12)).foreground(ui::Color::white(1, 0.52)).lineSpacing(3)})})
      .accessibilityCombine()
      .accessibilityLabel(check.title + ", " + l.badge + ", " + check.detail);
}

}  // namespace skorvel
