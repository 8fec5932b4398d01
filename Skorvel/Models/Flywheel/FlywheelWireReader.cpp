/*
 * Reads typed values out of simdjson objects and records the first mismatch, with its key path, in
 * the WireReader that a body's objects share. Each read finds its key through lookup, passes
 * present or required to settle missing and null values, and then has typed judge the control
 * plane's strict read. Once the reader holds an error, lookup finds nothing, so later reads fall
 * through to empty values and cannot replace that error.
 */
#include "Skorvel/Models/Flywheel/FlywheelWireReader.h"

#include "Skorvel/ControlPlane/JsonMemberClasses.h"

namespace skorvel::flywheelwire {

namespace pf = platform::foundation;
namespace cp = controlplane;
using cp::MemberClass;
using Problem = FlywheelDecodingError::Problem;

// For example "_case__id_" becomes "_caseId_": the outer underscores are copied, and the inner run
// only marks the next letter. A text of underscores alone comes back as it is.
std::string camelCaseKey(std::string_view snake) {
  if (snake.find('_') == std::string_view::npos) return std::string(snake);
  const auto first = snake.find_first_not_of('_');
  if (first == std::string_view::npos) return std::string(snake);
  const auto last = snake.find_last_not_of('_');
  std::string out(snake.substr(0, first));
  bool upperNext = false;
  for (std::size_t i = first; i <= last; ++i) {
    char c = snake[i];
    if (c == '_') {
      upperNext = true;
      continue;
    }
    // Only a to z change, so a digit after an underscore uses up the mark: "p_9a" gives "p9a".
    if (upperNext && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    upperNext = false;
    out += c;
  }
  out.append(snake.substr(last + 1));
  return out;
}

// Paths link from child to parent, so the chain is gathered from the leaf and written in reverse.
// The root's empty key adds nothing: root, "eval_sets", index 0 and "slug" give
// "eval_sets[0].slug". The text is built here because the Path objects live only on the callers'
// stacks.
void WireReader::fail(Problem problem, const Path& at) {
  if (error_) return;
  std::vector<const Path*> chain;
  for (const Path* p = &at; p; p = p->parent) chain.push_back(p);
  std::string text;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Path& step = **it;
    if (step.isIndex) {
      text += "[" + std::to_string(step.index) + "]";
    } else if (!step.key.empty()) {
      if (!text.empty()) text += '.';
      text.append(step.key);
    }
  }
  error_ = FlywheelDecodingError{problem, std::move(text)};
}

WireObject::WireObject(WireReader& reader, Element element, Path path) : reader_(reader), path_(path) {
  auto object = element.get_object();
  if (object.error()) {
    // Only a body's root has no parent, key or index, so a root of another type is told apart from
    // a nested value of the wrong type.
    reader_.fail(path.parent || !path.key.empty() || path.isIndex ? Problem::wrongType : Problem::notAnObject, path_);
    return;
  }
  object_ = object.value();
}

void WireObject::fail(Problem problem, std::string_view key) { reader_.fail(problem, Path{&path_, key}); }

std::optional<WireObject::Element> WireObject::lookup(std::string_view key) const {
  // After a failed construction object_ is still default-constructed, so it must not be searched.
  if (reader_.failed()) return std::nullopt;
  // The exact name wins even when its value is null: with "case_count" null and "caseCount" 3, the
  // caller gets the null.
  auto exact = object_.at_key(key);
  if (!exact.error()) return exact.value();
  // Keys already in camel case match too.
  const std::string wanted = camelCaseKey(key);
  for (auto field : object_)
    if (camelCaseKey(field.key) == wanted) return field.value;
  return std::nullopt;
}

std::optional<WireObject::Element> WireObject::present(std::string_view key) {
  auto value = lookup(key);
  if (!value || value->is_null()) return std::nullopt;
  return value;
}

std::optional<WireObject::Element> WireObject::required(std::string_view key) {
  // lookup also finds nothing on a failed reader, which must not count as a missing key.
  if (reader_.failed()) return std::nullopt;
  auto value = lookup(key);
  if (!value) {
    fail(Problem::missing, key);
    return std::nullopt;
  }
  if (value->is_null()) {
    fail(Problem::null, key);
    return std::nullopt;
  }
  return value;
}

std::optional<simdjson::dom::array> WireObject::requiredArray(std::string_view key) {
  auto value = required(key);
  if (!value) return std::nullopt;
  auto array = value->get_array();
  if (array.error()) {
    fail(Problem::wrongType, key);
    return std::nullopt;
  }
  return array.value();
}

// Never fails the reader, since the size is only a hint; the read that follows reports a wrong
// type.
std::size_t WireObject::arraySize(std::string_view key) {
  auto value = lookup(key);
  if (!value) return 0;
  auto array = value->get_array();
  return array.error() ? 0 : array.value().size();
}

// The typed reads are the control plane's strict ones; a value they refuse is of the wrong type.
template <class T>
std::optional<T> WireObject::typed(std::string_view key, std::optional<Element> value, controlplane::Read<std::optional<T>> read) {
  // An empty value is either absent and optional or already reported by required, so the read's
  // outcome is ignored and nothing is recorded.
  if (!value) return std::nullopt;
  if (!read || !*read) {
    fail(Problem::wrongType, key);
    return std::nullopt;
  }
  return std::move(**read);
}

std::string WireObject::string(std::string_view key) {
  auto value = required(key);
  return std::string(typed(key, value, cp::readString(value, key, MemberClass::required)).value_or(""));
}

std::optional<std::string> WireObject::optionalString(std::string_view key) {
  auto value = present(key);
  auto text = typed(key, value, cp::readString(value, key, MemberClass::optional));
  if (!text) return std::nullopt;
  return std::string(*text);
}

std::int64_t WireObject::count(std::string_view key) {
  // A whole number, also when written with a fraction or an exponent ("12.0", "1e3"), within 2^53.
  auto value = required(key);
  // The 0 also stands for a failed read, so it means a count only while failed() is false.
  return typed(key, value, cp::readCount(value, key, MemberClass::required)).value_or(0);
}

std::optional<double> WireObject::optionalNumber(std::string_view key) {
  auto value = present(key);
  return typed(key, value, cp::readReal(value, key, MemberClass::optional));
}

bool WireObject::flag(std::string_view key) {
  auto value = required(key);
  return typed(key, value, cp::readBool(value, key, MemberClass::required)).value_or(false);
}

std::optional<pf::Date> WireObject::optionalDate(std::string_view key) {
  auto value = present(key);
  // The text check comes first so that a number is reported as a wrong type and only an unreadable
  // text as notADate. An absent value returns here without an error.
  if (!typed(key, value, cp::readString(value, key, MemberClass::optional))) return std::nullopt;
  auto date = cp::readDate(value, key, MemberClass::optional);
  if (!date) fail(Problem::notADate, key);
  return date ? *date : std::nullopt;
}

pf::Date WireObject::date(std::string_view key) {
  // required records a missing or null key, which optionalDate would let pass.
  if (!required(key)) return 0;
  return optionalDate(key).value_or(0);
}

// Missing or null gives no list, while an empty array gives an empty one. One refused element
// drops the whole list and is reported with its index, as in "key[2]" for the third.
std::optional<std::vector<std::string>> WireObject::optionalStrings(std::string_view key) {
  auto value = present(key);
  if (!value) return std::nullopt;
  auto array = value->get_array();
  if (array.error()) {
    fail(Problem::wrongType, key);
    return std::nullopt;
  }
  std::vector<std::string> texts;
  texts.reserve(array.value().size());
  Path arrayPath{&path_, key};
  std::size_t index = 0;
  for (Element element : array.value()) {
    auto text = cp::readString(element, {}, MemberClass::required);
    if (!text) {
      reader_.fail(Problem::wrongType, Path{&arrayPath, {}, index, true});
      return std::nullopt;
    }
    texts.emplace_back(**text);
    ++index;
  }
  return texts;
}

}  // namespace skorvel::flywheelwire
