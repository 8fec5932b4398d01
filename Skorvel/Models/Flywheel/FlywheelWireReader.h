#pragma once
// Strict reading of the control plane's flywheel bodies, with the control plane's typed reads
// (ControlPlane/JsonMemberClasses.h). Keys are matched as the bodies' snake_case
// names and, converted to camel case, as camel-case keys ("case_count" also matches "caseCount").
// A required key that is missing, null or of another JSON type, a count that is not a whole number
// within 2^53, or a date that is not an internet date-time in whole seconds with a zone fails the
// body; the first failure is kept with the wire key path ("eval_sets[0].slug"), never a value.
// Errors are sticky: after the first one reads give empty values and the caller checks `failed()`.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Json.h"
#include "Skorvel/ControlPlane/StrictJson.h"
#include "Skorvel/Models/Flywheel/FlywheelAPIError.h"

namespace skorvel::flywheelwire {

// "case_count" -> "caseCount": inner underscores go, the letter after them is upper-cased; leading
// and trailing underscores stay.
std::string camelCaseKey(std::string_view snake);

class WireReader {
 public:
  bool failed() const { return error_.has_value(); }
  const std::optional<FlywheelDecodingError>& error() const { return error_; }

  // Where a value sits: a key of an object or an index of an array, below its parent.
  struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
  };
  void fail(FlywheelDecodingError::Problem problem, const Path& at);

 private:
  std::optional<FlywheelDecodingError> error_;
};

// One JSON object of a body. Keeps references to its reader and its parent's path: children live
// inside their parent's scope.
class WireObject {
 public:
  using Element = simdjson::dom::element;
  using Path = WireReader::Path;

  // `element` must be an object (else the reader fails at `path`).
  WireObject(WireReader& reader, Element element, Path path);
  bool failed() const { return reader_.failed(); }

  std::string string(std::string_view key);
  std::optional<std::string> optionalString(std::string_view key);
  std::int64_t count(std::string_view key);
  std::optional<double> optionalNumber(std::string_view key);
  bool flag(std::string_view key);
  platform::foundation::Date date(std::string_view key);
  std::optional<platform::foundation::Date> optionalDate(std::string_view key);
  // Checks a required key that is not read further.
  void requireString(std::string_view key) { (void)string(key); }
  std::optional<std::vector<std::string>> optionalStrings(std::string_view key);

  // Calls `read(WireObject&)` on the object under `key`.
  template <class Read>
  void object(std::string_view key, Read&& read) {
    auto value = required(key);
    if (!value) return;
    WireObject child(reader_, *value, Path{&path_, key});
    if (!reader_.failed()) read(child);
  }

  // Calls `read(WireObject&)` on each object of the array under `key`, in order, until one fails.
  template <class Read>
  void objects(std::string_view key, Read&& read) {
    auto array = requiredArray(key);
    if (!array) return;
    Path arrayPath{&path_, key};
    std::size_t index = 0;
    for (Element element : *array) {
      WireObject child(reader_, element, Path{&arrayPath, {}, index++, true});
      if (reader_.failed()) return;
      read(child);
      if (reader_.failed()) return;
    }
  }

  // The number of elements under `key` (0 when it is not an array), for reserving.
  std::size_t arraySize(std::string_view key);

 private:
  std::optional<Element> lookup(std::string_view key) const;
  std::optional<Element> present(std::string_view key);   // missing or null: nothing
  std::optional<Element> required(std::string_view key);  // missing or null: fails
  std::optional<simdjson::dom::array> requiredArray(std::string_view key);
  void fail(FlywheelDecodingError::Problem problem, std::string_view key);
  template <class T>
  std::optional<T> typed(std::string_view key, std::optional<Element> value, controlplane::Read<std::optional<T>> read);

  WireReader& reader_;
  simdjson::dom::object object_;
  Path path_;
};

}  // namespace skorvel::flywheelwire
