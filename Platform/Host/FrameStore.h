#pragma once
// Where windows keep their frames between runs, by autosave name.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QRect>

namespace platform::host {

class FrameStore {
 public:
  virtual ~FrameStore() = default;
  virtual std::optional<QRect> load(const std::string& name) = 0;
  virtual void save(const std::string& name, const QRect& frame) = 0;
};

// QSettings of the application ("Windows/<name>" = "x y w h").
class SettingsFrameStore final : public FrameStore {
 public:
  std::optional<QRect> load(const std::string& name) override;
  void save(const std::string& name, const QRect& frame) override;
};

class InMemoryFrameStore final : public FrameStore {
 public:
  std::optional<QRect> load(const std::string& name) override;
  void save(const std::string& name, const QRect& frame) override;

 private:
  std::map<std::string, QRect> frames_;
};

// Text form of a frame, "x y w h"; nothing for anything else (or a non-positive size).
std::string frameText(const QRect& frame);
std::optional<QRect> parseFrameText(const std::string& text);

}  // namespace platform::host
