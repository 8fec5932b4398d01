#pragma once
// A part of the observatory that renders again only when its key changes, or when something its
// body reads from an observable changes. A replay step re-renders the observatory five times a
// second; the cards that show the whole snapshot keep their elements, their measured sizes and
// their cached shadows instead of being built anew each time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <tuple>

#include "Platform/UI/Component.h"

namespace skorvel::observatory {

// How many times memoised parts have built their bodies in this process (tests).
inline std::atomic<std::uint64_t> memoBodyCount{0};

template <class... Key>
struct Memo {
  // Everything the body uses that no observable tracks: the snapshot, the palette, page state.
  std::tuple<Key...> key;
  // Builds the part; runs inside this component, so what it reads is observed here.
  std::function<platform::ui::View()> make;

  platform::ui::View body(platform::ui::Context&) const {
    ++memoBodyCount;
    return make ? make() : platform::ui::View();
  }
  friend bool operator==(const Memo& a, const Memo& b) { return a.key == b.key; }
};

template <class... Key>
platform::ui::View memo(std::function<platform::ui::View()> make, Key... key) {
  return platform::ui::View(Memo<Key...>{std::tuple<Key...>(std::move(key)...), std::move(make)});
}

}  // namespace skorvel::observatory
