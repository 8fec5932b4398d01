// The footer strip: the short trace id, the span count, device class and runtime, and when the
// session started (in the host's zone), absolutely and relatively.
#include <fmt/format.h>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/MissionControl/SessionDetail/Model/SessionDetailFormat.h"
#include "Skorvel/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::sessiondetail {

std::string deviceClassLabel(DeviceClass deviceClass) {
  switch (deviceClass) {
    case DeviceClass::iPhone: return "iPhone";
    case DeviceClass::iPad: return "iPad";
    case DeviceClass::macBook: return "MacBook";
    case DeviceClass::mac: return "Mac";
    case DeviceClass::unknown: break;
  }
  return "Device";
}

std::string startedAbsolute(Date date) {
  return platform::foundation::formatDate(date, "MMM d \u00B7 HH:mm:ss", platform::foundation::hostTimeZoneID(), "en_US");
}

ui::View footerStrip(const Frame& f) {
  const auto& s = f.view.session;
  auto sep = [] { return ui::Rectangle().fill(tok::ruleFaint).frame(1, 10); };
  auto micro = [](std::string t, ui::Color c) { return ui::Text(std::move(t)).font(tok::microFont()).tracking(0.8).foreground(c); };
  return ui::HStack(ui::VAlign::center, 14,
                    {micro("trace 0x" + VitalsSessionDetailView::shortTraceID(s.id()), tok::textGhost), sep(),
                     micro(countText(f.model.spans.size(), "span"), tok::textMuted), sep(),
                     micro(deviceClassLabel(s.deviceClass) + " \u00B7 " + std::string(TraceRuntimeFilters::title(s.runtime)), tok::textMuted),
                     ui::Spacer(), micro(startedAbsolute(s.timestamp), tok::textFaint),
                     ui::Text("\u00B7").font(tok::microFont()).foreground(tok::textGhost),
                     micro(SessionDetailFormat::relative(s.timestamp, f.now), tok::textGhost)})
      .padding(ui::EdgeInsets{10, 22, 10, 22})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 36, .maxHeight = 36});
}

}  // namespace skorvel::sessiondetail
