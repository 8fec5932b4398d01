#include "Skorvel/Pages/Dashboard/Components/SessionSwitcherCard.h"

#include <fmt/format.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

ui::View SessionSwitcherCard::body(ui::Context&) const {
  ui::Views rows;
  // A card as narrow as the others cuts a long name at its tail; the card's label reads it whole.
  ui::Views title{ui::Text(device.appName).font(Zolva::Font::bodyMedium).foreground(Zolva::Color::text).lineLimit(1).cutsOnPurpose().layoutPriority(1),
                  ui::Spacer()};
  if (isLive)
    title.push_back(ui::Text("LIVE")
                        .font(Zolva::Font::badge)
                        .foreground(Zolva::Color::success)
                        .padding(6, 2)
                        .background(Zolva::Color::successBg)
                        .clipShape(ui::Capsule()));
  rows.push_back(ui::HStack(VAlign::center, std::move(title)));
  rows.push_back(ui::Text(device.name).font(Zolva::Font::caption).foreground(Zolva::Color::textMuted).lineLimit(1));
  // The device's own operating system: the version alone says nothing of the platform.
  if (device.osVersion)
    rows.push_back(ui::Text("OS " + *device.osVersion).font(Zolva::Font::dataXs).foreground(Zolva::Color::textFaint).lineLimit(1));
  rows.push_back(ui::HStack(VAlign::center, 6,
                            {ui::Text(fmt::format("{} calls", summary.totalInferenceCalls)),
                             ui::Text("p95 " + observatory::formatMs(summary.latencyP95Ms))})
                     .font(Zolva::Font::dataXs)
                     .foreground(Zolva::Color::textFaint));
  ui::View label = ui::VStack(HAlign::leading, 4, std::move(rows))
                       .padding(10)
                       .frame(ui::FrameBounds{.minWidth = width, .maxWidth = width, .alignment = ui::Alignment::leading()})
                       .background(Zolva::Color::surface1)
                       .clipShape(ui::RoundedRectangle(8))
                       .overlay(ui::RoundedRectangle(8).strokeBorder(isSelected ? Zolva::Color::accent : Zolva::Color::border, 1));
  return ui::Button(label, action).buttonStyle(ui::PlainButtonStyle{});
}

}  // namespace skorvel
