#pragma once
// A part of the Evals page that builds its body again only when its key changes, and whose
// painted pixels are kept while it stands still: a keystroke in the search field or an edit of
// the gates re-renders the page, but the panes it did not change keep their elements, their
// measured sizes and their pictures.
//
// The key holds everything the part shows. Actions are left out: the page's actions call the
// same application and view model for as long as the page lives. The body reads no observable
// state; what it shows comes from the key.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "Platform/UI/Component.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Shape.h"

namespace skorvel {

namespace evalsstill {
// How many times still parts have built their bodies in this process (tests).
inline std::atomic<std::uint64_t> bodyCount{0};
}  // namespace evalsstill

template <class Key>
struct EvalsStillPart {
  Key key;
  std::function<platform::ui::View()> make;
  // How far outside its frame the part draws.
  double reach = 0;
  // The opaque colour the part stands on, painted under it inside the picture: text antialiased
  // onto clear pixels would not blend as it does onto the page.
  std::optional<platform::ui::Color> backdrop;

  platform::ui::View body(platform::ui::Context&) const {
    ++evalsstill::bodyCount;
    platform::ui::View content = make ? make() : platform::ui::View();
    if (backdrop) content = content.background(platform::ui::Rectangle().fill(*backdrop));
    return platform::ui::keptPicture(std::move(content), reach);
  }
  friend bool operator==(const EvalsStillPart& a, const EvalsStillPart& b) {
    return a.reach == b.reach && a.backdrop == b.backdrop && a.key == b.key;
  }
};

template <class Key>
platform::ui::View evalsStillPart(Key key, std::function<platform::ui::View()> make, double reach = 0,
                                  std::optional<platform::ui::Color> backdrop = std::nullopt) {
  return platform::ui::View(EvalsStillPart<Key>{std::move(key), std::move(make), reach, backdrop});
}

}  // namespace skorvel
