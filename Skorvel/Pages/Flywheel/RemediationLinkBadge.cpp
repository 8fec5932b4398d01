#include "Skorvel/Pages/Flywheel/RemediationLinkBadge.h"

#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace text = flywheeltext;

ui::View RemediationLinkBadge::body(ui::Context&) const {
  const ui::Color color = text::remediationStatusColor(link.status);
  const std::string word = text::remediationStatusLabel(link.status);
  return ui::HStack(ui::VAlign::center, 4,
                    {ui::Circle().fill(color).frame(6, 6),
                     ui::Text(link.issueTitle)
                         .font(Zolva::Font::dataSm)
                         .foreground(Zolva::Color::text)
                         .lineLimit(1)
                         .truncationMode(ui::TruncationMode::tail)
                         .cutsOnPurpose(),
                     ui::Text(text::upper(word)).font(Zolva::Font::labelXs).tracking(0.5).foreground(color)})
      .padding(6, 2)
      .background(color.opacity(0.08), ui::RoundedRectangle(4))
      .overlay(ui::RoundedRectangle(4).strokeBorder(color.opacity(0.35), 1))
      .accessibilityCombine()
      .accessibilityLabel("Remediation: " + link.issueTitle + ", status " + word);
}

}  // namespace skorvel
