/*
 * Gives each event a random id when it is constructed, so two events built from the same values
 * compare unequal, and builds the detail for an empty selection once, on first use, then hands it
 * out by reference.
 */
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetail.h"

#include "Platform/Foundation/Uuid.h"

namespace skorvel {

SpanEvent::SpanEvent(std::string timestamp, std::string offset, std::string name, Level level,
                     std::optional<std::string> summary)
    : id(platform::foundation::makeUuid()),
      timestamp(std::move(timestamp)),
      offset(std::move(offset)),
      name(std::move(name)),
      level(level),
      summary(std::move(summary)) {}

const SpanDetail& SpanDetail::empty() {
  static const SpanDetail detail = [] {
    SpanDetail d;
    d.title = "\u2014";
    d.status = std::nullopt;
    d.icon = "tray";
    d.primaryTabLabel = "Input";
    d.primaryCode = {"// no span selected"};
    d.rawJSON = {"{}"};
    return d;
  }();
  return detail;
}

}  // namespace skorvel
