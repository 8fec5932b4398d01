#include "Skorvel/Pages/Dashboard/KPICardsView.h"

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/Dashboard/Components/DashboardToneColor.h"
#include "Skorvel/Pages/Dashboard/Model/KPIFigures.h"
#include "Skorvel/Services/DashboardViewModel.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View KPIGridPopoverView::body(ui::Context& ctx) const {
  auto& app = ctx.environment<AppState>();
  const auto& palette = ZolvaThemeManager::glassPalette();
  const DashboardMetrics metrics = DashboardViewModel::compute(app.traces());
  ui::Views sections;
  for (const auto& section : kpi::gridSections(metrics)) {
    ui::Views items{ui::Text(section.title).font(Zolva::Font::sectionHeader).foreground(Zolva::Color::textFaint)};
    for (const auto& row : section.rows)
      items.push_back(ui::HStack(ui::VAlign::center,
                                 {ui::Text(row.label).font(Zolva::Font::body).foreground(Zolva::Color::textMuted), ui::Spacer(),
                                  ui::Text(row.value)
                                      .font(Zolva::Font::data)
                                      .foreground(row.accent ? toneColor(*row.accent, palette) : Zolva::Color::text)})
                          .padding(0, 2));
    sections.push_back(ui::VStack(ui::HAlign::leading, 6, std::move(items)));
  }
  return ui::ScrollView(ui::VStack(ui::HAlign::leading, 16, std::move(sections)), ui::ScrollAxes::vertical, true);
}

}  // namespace skorvel
