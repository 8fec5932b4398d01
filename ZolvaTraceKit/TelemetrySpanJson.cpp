/*
 * Turns telemetry spans and attribute values into JSON text and back. A decode parses the text
 * with simdjson, then walks the element tree with functions that check types and carry a Path, a
 * stack-linked trail of where they are. A failed check throws DecodeFailure, which parseAndDecode
 * or decodeSpanRuns turns into an error value. SharedBlocks travels through a batch so that
 * neighbouring spans can share resource attributes and scopes. An encode first checks that its
 * doubles are finite and then writes, so a refused value leaves the writer untouched. The write
 * functions and decode functions must agree on key names and nesting.
 */
#include "ZolvaTraceKit/TelemetrySpanJson.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "Platform/Foundation/JsonTypeWords.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/NumberText.h"
#include "ZolvaTraceKit/TelemetrySpanJsonDom.h"

namespace zolva::tracekit {

using simdjson::dom::element;
using simdjson::dom::element_type;
using platform::foundation::JsonWriter;

// The switch has no default, so a compiler can warn when a new kind lacks a name; the last return
// covers a value outside the enumerators.
std::string_view kindName(TelemetryJsonError::Kind kind) {
  switch (kind) {
    case TelemetryJsonError::Kind::keyNotFound: return "keyNotFound";
    case TelemetryJsonError::Kind::valueNotFound: return "valueNotFound";
    case TelemetryJsonError::Kind::typeMismatch: return "typeMismatch";
    case TelemetryJsonError::Kind::dataCorrupted: return "dataCorrupted";
  }
  return "dataCorrupted";
}

std::string TelemetryJsonError::description() const {
  // An empty path means the failure is at the top of the document, shown as "<root>". A span
  // without its idHi gives "keyNotFound at traceId.idHi: No value associated with key "idHi"."
  return fmt::format("{} at {}: {}", kindName(kind), codingPath.empty() ? "<root>" : codingPath, message);
}

std::string TelemetryJsonError::plainText() const {
  // At the top of the document there is no place to name, so the problem stands alone. Otherwise
  // the text reads like "traceId.idHi: missing".
  return codingPath.empty() ? problem : codingPath + ": " + problem;
}

namespace {

// The path to the value being decoded, as a chain of stack frames: nothing is allocated unless a
// failure needs the text.
struct Path {
  // Null marks the root frame, which adds nothing to the text.
  const Path* parent = nullptr;
  std::string_view key;
  std::size_t index = 0;
  bool isIndex = false;

  // A child keeps a pointer to this frame and a view of the key, so both must outlive it. Passing
  // a temporary child as a call argument is fine, because it lives until the call returns.
  Path child(std::string_view k) const { return Path{this, k, 0, false}; }
  Path child(std::size_t i) const { return Path{this, {}, i, true}; }

  // Frames link from leaf to root, so they are collected first and then joined in reverse. The
  // frames "events", index 2 and "name" give "events[2].name".
  std::string text() const {
    std::vector<const Path*> chain;
    // The loop stops at the frame without a parent, so the root is left out and its own text is
    // empty, which is what description() and plainText() test for.
    for (const Path* p = this; p->parent; p = p->parent) chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if ((*it)->isIndex) {
        out += fmt::format("[{}]", (*it)->index);
      } else {
        // A dot goes between keys and after an index, but not at the very start: a key "name"
        // under index 0 of a root array gives "[0].name".
        if (!out.empty()) out.push_back('.');
        out += (*it)->key;
      }
    }
    return out;
  }
};

// Carries an error out of nested decode calls. The decode functions below may throw it, so they
// must run inside a try block that catches it, as in parseAndDecode and decodeSpanRuns.
struct DecodeFailure {
  TelemetryJsonError error;
};

[[noreturn]] void fail(TelemetryJsonError::Kind kind, const Path& path, std::string message, std::string problem) {
  // The path becomes text here, while the frames it points through still exist. The thrown error
  // owns its strings and can outlive both the stack and the parsed document.
  throw DecodeFailure{TelemetryJsonError{kind, path.text(), std::move(message), std::move(problem)}};
}

// What a value must be: its name in the technical message and in a user's words.
struct Expected {
  std::string_view typeName;
  std::string_view words;
};
constexpr Expected kObject{"Dictionary<String, Any>", "an object"};
constexpr Expected kArray{"Array<Any>", "an array"};
constexpr Expected kString{"String", "text"};
constexpr Expected kBool{"Bool", "true or false"};
constexpr Expected kUInt64{"UInt64", "a whole number from 0 to 18446744073709551615"};
constexpr Expected kInt64{"Int64", "a whole number"};
constexpr Expected kUInt8{"UInt8", "a whole number from 0 to 255"};
constexpr Expected kDouble{"Double", "a number"};

// simdjson splits numbers into three types by how they were parsed, but JSON has one number type,
// so the message uses one wording for them.
std::string_view jsonTypeText(element_type type) {
  switch (type) {
    case element_type::ARRAY: return "an array";
    case element_type::OBJECT: return "a dictionary";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE: return "a number";
    case element_type::STRING: return "a string";
    case element_type::BOOL: return "a bool";
    case element_type::NULL_VALUE: return "null";
  }
  return "a value";
}

// Reports a value of the wrong JSON type. Null gets its own kind, valueNotFound, so a caller can
// tell an empty value from a wrong one. A number of the right type but out of range goes to
// doesNotFit instead.
[[noreturn]] void mismatch(const element& e, const Path& path, Expected expected) {
  const std::string problem =
      fmt::format("expected {}, got {}", expected.words, platform::foundation::jsonTypeWords(e.type()));
  if (e.type() == element_type::NULL_VALUE) {
    fail(TelemetryJsonError::Kind::valueNotFound, path,
         fmt::format("Expected {} value but found null instead.", expected.typeName), problem);
  }
  fail(TelemetryJsonError::Kind::typeMismatch, path,
       fmt::format("Expected to decode {} but found {} instead.", expected.typeName, jsonTypeText(e.type())),
       problem);
}

// The element must be a number: the default branch reads it as a double without checking. Callers
// get here after a type switch or a successful asUInt64.
std::string numberText(const element& e) {
  switch (e.type()) {
    case element_type::INT64: return fmt::format("{}", e.get_int64().value_unsafe());
    case element_type::UINT64: return fmt::format("{}", e.get_uint64().value_unsafe());
    default: return platform::foundation::shortestDoubleText(e.get_double().value_unsafe());
  }
}

// Reports a number that the target type can't hold exactly. Trace flags of 256 give "Parsed JSON
// number <256> does not fit in UInt8."
[[noreturn]] void doesNotFit(const element& e, const Path& path, Expected expected) {
  fail(TelemetryJsonError::Kind::dataCorrupted, path,
       fmt::format("Parsed JSON number <{}> does not fit in {}.", numberText(e), expected.typeName),
       fmt::format("expected {}, got {}", expected.words, numberText(e)));
}

// The type test is what makes value_unsafe valid on the next line, since that call skips
// simdjson's own check. The other readers below keep the same order.
simdjson::dom::object asObject(const element& e, const Path& path) {
  if (e.type() != element_type::OBJECT) mismatch(e, path, kObject);
  return e.get_object().value_unsafe();
}

simdjson::dom::array asArray(const element& e, const Path& path) {
  if (e.type() != element_type::ARRAY) mismatch(e, path, kArray);
  return e.get_array().value_unsafe();
}

// The view points into the parser's string storage, not into a copy, so it must be used or copied
// before the parser is reused or destroyed.
std::string_view asStringView(const element& e, const Path& path) {
  if (e.type() != element_type::STRING) mismatch(e, path, kString);
  return e.get_string().value_unsafe();
}

bool asBool(const element& e, const Path& path) {
  if (e.type() != element_type::BOOL) mismatch(e, path, kBool);
  return e.get_bool().value_unsafe();
}

// Powers of two are exact as doubles, while the largest 64-bit integers are not. The range checks
// therefore compare with a strict "<" against the first value that is too large.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// simdjson reports an integer as INT64 when it fits and as UINT64 above that range, so an ordinary
// 5 comes through the INT64 case. Here -1 and 1.5 are refused, and 1e3 reads as 1000.
std::uint64_t asUInt64(const element& e, const Path& path) {
  switch (e.type()) {
    case element_type::UINT64: return e.get_uint64().value_unsafe();
    case element_type::INT64: {
      std::int64_t v = e.get_int64().value_unsafe();
      if (v < 0) doesNotFit(e, path, kUInt64);
      return static_cast<std::uint64_t>(v);
    }
    case element_type::DOUBLE: {
      // An integral number written with a fraction or exponent still reads when it is exact.
      double d = e.get_double().value_unsafe();
      // The range test must come before the cast, because converting an out-of-range double to an
      // integer is undefined behaviour. Written as a negation, it would also refuse a NaN. A
      // double equal to 2^64 fails the strict upper bound.
      if (!(d >= 0 && d < kTwoTo64) || std::trunc(d) != d) doesNotFit(e, path, kUInt64);
      return static_cast<std::uint64_t>(d);
    }
    default: mismatch(e, path, kUInt64);
  }
}

std::int64_t asInt64(const element& e, const Path& path) {
  switch (e.type()) {
    case element_type::INT64: return e.get_int64().value_unsafe();
    // simdjson uses UINT64 just for integers above the signed range, so no value of this type can
    // fit. The call doesn't return, so control can't fall into the next case.
    case element_type::UINT64: doesNotFit(e, path, kInt64);
    case element_type::DOUBLE: {
      double d = e.get_double().value_unsafe();
      // The lower bound is inclusive because -2^63 is itself a valid int64, while 2^63 is one past
      // the largest.
      if (!(d >= -kTwoTo63 && d < kTwoTo63) || std::trunc(d) != d) doesNotFit(e, path, kInt64);
      return static_cast<std::int64_t>(d);
    }
    default: mismatch(e, path, kInt64);
  }
}

// Takes a number in whichever form it was parsed, so a time written as 5 reads as 5.0. Integers
// beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
double asDouble(const element& e, const Path& path) {
  switch (e.type()) {
    case element_type::INT64: return static_cast<double>(e.get_int64().value_unsafe());
    case element_type::UINT64: return static_cast<double>(e.get_uint64().value_unsafe());
    case element_type::DOUBLE: return e.get_double().value_unsafe();
    default: mismatch(e, path, kDouble);
  }
}

// The absent key is added to the path, so the error names the place where the value was expected
// and not just the object around it.
[[noreturn]] void missingKey(const Path& object, std::string_view key) {
  Path p = object.child(key);
  fail(TelemetryJsonError::Kind::keyNotFound, p, fmt::format("No value associated with key \"{}\".", key),
       "missing");
}

// Looks up a required member.
element required(const simdjson::dom::object& o, const Path& path, std::string_view key) {
  // With duplicate keys the lookup gives the first one. A null member counts as present here and
  // then fails in the reader that gets it, as valueNotFound rather than keyNotFound.
  element e;
  if (o.at_key(key).get(e) != simdjson::SUCCESS) missingKey(path, key);
  return e;
}

// An optional member: absent when missing or null.
std::optional<element> optionalMember(const simdjson::dom::object& o, std::string_view key) {
  element e;
  // The lookup result is tested first because `e` holds nothing usable when the key was not found.
  if (o.at_key(key).get(e) != simdjson::SUCCESS || e.type() == element_type::NULL_VALUE) return std::nullopt;
  return e;
}

using detail::KeyMemo;

// Declared early because attribute values and attribute maps decode each other through the "set"
// case. The memo is passed for a span's own attributes and its resource's; the other callers leave
// it null.
TelemetryAttributes decodeAttributes(const element& e, const Path& path, KeyMemo* memo = nullptr);

// Used for attribute values and for the span status, both of which name their case by a single
// key.
constexpr std::string_view kOneKeyMessage = "Invalid number of keys found, expected one.";
constexpr std::string_view kOneKeyProblem = "expected an object with exactly one of its known keys";

// The case keys of an attribute value, the common ones first.
using ValueKind = TelemetryAttributeValue::Kind;
constexpr std::pair<std::string_view, ValueKind> kValueKinds[] = {
    {"string", ValueKind::string},           {"int", ValueKind::intValue},
    {"double", ValueKind::doubleValue},      {"bool", ValueKind::boolValue},
    {"stringArray", ValueKind::stringArray}, {"intArray", ValueKind::intArray},
    {"doubleArray", ValueKind::doubleArray}, {"boolArray", ValueKind::boolArray},
    {"array", ValueKind::array},             {"set", ValueKind::set}};

// Returns nothing for an unknown key, which decodeAttributeValue then ignores instead of failing.
std::optional<ValueKind> valueKindOf(std::string_view key) {
  for (const auto& [name, kind] : kValueKinds)
    if (name == key) return kind;
  return std::nullopt;
}

// The array at `path`, each element read by `readOne(element, its path)`.
template <class T, class ReadOne>
std::vector<T> listOf(const element& e, const Path& path, ReadOne&& readOne) {
  auto a = asArray(e, path);
  std::vector<T> items;
  // simdjson caps the size it reports for very large arrays, so this is a hint for the allocation,
  // not a count to rely on.
  items.reserve(a.size());
  std::size_t i = 0;
  // The T(...) conversion turns a borrowed string view into an owned string when T is std::string.
  // The index goes into the path, so a bad third item is reported under "[2]".
  for (element item : a) items.push_back(T(readOne(item, path.child(i++))));
  return items;
}

// Reads the form {"int":{"_0":5}}: an object whose key names the case, holding an object whose
// "_0" is the payload. If the payload is text instead, the error path ends in "int._0". Nested
// arrays and sets recurse through here, and the depth limit given to the parser in parsePadded
// bounds that recursion.
TelemetryAttributeValue decodeAttributeValue(const element& e, const Path& path) {
  using Kind = TelemetryAttributeValue::Kind;
  auto object = asObject(e, path);
  int found = 0;
  // A placeholder until a case key is seen; the check on `found` keeps it from being used as a
  // result.
  Kind kind = Kind::string;
  element payloadHolder;
  std::string_view caseKey;
  for (auto field : object) {
    const std::optional<Kind> k = valueKindOf(field.key);
    if (k) {
      // Duplicates count too, so two "int" keys are refused just like an "int" beside a "bool". An
      // unknown key doesn't count, and {"int":{"_0":5},"note":1} reads as 5.
      ++found;
      kind = *k;
      payloadHolder = field.value;
      caseKey = field.key;
    }
  }
  if (found != 1) {
    fail(TelemetryJsonError::Kind::dataCorrupted, path, std::string(kOneKeyMessage), std::string(kOneKeyProblem));
  }

  // This frame and payloadPath are named locals because the deeper frames point at them until the
  // payload is decoded.
  Path casePath = path.child(caseKey);
  auto holder = asObject(payloadHolder, casePath);
  Path payloadPath = casePath.child(std::string_view("_0"));
  // The first "_0" member, as a lookup by key would find it, without the general key comparison.
  element payload;
  bool hasPayload = false;
  for (auto field : holder) {
    if (field.key.size() == 2 && field.key[0] == '_' && field.key[1] == '0') {
      payload = field.value;
      hasPayload = true;
      break;
    }
  }
  if (!hasPayload) missingKey(casePath, "_0");

  switch (kind) {
    case Kind::string:
      return TelemetryAttributeValue::makeString(asStringView(payload, payloadPath));
    case Kind::boolValue: return TelemetryAttributeValue::makeBool(asBool(payload, payloadPath));
    case Kind::intValue: return TelemetryAttributeValue::makeInt(asInt64(payload, payloadPath));
    case Kind::doubleValue: return TelemetryAttributeValue::makeDouble(asDouble(payload, payloadPath));
    case Kind::stringArray:
      return TelemetryAttributeValue::makeStringArray(listOf<std::string>(payload, payloadPath, asStringView));
    case Kind::boolArray: return TelemetryAttributeValue::makeBoolArray(listOf<bool>(payload, payloadPath, asBool));
    case Kind::intArray: return TelemetryAttributeValue::makeIntArray(listOf<std::int64_t>(payload, payloadPath, asInt64));
    case Kind::doubleArray:
      return TelemetryAttributeValue::makeDoubleArray(listOf<double>(payload, payloadPath, asDouble));
    // A nested array has one more wrapper than the plain lists:
    // {"array":{"_0":{"values":[{"int":{"_0":1}}]}}}. Its items are full attribute values, so they
    // may differ in kind.
    case Kind::array: {
      auto inner = asObject(payload, payloadPath);
      Path valuesPath = payloadPath.child(std::string_view("values"));
      return TelemetryAttributeValue::makeArray(listOf<TelemetryAttributeValue>(
          required(inner, payloadPath, "values"), valuesPath,
          [](const element& item, const Path& at) { return decodeAttributeValue(item, at); }));
    }
    case Kind::set: {
      auto inner = asObject(payload, payloadPath);
      Path labelsPath = payloadPath.child(std::string_view("labels"));
      return TelemetryAttributeValue::makeSet(decodeAttributes(required(inner, payloadPath, "labels"), labelsPath));
    }
  }
  // The cases above all return, so this is reached just for a kind outside them. It also gives the
  // function an end that doesn't fall off without a value.
  fail(TelemetryJsonError::Kind::dataCorrupted, path, std::string(kOneKeyMessage), std::string(kOneKeyProblem));
}

// Adds the fields to the builder in document order, decoding each value first. finish() must come
// after the last add and before `out` is returned.
TelemetryAttributes decodeAttributes(const element& e, const Path& path, KeyMemo* memo) {
  auto object = asObject(e, path);
  TelemetryAttributes out;
  detail::AttributeMapBuilder builder(out, object.size(), memo);
  for (auto field : object) builder.add(field.key, decodeAttributeValue(field.value, path.child(field.key)));
  builder.finish();
  return out;
}

TelemetryTraceId decodeTraceId(const element& e, const Path& path) {
  auto o = asObject(e, path);
  // Braced initialisers run left to right, so when both halves are missing it is idHi that gets
  // reported.
  return TelemetryTraceId{asUInt64(required(o, path, "idHi"), path.child(std::string_view("idHi"))),
                          asUInt64(required(o, path, "idLo"), path.child(std::string_view("idLo")))};
}

TelemetrySpanId decodeSpanId(const element& e, const Path& path) {
  auto o = asObject(e, path);
  return TelemetrySpanId{asUInt64(required(o, path, "id"), path.child(std::string_view("id")))};
}

TelemetryTraceFlags decodeTraceFlags(const element& e, const Path& path) {
  auto o = asObject(e, path);
  Path p = path.child(std::string_view("options"));
  element v = required(o, path, "options");
  std::uint64_t options = asUInt64(v, p);
  // The value is read at 64 bits and tested before the narrowing cast; without the test 256 would
  // wrap to 0 and 257 to 1.
  if (options > 255) doesNotFit(v, p, kUInt8);
  return TelemetryTraceFlags{static_cast<std::uint8_t>(options)};
}

TelemetryTraceState decodeTraceState(const element& e, const Path& path) {
  auto o = asObject(e, path);
  TelemetryTraceState state;
  // Entries go into the list in document order, and a repeated key stays as a separate entry.
  state.entries = listOf<TelemetryTraceStateEntry>(
      required(o, path, "entries"), path.child(std::string_view("entries")), [](const element& item, const Path& p) {
        auto entry = asObject(item, p);
        return TelemetryTraceStateEntry{
            std::string(asStringView(required(entry, p, "key"), p.child(std::string_view("key")))),
            std::string(asStringView(required(entry, p, "value"), p.child(std::string_view("value"))))};
      });
  return state;
}

TelemetryScope decodeScope(const element& e, const Path& path) {
  auto o = asObject(e, path);
  TelemetryScope scope;
  scope.name = std::string(asStringView(required(o, path, "name"), path.child(std::string_view("name"))));
  // Null and missing both leave the field unset, but a present value of the wrong type still
  // fails.
  if (auto v = optionalMember(o, "version")) {
    scope.version = std::string(asStringView(*v, path.child(std::string_view("version"))));
  }
  if (auto v = optionalMember(o, "schemaUrl")) {
    scope.schemaUrl = std::string(asStringView(*v, path.child(std::string_view("schemaUrl"))));
  }
  if (auto v = optionalMember(o, "attributes")) {
    // An empty object sets the field to an empty map, unlike a missing one. writeSpan keeps that
    // difference by writing "attributes" whenever the field is set.
    scope.attributes = decodeAttributes(*v, path.child(std::string_view("attributes")));
  }
  return scope;
}

// Reads {"ok":{}}, {"unset":{}} or {"error":{"description":"..."}}. The payload of "ok" and
// "unset" is not looked at. Other keys are ignored, but two known ones, or none, are refused.
TelemetryStatus decodeStatus(const element& e, const Path& path) {
  auto o = asObject(e, path);
  int found = 0;
  TelemetryStatus::Code code = TelemetryStatus::Code::unset;
  element inner;
  for (auto field : o) {
    if (field.key == "ok") {
      ++found;
      code = TelemetryStatus::Code::ok;
    } else if (field.key == "unset") {
      ++found;
      code = TelemetryStatus::Code::unset;
    } else if (field.key == "error") {
      ++found;
      code = TelemetryStatus::Code::error;
      // Kept for the error case alone, as that is the one whose payload is read below.
      inner = field.value;
    }
  }
  if (found != 1) {
    fail(TelemetryJsonError::Kind::dataCorrupted, path, std::string(kOneKeyMessage), std::string(kOneKeyProblem));
  }
  if (code != TelemetryStatus::Code::error) return code == TelemetryStatus::Code::ok ? TelemetryStatus::ok() : TelemetryStatus::unset();
  Path errorPath = path.child(std::string_view("error"));
  auto eo = asObject(inner, errorPath);
  return TelemetryStatus::error(std::string(
      asStringView(required(eo, errorPath, "description"), errorPath.child(std::string_view("description")))));
}

// Reads the context inside a link with the same id, flag and state readers that the span uses,
// where these members sit directly on the span object.
TelemetrySpanContext decodeSpanContext(const element& e, const Path& path) {
  auto o = asObject(e, path);
  TelemetrySpanContext c;
  c.traceId = decodeTraceId(required(o, path, "traceId"), path.child(std::string_view("traceId")));
  c.spanId = decodeSpanId(required(o, path, "spanId"), path.child(std::string_view("spanId")));
  c.traceFlags = decodeTraceFlags(required(o, path, "traceFlags"), path.child(std::string_view("traceFlags")));
  c.traceState = decodeTraceState(required(o, path, "traceState"), path.child(std::string_view("traceState")));
  c.isRemote = asBool(required(o, path, "isRemote"), path.child(std::string_view("isRemote")));
  return c;
}

// Members of a span object, found in one pass over its fields.
enum SpanKey : int {
  kTraceId, kSpanId, kTraceFlags, kTraceState, kParentSpanId, kResource, kScope, kName, kKind,
  kStartTime, kAttributes, kEvents, kLinks, kStatus, kEndTime, kHasRemoteParent, kHasEnded,
  kTotalRecordedEvents, kTotalRecordedLinks, kTotalAttributeCount, kSpanKeyCount
};

// The order must match SpanKey, since decodeSpanInto uses the enum value as an index into this
// table. Note that kScope stands for "instrumentationScope". A name left out would still compile,
// shifting later names and leaving an empty one at the end.
constexpr std::string_view kSpanKeyNames[kSpanKeyCount] = {
    "traceId", "spanId", "traceFlags", "traceState", "parentSpanId", "resource", "instrumentationScope",
    "name", "kind", "startTime", "attributes", "events", "links", "status", "endTime", "hasRemoteParent",
    "hasEnded", "totalRecordedEvents", "totalRecordedLinks", "totalAttributeCount"};

// Gives -1 for an unknown key, which decodeSpanInto skips, so extra fields in a span don't make it
// fail.
int spanKeyIndex(std::string_view key) {
  // Cheap dispatch on length first; few keys share a length.
  for (int i = 0; i < kSpanKeyCount; ++i) {
    if (kSpanKeyNames[i].size() == key.size() && kSpanKeyNames[i] == key) return i;
  }
  return -1;
}

// Blocks that consecutive spans of one decode may share. Spans of one batch nearly always come from
// one resource and a few scopes; each keeps the one copy of its attributes and scope instead of its own.
struct SharedBlocks {
  TelemetryAttributes resourceAttributes;
  SharedTelemetryScope scope;
  detail::SpanKeyMemos ownKeys;
  // Refers to ownKeys unless the creator binds it to memos that outlive this object, as
  // decodeSpanRuns does. The struct is passed by reference; a copy's reference would still point
  // at the original's memos.
  detail::SpanKeyMemos& keys = ownKeys;

  // Compares with the last distinct resource, not with all seen so far. For resources A, A, B, A
  // the second takes the held copy, B replaces it, and the final A becomes the held one again.
  void share(TelemetryAttributes& attributes) {
    if (identicalAttributes(attributes, resourceAttributes)) {
      attributes = resourceAttributes;
    } else {
      resourceAttributes = attributes;
    }
  }
};

// Decodes into a default-constructed `span`, so that a batch decodes each span in its final place.
void decodeSpanInto(const element& e, const Path& path, SharedBlocks& shared, TelemetrySpan& span) {
  auto o = asObject(e, path);
  // An entry has meaning only where the matching `present` flag is true.
  element members[kSpanKeyCount];
  bool present[kSpanKeyCount] = {};
  for (auto field : o) {
    int i = spanKeyIndex(field.key);
    if (i >= 0) {
      members[i] = field.value;
      present[i] = true;
    }
  }
  // Checks presence at the moment a member is needed, so a missing required key fails under its
  // own name.
  auto get = [&](int key) -> const element& {
    if (!present[key]) missingKey(path, kSpanKeyNames[key]);
    return members[key];
  };
  auto sub = [&](int key) { return path.child(kSpanKeyNames[key]); };

  span.traceId = decodeTraceId(get(kTraceId), sub(kTraceId));
  span.spanId = decodeSpanId(get(kSpanId), sub(kSpanId));
  span.traceFlags = decodeTraceFlags(get(kTraceFlags), sub(kTraceFlags));
  span.traceState = decodeTraceState(get(kTraceState), sub(kTraceState));
  // Missing and null both mean that the span has no parent. An empty object is neither, and fails
  // because its "id" is missing.
  if (present[kParentSpanId] && members[kParentSpanId].type() != element_type::NULL_VALUE) {
    span.parentSpanId = decodeSpanId(members[kParentSpanId], sub(kParentSpanId));
  }
  {
    Path p = sub(kResource);
    auto ro = asObject(get(kResource), p);
    span.resource.attributes =
        decodeAttributes(required(ro, p, "attributes"), p.child(std::string_view("attributes")), &shared.keys.resource);
    // Runs once the attributes are complete, because the comparison with the previous span's
    // resource needs the whole map.
    shared.share(span.resource.attributes);
  }
  // The decoded scope is offered to the batch's holder, and the span keeps whatever that returns,
  // which may be one it already shares with earlier spans.
  span.instrumentationScope = shared.scope.share(decodeScope(get(kScope), sub(kScope)));
  span.name = std::string(asStringView(get(kName), sub(kName)));
  {
    std::string_view kindText = asStringView(get(kKind), sub(kKind));
    // The text must be one of the known kinds; an unknown one fails as dataCorrupted, since the
    // JSON type was right and the content was not.
    auto kind = spanKindFromText(kindText);
    if (!kind) {
      fail(TelemetryJsonError::Kind::dataCorrupted, sub(kKind),
           fmt::format("Cannot initialize TelemetrySpanKind from invalid String value {}", kindText),
           fmt::format("\"{}\" is not a span kind (internal, server, client, producer or consumer)", kindText));
    }
    span.kind = *kind;
  }
  span.startTime = asDouble(get(kStartTime), sub(kStartTime));
  // The name must already be decoded here, because it selects the key memo for these attributes.
  span.attributes = decodeAttributes(get(kAttributes), sub(kAttributes), &shared.keys.span(span.name));
  // Event timestamps, names and attributes are required. A third event without its time is
  // reported as "events[2].timestamp".
  span.events = listOf<TelemetrySpan::Event>(get(kEvents), sub(kEvents), [](const element& item, const Path& ip) {
    auto eo = asObject(item, ip);
    TelemetrySpan::Event event;
    event.timestamp = asDouble(required(eo, ip, "timestamp"), ip.child(std::string_view("timestamp")));
    event.name = std::string(asStringView(required(eo, ip, "name"), ip.child(std::string_view("name"))));
    event.attributes = decodeAttributes(required(eo, ip, "attributes"), ip.child(std::string_view("attributes")));
    return event;
  });
  span.links = listOf<TelemetrySpan::Link>(get(kLinks), sub(kLinks), [](const element& item, const Path& ip) {
    auto lo = asObject(item, ip);
    TelemetrySpan::Link link;
    link.context = decodeSpanContext(required(lo, ip, "context"), ip.child(std::string_view("context")));
    link.attributes = decodeAttributes(required(lo, ip, "attributes"), ip.child(std::string_view("attributes")));
    return link;
  });
  span.status = decodeStatus(get(kStatus), sub(kStatus));
  span.endTime = asDouble(get(kEndTime), sub(kEndTime));
  span.hasRemoteParent = asBool(get(kHasRemoteParent), sub(kHasRemoteParent));
  span.hasEnded = asBool(get(kHasEnded), sub(kHasEnded));
  // The three totals are taken as given and not compared with the lengths of the decoded lists.
  span.totalRecordedEvents = asInt64(get(kTotalRecordedEvents), sub(kTotalRecordedEvents));
  span.totalRecordedLinks = asInt64(get(kTotalRecordedLinks), sub(kTotalRecordedLinks));
  span.totalAttributeCount = asInt64(get(kTotalAttributeCount), sub(kTotalAttributeCount));
}

// For a document that holds a single span; batches use decodeSpanInto directly.
TelemetrySpan decodeSpan(const element& e, const Path& path, SharedBlocks& shared) {
  TelemetrySpan span;
  decodeSpanInto(e, path, shared, span);
  return span;
}

// Appends to `out` and keeps what it already holds, so decodeSpanRuns can call it once for each
// run with the same vector.
void decodeSpanArray(const element& e, const Path& path, std::vector<TelemetrySpan>& out, SharedBlocks& shared) {
  auto a = asArray(e, path);
  out.reserve(out.size() + a.size());
  std::size_t i = 0;
  // The new span is built in the vector and filled through the reference. The index counts within
  // this array, so error paths match the JSON and not the position in `out`.
  for (element item : a) decodeSpanInto(item, path.child(i++), shared, out.emplace_back());
}

// Parses a JSON text that has no padding of its own.
template <typename T, typename F>
std::expected<T, TelemetryJsonError> parseAndDecode(std::string_view json, F&& decode) {
  // simdjson may read some bytes past the end of the text, so the text is copied into a buffer
  // with spare room. The parser declared next owns the parsed tree and must stay alive until
  // `decode` has returned.
  simdjson::padded_string padded(json.data(), json.size());
  detail::PooledJsonParser pooled;
  auto root = detail::parsePadded(padded.data(), padded.size(), pooled.parser());
  if (!root) return std::unexpected(root.error());
  try {
    // Only DecodeFailure becomes an error value; other exceptions, such as a failed allocation,
    // pass through to the caller.
    return decode(*root);
  } catch (const DecodeFailure& failure) {
    return std::unexpected(failure.error);
  }
}

// Declared early because a set value holds attributes, which in turn hold values.
bool isFiniteAttributes(const TelemetryAttributes& attributes);

// JSON has no form for NaN or infinity, so doubles are checked before writing. Arrays and sets are
// searched to their innermost values; a kind without doubles passes at once.
bool isFiniteValue(const TelemetryAttributeValue& value) {
  if (auto d = value.asDouble()) return std::isfinite(*d);
  if (auto a = value.asDoubleArray()) {
    for (double d : *a) {
      if (!std::isfinite(d)) return false;
    }
    return true;
  }
  if (auto a = value.asArray()) {
    for (const auto& v : a->values) {
      if (!isFiniteValue(v)) return false;
    }
    return true;
  }
  if (auto s = value.asSet()) return isFiniteAttributes(s->labels);
  return true;
}

bool isFiniteAttributes(const TelemetryAttributes& attributes) {
  for (const auto& [key, value] : attributes) {
    if (!isFiniteValue(value)) return false;
  }
  return true;
}

// Must cover each double that writeSpan writes: both span times, event timestamps, and the
// attributes of the span, resource, scope, events and links. A double added to writeSpan needs a
// check here too.
bool isFiniteSpan(const TelemetrySpan& span) {
  if (!std::isfinite(span.startTime) || !std::isfinite(span.endTime)) return false;
  if (!isFiniteAttributes(span.attributes) || !isFiniteAttributes(span.resource.attributes)) return false;
  // The scope pointer is followed without a null test, here and in writeSpan, so a span must have
  // a scope before it is encoded.
  if (span.instrumentationScope->attributes && !isFiniteAttributes(*span.instrumentationScope->attributes)) {
    return false;
  }
  for (const auto& event : span.events) {
    if (!std::isfinite(event.timestamp) || !isFiniteAttributes(event.attributes)) return false;
  }
  for (const auto& link : span.links) {
    if (!isFiniteAttributes(link.attributes)) return false;
  }
  return true;
}

// The result of value() can be dropped because the encode functions have already refused
// non-finite numbers before any write starts.
void writeDouble(JsonWriter& w, double d) { (void)w.value(d); }

void writeAttributes(JsonWriter& w, const TelemetryAttributes& attributes);

// The inverse of decodeAttributeValue: an int of 5 becomes {"int":{"_0":5}}. The names from
// caseName() have to match kValueKinds, or the output can't be read back.
void writeAttributeValue(JsonWriter& w, const TelemetryAttributeValue& value) {
  using Kind = TelemetryAttributeValue::Kind;
  w.beginObject();
  w.key(value.caseName());
  w.beginObject();
  w.key("_0");
  switch (value.kind()) {
    case Kind::string: w.value(value.asString()->view()); break;
    case Kind::boolValue: w.value(*value.asBool()); break;
    case Kind::intValue: w.value(*value.asInt()); break;
    case Kind::doubleValue: writeDouble(w, *value.asDouble()); break;
    case Kind::stringArray:
      w.beginArray();
      for (const auto& e : *value.asStringArray()) w.value(std::string_view(e));
      w.endArray();
      break;
    case Kind::boolArray:
      w.beginArray();
      for (bool e : *value.asBoolArray()) w.value(e);
      w.endArray();
      break;
    case Kind::intArray:
      w.beginArray();
      for (std::int64_t e : *value.asIntArray()) w.value(e);
      w.endArray();
      break;
    case Kind::doubleArray:
      w.beginArray();
      for (double e : *value.asDoubleArray()) writeDouble(w, e);
      w.endArray();
      break;
    // The extra "values" object here, like "labels" for a set below, is required by the decoder.
    case Kind::array:
      w.beginObject();
      w.key("values");
      w.beginArray();
      for (const auto& e : value.asArray()->values) writeAttributeValue(w, e);
      w.endArray();
      w.endObject();
      break;
    case Kind::set:
      w.beginObject();
      w.key("labels");
      writeAttributes(w, value.asSet()->labels);
      w.endObject();
      break;
  }
  w.endObject();
  w.endObject();
}

// Writes the entries in the map's own iteration order.
void writeAttributes(JsonWriter& w, const TelemetryAttributes& attributes) {
  w.beginObject();
  for (const auto& [key, value] : attributes) {
    w.key(key);
    writeAttributeValue(w, value);
  }
  w.endObject();
}

void writeTraceId(JsonWriter& w, const TelemetryTraceId& id) {
  w.beginObject();
  w.member("idHi", id.idHi);
  w.member("idLo", id.idLo);
  w.endObject();
}

void writeSpanId(JsonWriter& w, const TelemetrySpanId& id) {
  w.beginObject();
  w.member("id", id.id);
  w.endObject();
}

void writeTraceFlags(JsonWriter& w, const TelemetryTraceFlags& flags) {
  w.beginObject();
  // An 8-bit unsigned integer is normally a character type in C++, so the cast makes sure that the
  // flags go out as a number.
  w.member("options", static_cast<int>(flags.options));
  w.endObject();
}

void writeTraceState(JsonWriter& w, const TelemetryTraceState& state) {
  w.beginObject();
  w.key("entries");
  w.beginArray();
  for (const auto& entry : state.entries) {
    w.beginObject();
    w.member("key", std::string_view(entry.key));
    w.member("value", std::string_view(entry.value));
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

// Writes the members in a fixed order with the names that kSpanKeyNames lists. An unset optional
// member is left out rather than written as null; the decoder accepts both.
void writeSpan(JsonWriter& w, const TelemetrySpan& span) {
  w.beginObject();
  w.key("traceId");
  writeTraceId(w, span.traceId);
  w.key("spanId");
  writeSpanId(w, span.spanId);
  w.key("traceFlags");
  writeTraceFlags(w, span.traceFlags);
  w.key("traceState");
  writeTraceState(w, span.traceState);
  if (span.parentSpanId) {
    w.key("parentSpanId");
    writeSpanId(w, *span.parentSpanId);
  }
  w.key("resource");
  w.beginObject();
  w.key("attributes");
  writeAttributes(w, span.resource.attributes);
  w.endObject();
  w.key("instrumentationScope");
  w.beginObject();
  const TelemetryScope& scope = *span.instrumentationScope;
  w.member("name", std::string_view(scope.name));
  if (scope.version) w.member("version", std::string_view(*scope.version));
  if (scope.schemaUrl) w.member("schemaUrl", std::string_view(*scope.schemaUrl));
  if (scope.attributes) {
    w.key("attributes");
    writeAttributes(w, *scope.attributes);
  }
  w.endObject();
  w.member("name", std::string_view(span.name));
  w.member("kind", spanKindText(span.kind));
  w.key("startTime");
  writeDouble(w, span.startTime);
  w.key("attributes");
  writeAttributes(w, span.attributes);
  w.key("events");
  w.beginArray();
  for (const auto& event : span.events) {
    w.beginObject();
    w.key("timestamp");
    writeDouble(w, event.timestamp);
    w.member("name", std::string_view(event.name));
    w.key("attributes");
    writeAttributes(w, event.attributes);
    w.endObject();
  }
  w.endArray();
  w.key("links");
  w.beginArray();
  for (const auto& link : span.links) {
    w.beginObject();
    w.key("context");
    // The context object is written in place and has to match what decodeSpanContext requires,
    // including isRemote.
    w.beginObject();
    w.key("traceId");
    writeTraceId(w, link.context.traceId);
    w.key("spanId");
    writeSpanId(w, link.context.spanId);
    w.key("traceFlags");
    writeTraceFlags(w, link.context.traceFlags);
    w.key("traceState");
    writeTraceState(w, link.context.traceState);
    w.member("isRemote", link.context.isRemote);
    w.endObject();
    w.key("attributes");
    writeAttributes(w, link.attributes);
    w.endObject();
  }
  w.endArray();
  w.key("status");
  w.beginObject();
  // The case name is the key, and its object stays empty unless the status is an error: {"ok":{}}
  // against {"error":{"description":"..."}}. The decoder insists on the description for an error.
  w.key(span.status.caseName());
  w.beginObject();
  if (span.status.isError()) {
    w.member("description", std::string_view(span.status.description()));
  }
  w.endObject();
  w.endObject();
  w.key("endTime");
  writeDouble(w, span.endTime);
  w.member("hasRemoteParent", span.hasRemoteParent);
  w.member("hasEnded", span.hasEnded);
  w.member("totalRecordedEvents", span.totalRecordedEvents);
  w.member("totalRecordedLinks", span.totalRecordedLinks);
  w.member("totalAttributeCount", span.totalAttributeCount);
  w.endObject();
}

}  // namespace

namespace detail {

// Outside data must not drive our recursion deep: a span record needs a handful of levels, and this
// still leaves room for attribute values nested some eighty deep.
constexpr std::size_t kMaxJsonDepth = 256;

// Leaves the path empty, because without a parsed tree there is no place to name. The parser's
// reason goes into the technical message, and plainText() gives just "not JSON".
TelemetryJsonError malformedJsonError(simdjson::error_code code) {
  return TelemetryJsonError{TelemetryJsonError::Kind::dataCorrupted, {},
                            fmt::format("The given data was not valid JSON. ({})", simdjson::error_message(code)),
                            "not JSON"};
}

// The caller must supply readable padding after `length` bytes, as simdjson requires. The returned
// element points into `parser`, so it is valid until that parser parses again or is destroyed.
std::expected<simdjson::dom::element, TelemetryJsonError> parsePadded(const char* data, std::size_t length,
                                                                       simdjson::dom::parser& parser) {
  // The parser refuses any document above its maximum capacity, whatever it has allocated; the
  // caller's size cap is the limit that counts, so the parser takes this document's size.
  if (parser.max_capacity() < length) parser = simdjson::dom::parser(length);
  // The depth is tested as well as the capacity, so that a parser set up with another limit is
  // allocated again with ours.
  if (parser.capacity() < length || parser.max_depth() != kMaxJsonDepth) {
    // Grown in steps while small, so that a warm parser seldom allocates again.
    const std::size_t capacity = length <= kPooledParserCapacityLimit
                                     ? std::max(length, std::min(kPooledParserCapacityLimit, parser.capacity() * 2))
                                     : length;
    if (auto error = parser.allocate(capacity, kMaxJsonDepth)) return std::unexpected(malformedJsonError(error));
  }
  element root;
  // The false tells simdjson not to copy the text to add padding, which is why the caller's
  // padding matters.
  if (auto error = parser.parse(data, length, false).get(root)) return std::unexpected(malformedJsonError(error));
  return root;
}

// Reads an array of span arrays into one flat list: [[a,b],null,[c]] appends a, b and c. The first
// failure ends the decode, and `out` may by then hold earlier spans and a partly filled one.
std::expected<void, TelemetryJsonError> decodeSpanRuns(element root, std::vector<TelemetrySpan>& out,
                                                       SpanKeyMemos& keys) {
  try {
    Path path;
    auto runs = asArray(root, path);
    // Binds the caller's memos, so what they gather can serve a later call. The shared resource
    // and scope last for this call and carry over from one run to the next.
    SharedBlocks shared{.keys = keys};
    std::size_t i = 0;
    for (element run : runs) {
      // The index advances before the null test, so skipped entries still count: in [[a],null,[c]]
      // an error in c is reported under "[2][0]".
      Path p = path.child(i++);
      if (run.type() == element_type::NULL_VALUE) continue;
      decodeSpanArray(run, p, out, shared);
    }
    return {};
  } catch (const DecodeFailure& failure) {
    return std::unexpected(failure.error);
  }
}

}  // namespace detail

// Expects the span object itself at the top of the document, with sharing state that lasts for
// this one call.
std::expected<TelemetrySpan, TelemetryJsonError> decodeTelemetrySpan(std::string_view json) {
  return parseAndDecode<TelemetrySpan>(json, [](const element& root) {
    SharedBlocks shared;
    return decodeSpan(root, Path{}, shared);
  });
}

// One SharedBlocks serves the whole array. A single bad span fails the batch and no spans are
// returned; an empty array gives an empty vector.
std::expected<std::vector<TelemetrySpan>, TelemetryJsonError> decodeTelemetrySpans(std::string_view json) {
  return parseAndDecode<std::vector<TelemetrySpan>>(json, [](const element& root) {
    std::vector<TelemetrySpan> out;
    SharedBlocks shared;
    decodeSpanArray(root, Path{}, out, shared);
    return out;
  });
}

std::expected<TelemetryAttributeValue, TelemetryJsonError> decodeTelemetryAttributeValue(std::string_view json) {
  return parseAndDecode<TelemetryAttributeValue>(
      json, [](const element& root) { return decodeAttributeValue(root, Path{}); });
}

// Decodes without a key memo, as no span or batch surrounds these attributes.
std::expected<TelemetryAttributes, TelemetryJsonError> decodeTelemetryAttributes(std::string_view json) {
  return parseAndDecode<TelemetryAttributes>(json,
                                             [](const element& root) { return decodeAttributes(root, Path{}); });
}

// The check comes before the first write, so on false the caller's writer is unchanged and can go
// on with the document it was building.
bool encodeTelemetrySpan(JsonWriter& writer, const TelemetrySpan& span) {
  if (!isFiniteSpan(span)) return false;
  writeSpan(writer, span);
  return true;
}

bool encodeTelemetryAttributes(JsonWriter& writer, const TelemetryAttributes& attributes) {
  if (!isFiniteAttributes(attributes)) return false;
  writeAttributes(writer, attributes);
  return true;
}

bool encodeTelemetryAttributeValue(JsonWriter& writer, const TelemetryAttributeValue& value) {
  if (!isFiniteValue(value)) return false;
  writeAttributeValue(writer, value);
  return true;
}

std::optional<std::string> encodeTelemetrySpan(const TelemetrySpan& span) {
  JsonWriter writer;
  if (!encodeTelemetrySpan(writer, span)) return std::nullopt;
  return writer.take();
}

std::optional<std::string> encodeTelemetrySpans(const std::vector<TelemetrySpan>& spans) {
  // The whole batch is checked before writing starts, so one non-finite number in any span refuses
  // them all. The loop below can then call writeSpan without checking again.
  for (const auto& span : spans) {
    if (!isFiniteSpan(span)) return std::nullopt;
  }
  JsonWriter writer;
  writer.beginArray();
  for (const auto& span : spans) writeSpan(writer, span);
  writer.endArray();
  return writer.take();
}

// Adds a comma after the array so that runs can be appended one after another as items of an outer
// array, the form decodeSpanRuns reads. The result is not a complete JSON document by itself; an
// empty batch gives "[],".
std::optional<std::string> encodeTraceFileRun(const std::vector<TelemetrySpan>& spans) {
  auto json = encodeTelemetrySpans(spans);
  if (!json) return std::nullopt;
  json->push_back(',');
  return json;
}

}  // namespace zolva::tracekit
