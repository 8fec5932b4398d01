#pragma once
// The sessions the user marked for follow-up, by trace id. Views observe `traceIDs`; every mark or
// unmark writes the whole sorted list of ids under one key of the user defaults, so marks survive
// a restart. Main thread only.
#include <set>
#include <string>
#include <string_view>

#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Observable.h"

namespace skorvel {

class SessionFollowUpStore : public platform::ui::Observable {
 public:
  // The ids are stored as array data under this one key; an id never becomes a key name.
  static constexpr std::string_view defaultsKey = "zolva.session.followUp.traceIDs";

  // Reads the stored ids; a missing key or one that does not hold a list of texts gives none.
  explicit SessionFollowUpStore(platform::services::UserDefaults& defaults);

  // The one store of the process, over the standard user defaults, made on first use.
  static SessionFollowUpStore& shared();

  platform::ui::Tracked<std::set<std::string>> traceIDs;

  bool isMarked(const std::string& traceID) const { return traceIDs.get().contains(traceID); }

  // Marks or unmarks; observers are told and the sorted list is written on every call, also when
  // the id already was in the wanted state.
  void setMarked(bool marked, const std::string& traceID);

 private:
  platform::services::UserDefaults& defaults_;
};

}  // namespace skorvel
