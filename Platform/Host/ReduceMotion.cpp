#include "Platform/Host/ReduceMotion.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform::host {
namespace {

struct State {
  std::optional<bool> overrideValue;
  std::optional<bool> systemValue;  // read lazily
  std::map<int, ReduceMotion::Observer> observers;
  int nextToken = 1;
};

// Never destroyed: views that outlive static destruction (windows a static owner closes at exit)
// still unobserve through it.
State& state() {
  static State* s = new State;
  return *s;
}

bool readSystem() {
  if (const char* env = std::getenv("SKORVEL_REDUCE_MOTION"); env && *env) {
    return std::string(env) == "1" || std::string(env) == "true";
  }
  // GTK keeps the desktop's animation switch in its settings file.
  for (const char* version : {"gtk-4.0", "gtk-3.0"}) {
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                             .filePath(QString::fromLatin1(version) + "/settings.ini");
    if (!QFile::exists(path)) continue;
    QSettings ini(path, QSettings::IniFormat);
    const QVariant v = ini.value("Settings/gtk-enable-animations");
    if (v.isValid()) {
      const QString s = v.toString().trimmed().toLower();
      return s == "false" || s == "0";
    }
  }
  return false;
}

bool effective(State& s) {
  if (s.overrideValue) return *s.overrideValue;
  if (!s.systemValue) s.systemValue = readSystem();
  return *s.systemValue;
}

void notifyIfChanged(State& s, bool before) {
  const bool after = effective(s);
  if (after == before) return;
  const auto observers = s.observers;  // an observer may unobserve while notified
  for (const auto& [token, observer] : observers) observer(after);
}

}  // namespace

bool ReduceMotion::isOn() { return effective(state()); }

void ReduceMotion::setOverride(std::optional<bool> value) {
  auto& s = state();
  const bool before = effective(s);
  s.overrideValue = value;
  notifyIfChanged(s, before);
}

void ReduceMotion::refresh() {
  auto& s = state();
  const bool before = effective(s);
  s.systemValue.reset();
  notifyIfChanged(s, before);
}

int ReduceMotion::observe(Observer observer) {
  auto& s = state();
  const int token = s.nextToken++;
  s.observers.emplace(token, std::move(observer));
  return token;
}

void ReduceMotion::unobserve(int token) { state().observers.erase(token); }

}  // namespace platform::host
