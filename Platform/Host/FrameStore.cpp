#include "Platform/Host/FrameStore.h"

#include <charconv>
#include <vector>

#include <QSettings>
#include <QString>

namespace platform::host {

std::string frameText(const QRect& frame) {
  return std::to_string(frame.x()) + " " + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + " " +
         std::to_string(frame.height());
}

std::optional<QRect> parseFrameText(const std::string& text) {
  std::vector<int> values;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && values.size() < 5) {
    while (p < end && *p == ' ') ++p;
    if (p == end) break;
    int v = 0;
    auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || (next < end && *next != ' ')) return std::nullopt;
    values.push_back(v);
    p = next;
  }
  if (values.size() != 4 || values[2] <= 0 || values[3] <= 0) return std::nullopt;
  return QRect(values[0], values[1], values[2], values[3]);
}

std::optional<QRect> SettingsFrameStore::load(const std::string& name) {
  QSettings settings;
  const QVariant v = settings.value(QString::fromStdString("Windows/" + name));
  if (!v.isValid()) return std::nullopt;
  return parseFrameText(v.toString().toStdString());
}

void SettingsFrameStore::save(const std::string& name, const QRect& frame) {
  QSettings settings;
  settings.setValue(QString::fromStdString("Windows/" + name), QString::fromStdString(frameText(frame)));
}

std::optional<QRect> InMemoryFrameStore::load(const std::string& name) {
  auto it = frames_.find(name);
  if (it == frames_.end()) return std::nullopt;
  return it->second;
}

void InMemoryFrameStore::save(const std::string& name, const QRect& frame) { frames_[name] = frame; }

}  // namespace platform::host
