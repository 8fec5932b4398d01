/*
 * Turns the text of --keys into key presses. parseKeyList cuts the list at its commas and hands
 * each name to parseKeyName, which takes off the modifiers, then tries the named keys and at last
 * a single character. The first name that fails ends the whole list with an error that lists the
 * choices, so no part of a list is returned.
 */
#include "tools/snapshot/SnapshotKeys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace skorvel::snapshot {

namespace {

using platform::host::Key;
using platform::host::Modifiers;

// Folds only A to Z, so names match in any letter case whatever the locale.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Comma needs a name because ',' separates the list. The last three have their character as code.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 21> kNamedKeys{{
    {"Return", Key::returnKey},   {"Enter", Key::returnKey},         {"Escape", Key::escape},
    {"Esc", Key::escape},         {"Tab", Key::tab},                 {"Space", Key::space},
    {"Delete", Key::deleteKey},   {"Backspace", Key::deleteKey},     {"ForwardDelete", Key::deleteForward},
    {"Left", Key::leftArrow},     {"Right", Key::rightArrow},        {"Up", Key::upArrow},
    {"Down", Key::downArrow},     {"Home", Key::home},               {"End", Key::end},
    {"PageUp", Key::pageUp},      {"PageDown", Key::pageDown},       {"Clear", Key::clear},
    {"Comma", std::uint32_t(',')}, {"Period", std::uint32_t('.')}, {"Plus", std::uint32_t('+')},
}};

constexpr std::array<std::pair<std::string_view, Modifiers>, 7> kModifiers{{
    {"Cmd", Modifiers::command},
    {"Command", Modifiers::command},
    {"Ctrl", Modifiers::command},
    {"Shift", Modifiers::shift},
    {"Alt", Modifiers::option},
    {"Option", Modifiers::option},
    {"Meta", Modifiers::control},
}};

// One code point of UTF-8 filling the whole text, if that is what it is.
std::optional<char32_t> singleCodePoint(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto b = static_cast<unsigned char>(s[0]);
  // The lead byte tells the length; 0 marks a byte that cannot start a character. For "é" (C3 A9),
  // C3 >> 5 is 6, so the length is 2.
  std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || s.size() != length) return std::nullopt;
  // Keeps the lead byte's payload: C3 & 1F is 3, and with the 29 from A9 the loop below makes E9.
  char32_t cp = length == 1 ? b : b & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c >> 6) != 0x2) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Control characters are refused; such keys have to be given by name.
  if (cp < 0x20 || cp == 0x7F) return std::nullopt;
  return cp;
}

std::string describeChoices() {
  std::string out = "a single character or one of";
  for (const auto& [name, code] : kNamedKeys) out += " " + std::string(name);
  out += ", after any of Cmd+ Ctrl+ Shift+ Alt+ Option+ Meta+";
  return out;
}

std::unexpected<std::string> badKey(std::string_view name) {
  return std::unexpected("unknown key \"" + std::string(name) + "\" (keys: " + describeChoices() + ")");
}

}  // namespace

std::expected<Key, std::string> parseKeyName(std::string_view name) {
  Key key;
  std::string_view rest = name;
  // Modifiers come first, each followed by '+'; a last '+' on its own is the plus key.
  for (;;) {
    const auto plus = rest.find('+');
    // In "Cmd++" the first plus ends the modifier and leaves "+", whose plus is last and so is the
    // key.
    if (plus == std::string_view::npos || plus + 1 == rest.size()) break;
    const std::string_view part = rest.substr(0, plus);
    bool known = false;
    for (const auto& [modifierName, modifier] : kModifiers) {
      if (sameLetters(part, modifierName)) {
        key.modifiers = key.modifiers | modifier;
        known = true;
      }
    }
    if (!known) return badKey(name);
    rest = rest.substr(plus + 1);
  }
  // Shift and Alt still type text; a key with the command or control modifier carries none.
  const bool typesText = !has(key.modifiers, Modifiers::command) && !has(key.modifiers, Modifiers::control);
  for (const auto& [keyName, code] : kNamedKeys) {
    if (!sameLetters(rest, keyName)) continue;
    key.code = code;
    if (typesText && code == Key::space) key.text = " ";
    if (typesText && code < 0x80) key.text = std::string(1, char(code));
    return key;
  }
  const auto cp = singleCodePoint(rest);
  if (!cp) return badKey(name);
  const bool upper = *cp >= 'A' && *cp <= 'Z';
  // The code is always the lower-case letter: "F" and "Shift+f" both give code 'f', Shift and the
  // text "F".
  const char32_t lower = upper ? *cp - 'A' + 'a' : *cp;
  // A lone upper-case letter is typed with Shift; after modifiers a letter's case means nothing
  // ("Cmd+F" is Cmd and the F key).
  if (upper && key.modifiers == Modifiers::none) key.modifiers = Modifiers::shift;
  key.code = std::uint32_t(lower);
  if (typesText) {
    const bool shifted = has(key.modifiers, Modifiers::shift) && lower >= 'a' && lower <= 'z';
    key.text = shifted ? std::string(1, char(lower - 'a' + 'A')) : std::string(rest);
  }
  return key;
}

std::expected<std::vector<Key>, std::string> parseKeyList(std::string_view list) {
  std::vector<Key> keys;
  if (list.empty()) return std::unexpected(std::string("--keys needs at least one key name"));
  std::size_t start = 0;
  for (;;) {
    const auto comma = list.find(',', start);
    // An empty name, as in "a,,b" or after a last comma, reaches parseKeyName and is refused as an
    // unknown key.
    const std::string_view name = list.substr(start, comma == std::string_view::npos ? list.size() - start : comma - start);
    auto key = parseKeyName(name);
    if (!key) return std::unexpected(key.error());
    keys.push_back(std::move(*key));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return keys;
}

}  // namespace skorvel::snapshot
