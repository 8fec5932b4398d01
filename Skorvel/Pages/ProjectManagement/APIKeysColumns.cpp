#include "Skorvel/Pages/ProjectManagement/APIKeysColumns.h"

#include <algorithm>
#include <string>

#include "Platform/UI/TextWidth.h"
#include "Skorvel/Pages/ProjectManagement/APIKeysTexts.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
using C = APIKeysColumns;

APIKeysTextWidths APIKeysTextWidths::of(std::span<const IngestKey> keys) {
  APIKeysTextWidths out;
  auto& w = out.widths;
  auto widen = [&](C::Column c, double width) { w[c] = std::max(w[c], width); };
  for (std::size_t c = 0; c + 1 < C::count; ++c) widen(C::Column(c), ui::oneLineTextWidth(C::titles[c], LinearType::meta));
  for (const IngestKey& key : keys) {
    widen(C::name, ui::oneLineTextWidth(key.name, LinearType::bodyEm));
    widen(C::key, ui::oneLineTextWidth(key.maskedKey, LinearType::monoSm));
    widen(C::status, LinearStatusPill::idealWidth(std::string(displayName(key.status))));
    widen(C::created, ui::oneLineTextWidth(apiKeyDateText(key.createdAt), LinearType::body));
    widen(C::lastUsed, ui::oneLineTextWidth(apiKeyLastUsedText(key), LinearType::body));
    widen(C::createdBy, ui::oneLineTextWidth(key.createdBy, LinearType::body));
    if (key.status == KeyStatus::active) widen(C::revoke, ui::oneLineTextWidth("Revoke", LinearType::meta));
  }
  return out;
}

APIKeysColumns APIKeysColumns::fitting(double tableWidth, const APIKeysTextWidths& wanted) {
  auto nameRoom = [tableWidth](const C& c) {
    double used = padding;
    for (std::size_t i = 0; i < count; ++i)
      if (i != name && c.widths[i] > 0) used += c.widths[i] + spacing;
    return tableWidth - used;
  };
  const auto& want = wanted.widths;
  const double nameWhole = want[name] > 0 ? std::min(want[name], nameMaximum) : standardWidths[name];
  C standard;
  for (std::size_t i = 0; i < count; ++i) standard.widths[i] = standardWidths[i];
  C toTexts = standard;
  for (std::size_t i = 0; i < count; ++i)
    if (want[i] > 0) toTexts.widths[i] = std::min(want[i], standardWidths[i]);
  C noCreatedBy = toTexts;
  noCreatedBy.widths[createdBy] = 0;
  C noLastUsed = noCreatedBy;
  noLastUsed.widths[lastUsed] = 0;
  auto finished = [&](C c) {
    c.widths[name] = std::max(0.0, nameRoom(c));
    return c;
  };
  for (const C& c : {standard, toTexts, noCreatedBy, noLastUsed})
    if (nameRoom(c) >= nameWhole) return finished(c);
  // The key is cut in the middle before the name is cut at its end.
  C cutKey = noLastUsed;
  cutKey.widths[key] = std::clamp(cutKey.widths[key] - (nameWhole - nameRoom(cutKey)), std::min(keyMinimum, cutKey.widths[key]), cutKey.widths[key]);
  if (nameRoom(cutKey) >= nameMinimum) return finished(cutKey);
  C noKey = noLastUsed;
  noKey.widths[key] = 0;
  if (nameRoom(noKey) >= nameMinimum) return finished(noKey);
  C noCreated = noKey;
  noCreated.widths[created] = 0;
  return finished(noCreated);
}

}  // namespace skorvel
