#pragma once
// Members read by class, for answers whose records mix strict and tolerant members:
// - required: the key must hold a value of the type (missing, null or another type fails);
// - lenient: missing, null or another type gives nothing, never a failure (the caller's default);
// - optional: missing or null gives nothing, another type fails.
// A count is a JSON integer or a number without fraction within ±2^53 (14.0 reads; 14.5 and "14"
// are of another type); a real is any JSON number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Skorvel/ControlPlane/StrictJson.h"

namespace skorvel::controlplane {

enum class MemberClass { required, lenient, optional };

Read<std::optional<std::string>> stringMember(JsonElement object, std::string_view key, MemberClass memberClass);
Read<std::optional<std::int64_t>> countMember(JsonElement object, std::string_view key, MemberClass memberClass);
Read<std::optional<double>> realMember(JsonElement object, std::string_view key, MemberClass memberClass);

// The count a JSON value holds, by the rule above.
std::optional<std::int64_t> countValue(JsonElement value);

// The same reads on a member already found (nothing: missing or null); texts borrow from the
// document.
Read<std::optional<std::string_view>> readString(std::optional<JsonElement> value, std::string_view key,
                                                 MemberClass memberClass);
Read<std::optional<std::int64_t>> readCount(std::optional<JsonElement> value, std::string_view key,
                                            MemberClass memberClass);
Read<std::optional<double>> readReal(std::optional<JsonElement> value, std::string_view key, MemberClass memberClass);
Read<std::optional<bool>> readBool(std::optional<JsonElement> value, std::string_view key, MemberClass memberClass);
// A date as requiredDate reads it; a text that is not such a date fails (lenient: gives nothing) with
// "is not a date-time with whole seconds and a zone".
Read<std::optional<platform::foundation::Date>> readDate(std::optional<JsonElement> value, std::string_view key,
                                                         MemberClass memberClass);

// The members of one record, found once: a record read member by member then costs a look at a
// short list per read instead of a walk over the record. The first member of a key counts, as for
// object[key]; a record that is not an object has none.
class RecordMembers {
 public:
  explicit RecordMembers(JsonElement record);
  bool isObject() const { return isObject_; }
  // The member under `key`, unless it is missing or null.
  std::optional<JsonElement> present(std::string_view key) const;

 private:
  struct Member {
    std::string_view key;
    JsonElement value;
  };
  static constexpr std::size_t keptMembers = 40;
  Member members_[keptMembers];
  std::size_t count_ = 0;
  bool overflow_ = false;  // more members than kept: look-ups walk the record
  bool isObject_ = false;
  JsonElement record_;
};

}  // namespace skorvel::controlplane
