// The footer strip: the short trace id, the span count, device class and runtime, and when the
// session started (in the host's zone), absolutely and relatively.
#include <chrono>

#include <fmt/format.h>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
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

namespace {

// The host's zone, looked up again at most once a second (the lookup reads the system's settings).
const std::string& hostZone() {
  thread_local std::string zone;
  thread_local std::chrono::steady_clock::time_point checked;
  const auto now = std::chrono::steady_clock::now();
  if (zone.empty() || now - checked >= std::chrono::seconds(1)) {
    zone = platform::foundation::hostTimeZoneID();
    checked = now;
  }
  return zone;
}

}  // namespace

std::string startedAbsolute(Date date) {
  // Two regions show it on every rendering; the calendar formatting runs once per date and zone.
  struct Last {
    Date date = 0;
    std::string zone, text;
    bool valid = false;
  };
  thread_local Last last;
  const std::string& zone = hostZone();
  if (!last.valid || last.date != date || last.zone != zone) {
    last.text = platform::foundation::formatDate(date, "MMM d \u00B7 HH:mm:ss", zone, "en_US");
    last.date = date;
    last.zone = zone;
    last.valid = true;
  }
  return last.text;
}

ui::View footerStrip(const Frame& f) {
  const auto& s = f.view.session;
  auto sep = [] { return ui::Rectangle().fill(tok::ruleFaint).frame(1, 10); };
  auto micro = [](std::string t, ui::Color c) { return ui::Text(std::move(t)).font(tok::microFont()).tracking(0.8).foreground(c); };
  return ui::HStack(ui::VAlign::center, 14,
                    {micro("trace 0x" + VitalsSessionDetailView::shortTraceID(VitalsSessionDetailView::traceIDText(s)), tok::textGhost), sep(),
                     micro(countText(f.model.spans.size(), "span"), tok::textMuted), sep(),
                     micro(deviceClassLabel(s.deviceClass) + " \u00B7 " + std::string(TraceRuntimeFilters::title(s.runtime)), tok::textMuted),
                     ui::Spacer(), micro(startedAbsolute(s.timestamp), tok::textFaint),
                     ui::Text("\u00B7").font(tok::microFont()).foreground(tok::textGhost),
                     micro(SessionDetailFormat::relative(s.timestamp, f.now), tok::textGhost)})
      .padding(ui::EdgeInsets{10, 22, 10, 22})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 36, .maxHeight = 36});
}

}  // namespace skorvel::sessiondetail
