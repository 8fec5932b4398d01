#include "Platform/Host/KeyMapping.h"

#include <array>
#include <utility>

#include <QKeyEvent>
#include <QString>

namespace platform::host {
namespace {

struct SpecialKey {
  std::string_view name;
  Qt::Key qt;
  Key::Special special;
};

constexpr std::array kSpecials = {
    SpecialKey{"return", Qt::Key_Return, Key::returnKey},
    SpecialKey{"enter", Qt::Key_Enter, Key::returnKey},
    SpecialKey{"escape", Qt::Key_Escape, Key::escape},
    SpecialKey{"tab", Qt::Key_Tab, Key::tab},
    SpecialKey{"backtab", Qt::Key_Backtab, Key::tab},
    SpecialKey{"delete", Qt::Key_Backspace, Key::deleteKey},
    SpecialKey{"deleteForward", Qt::Key_Delete, Key::deleteForward},
    SpecialKey{"left", Qt::Key_Left, Key::leftArrow},
    SpecialKey{"right", Qt::Key_Right, Key::rightArrow},
    SpecialKey{"up", Qt::Key_Up, Key::upArrow},
    SpecialKey{"down", Qt::Key_Down, Key::downArrow},
    SpecialKey{"home", Qt::Key_Home, Key::home},
    SpecialKey{"end", Qt::Key_End, Key::end},
    SpecialKey{"pageUp", Qt::Key_PageUp, Key::pageUp},
    SpecialKey{"pageDown", Qt::Key_PageDown, Key::pageDown},
    SpecialKey{"space", Qt::Key_Space, Key::space},
    SpecialKey{"clear", Qt::Key_Clear, Key::clear},
};

}  // namespace

Modifiers modifiersOf(Qt::KeyboardModifiers m) {
  Modifiers out = Modifiers::none;
  if (m.testFlag(Qt::ShiftModifier)) out = out | Modifiers::shift;
  if (m.testFlag(Qt::ControlModifier)) out = out | Modifiers::command;
  if (m.testFlag(Qt::MetaModifier)) out = out | Modifiers::control;
  if (m.testFlag(Qt::AltModifier)) out = out | Modifiers::option;
  return out;
}

Qt::KeyboardModifiers qtModifiers(Modifiers m) {
  Qt::KeyboardModifiers out;
  if (has(m, Modifiers::shift)) out |= Qt::ShiftModifier;
  if (has(m, Modifiers::command)) out |= Qt::ControlModifier;
  if (has(m, Modifiers::control)) out |= Qt::MetaModifier;
  if (has(m, Modifiers::option)) out |= Qt::AltModifier;
  return out;
}

Key keyOf(const QKeyEvent& event) {
  Key key;
  key.modifiers = modifiersOf(event.modifiers());
  key.isRepeat = event.isAutoRepeat();
  const int qk = event.key();
  for (const auto& s : kSpecials) {
    if (s.qt == qk) {
      key.code = s.special;
      if (s.special == Key::space) key.text.push_back(' ');
      if (qk == Qt::Key_Backtab) key.modifiers = key.modifiers | Modifiers::shift;
      return key;
    }
  }
  const QString text = event.text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  if (printable) key.text = text.toStdString();
  if (qk >= Qt::Key_A && qk <= Qt::Key_Z) {
    key.code = static_cast<std::uint32_t>('a' + (qk - Qt::Key_A));
  } else if (qk > Qt::Key_Space && qk <= Qt::Key_AsciiTilde) {
    key.code = static_cast<std::uint32_t>(qk);
  } else if (printable) {
    const auto ucs = text.toUcs4();
    key.code = ucs.isEmpty() ? static_cast<std::uint32_t>(Key::none) : static_cast<std::uint32_t>(QChar::toLower(ucs.front()));
  }
  return key;
}

std::optional<QKeySequence> keySequence(std::string_view keyEquivalent, Modifiers modifiers) {
  if (keyEquivalent.empty()) return QKeySequence();
  int qtKey = 0;
  for (const auto& s : kSpecials) {
    if (s.name == keyEquivalent) qtKey = s.qt;
  }
  if (qtKey == 0) {
    const QString text = QString::fromUtf8(keyEquivalent.data(), static_cast<qsizetype>(keyEquivalent.size()));
    const auto ucs = text.toUcs4();
    if (ucs.size() != 1) return std::nullopt;
    const char32_t c = ucs.front();
    if (c >= 'a' && c <= 'z') {
      qtKey = Qt::Key_A + static_cast<int>(c - 'a');
    } else if (c >= 'A' && c <= 'Z') {
      // An upper-case equivalent means Shift, as on the desktop the application comes from.
      qtKey = Qt::Key_A + static_cast<int>(c - 'A');
      modifiers = modifiers | Modifiers::shift;
    } else if (c > 0x20 && c < 0x7f) {
      qtKey = static_cast<int>(c);
    } else {
      return std::nullopt;
    }
  }
  return QKeySequence(QKeyCombination(qtModifiers(modifiers), static_cast<Qt::Key>(qtKey)));
}

}  // namespace platform::host
