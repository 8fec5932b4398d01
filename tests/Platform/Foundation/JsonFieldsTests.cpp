#include "Platform/Foundation/JsonFields.h"

#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::foundation;
namespace jf = platform::foundation::jsonfields;

namespace {

enum class Shade { light, dark };

std::string_view shadeText(Shade s) { return s == Shade::light ? "light" : "dark"; }
std::optional<Shade> shadeOf(std::string_view text) {
  if (text == "light") return Shade::light;
  if (text == "dark") return Shade::dark;
  return std::nullopt;
}

struct Tag {
  std::string name;
  friend bool operator==(const Tag&, const Tag&) = default;
};

struct Sample {
  std::string id;
  std::optional<std::string> note;
  std::int64_t count = 0;
  double weight = 0;
  bool active = false;
  Date at = 0;
  Shade shade = Shade::light;
  std::vector<std::string> labels;
  std::vector<Tag> tags;
  std::string copy;  // defaults to the id read before it
  friend bool operator==(const Sample&, const Sample&) = default;
};

constexpr auto tagFields = jf::table(jf::required("name", &Tag::name, jf::text));

constexpr auto sampleFields = jf::table(
    jf::required("id", &Sample::id, jf::text),
    jf::optional("note", &Sample::note, jf::text),
    jf::defaulted("count", &Sample::count, jf::integer, 7),
    jf::defaulted("weight", &Sample::weight, jf::real, 0.5),
    jf::required("active", &Sample::active, jf::flag),
    jf::required("at", &Sample::at, jf::date),
    jf::defaulted("shade", &Sample::shade, jf::enumeration<Shade>(&shadeText, &shadeOf), Shade::dark),
    jf::defaulted("labels", &Sample::labels, jf::list(jf::text)),
    jf::defaulted("tags", &Sample::tags, jf::list(jf::object<Tag, tagFields>())),
    jf::defaulted("copy", &Sample::copy, jf::text, [](const auto&, const Sample& s) { return s.id; }),
    jf::checked<Sample>("kind", jf::text));

struct Reading {
  double value = 0;
};
struct Station {
  std::string name;
  Reading latest;
};
constexpr auto readingFields = jf::table(jf::required("value", &Reading::value, jf::real));
constexpr auto stationFields = jf::table(jf::required("name", &Station::name, jf::text),
                                         jf::required("latest", &Station::latest, jf::object<Reading, readingFields>()));

// A small strict source: null is absent, another type fails, the first failure names its key.
class TestSource {
 public:
  explicit TestSource(simdjson::dom::element object) : object_(object) {}
  bool failed() const { return !failure.empty(); }
  std::string failure;
  int reads = 0;

  template <class F>
  std::optional<typename F::value_type> read(const F& field) {
    ++reads;
    simdjson::dom::element value;
    if (object_[field.name].get(value) != simdjson::SUCCESS || value.is_null()) {
      if (F::presence == jf::Presence::required || F::presence == jf::Presence::checked) failure = std::string(field.name);
      return std::nullopt;
    }
    auto read = valueOf(field.kind, value);
    if (!read) failure = std::string(field.name);
    return read;
  }

 private:
  static std::optional<std::string> valueOf(jf::Text, simdjson::dom::element v) {
    if (!v.is_string()) return std::nullopt;
    return std::string(v.get_string().value());
  }
  static std::optional<std::int64_t> valueOf(jf::Integer, simdjson::dom::element v) {
    if (!v.is_int64()) return std::nullopt;
    return v.get_int64().value();
  }
  static std::optional<double> valueOf(jf::Real, simdjson::dom::element v) {
    if (!v.is_number()) return std::nullopt;
    return v.get_double().value();
  }
  static std::optional<bool> valueOf(jf::Flag, simdjson::dom::element v) {
    if (!v.is_bool()) return std::nullopt;
    return v.get_bool().value();
  }
  static std::optional<Date> valueOf(jf::DateTime, simdjson::dom::element v) {
    auto text = valueOf(jf::text, v);
    if (!text) return std::nullopt;
    return parseIso8601(*text, Iso8601Fraction::forbidden);
  }
  template <class E>
  static std::optional<E> valueOf(jf::Enumeration<E> kind, simdjson::dom::element v) {
    auto text = valueOf(jf::text, v);
    if (!text) return std::nullopt;
    return kind.parse(*text);
  }
  template <class Kind>
  static std::optional<typename jf::List<Kind>::value_type> valueOf(jf::List<Kind> kind, simdjson::dom::element v) {
    if (!v.is_array()) return std::nullopt;
    typename jf::List<Kind>::value_type out;
    const simdjson::dom::array array = v.get_array().value();
    for (auto item : array) {
      auto one = elementOf(kind.element, item);
      if (!one) return std::nullopt;
      out.push_back(std::move(*one));
    }
    return out;
  }
  static std::optional<std::string> elementOf(jf::Text kind, simdjson::dom::element v) { return valueOf(kind, v); }
  template <class T, class Fields>
  static std::optional<T> elementOf(jf::Record<T, const Fields*> kind, simdjson::dom::element v) {
    if (!v.is_object()) return std::nullopt;
    TestSource inner(v);
    T value;
    jf::readFields(inner, value, *kind.reader);
    if (inner.failed()) return std::nullopt;
    return value;
  }

  simdjson::dom::element object_;
};

struct ReadResult {
  Sample sample;
  std::string failure;
  int reads = 0;
};

ReadResult readSample(std::string_view json) {
  auto document = JsonDocument::parse(json);
  EXPECT_TRUE(document.has_value()) << json;
  ReadResult result;
  TestSource source(document->root());
  jf::readFields(source, result.sample, sampleFields);
  result.failure = source.failure;
  result.reads = source.reads;
  return result;
}

std::string write(const Sample& s, jf::WriteProblem expected = jf::WriteProblem::none) {
  JsonWriter w;
  EXPECT_EQ(jf::writeObject(w, s, sampleFields), expected);
  return w.take();
}

Sample full() {
  Sample s;
  s.id = "a/1";
  s.note = "n";
  s.count = -3;
  s.weight = 2.25;
  s.active = true;
  s.at = 86400;
  s.shade = Shade::dark;
  s.labels = {"x", "y"};
  s.tags = {{"t1"}, {"t2"}};
  s.copy = "c";
  return s;
}

}  // namespace

TEST(JsonFields, WritesMembersInTableOrderWithOptionalsOnlyWhenPresent) {
  EXPECT_EQ(write(full()),
            R"({"id":"a\/1","note":"n","count":-3,"weight":2.25,"active":true,"at":"2001-01-02T00:00:00Z",)"
            R"("shade":"dark","labels":["x","y"],"tags":[{"name":"t1"},{"name":"t2"}],"copy":"c","kind":""})");
  Sample bare;
  EXPECT_EQ(write(bare), R"({"id":"","count":0,"weight":0,"active":false,"at":"2001-01-01T00:00:00Z",)"
                         R"("shade":"light","labels":[],"tags":[],"copy":"","kind":""})");
}

TEST(JsonFields, NonFiniteValuesStopTheWriteWithTheirProblem) {
  Sample s = full();
  s.weight = std::numeric_limits<double>::infinity();
  write(s, jf::WriteProblem::nonFiniteNumber);
  s = full();
  s.at = std::nan("");
  write(s, jf::WriteProblem::nonFiniteDate);
}

TEST(JsonFields, TheMemberThatCannotBeWrittenIsNamed) {
  struct Case {
    const char* what;
    Station station;
    jf::WriteProblem problem;
    std::string key;
  };
  const Case cases[] = {
      {"writable", {"s", {1.5}}, jf::WriteProblem::none, ""},
      {"nested member", {"s", {std::nan("")}}, jf::WriteProblem::nonFiniteNumber, "latest.value"},
  };
  for (const auto& c : cases) {
    JsonWriter w;
    std::string key;
    EXPECT_EQ(jf::writeObject(w, c.station, stationFields, key), c.problem) << c.what;
    EXPECT_EQ(key, c.key) << c.what;
    if (c.problem == jf::WriteProblem::none) {
      EXPECT_EQ(w.take(), R"({"name":"s","latest":{"value":1.5}})");
    }
  }
  Sample s = full();
  s.at = std::nan("");
  JsonWriter w;
  std::string key;
  EXPECT_EQ(jf::writeObject(w, s, sampleFields, key), jf::WriteProblem::nonFiniteDate);
  EXPECT_EQ(key, "at");
}

TEST(JsonFields, WrittenRecordsReadBackEqual) {
  for (const Sample& s : {full(), Sample{}}) {
    const ReadResult read = readSample(write(s));
    EXPECT_EQ(read.failure, "");
    EXPECT_EQ(read.sample, s);
  }
}

TEST(JsonFields, AbsentMembersTakeTheirDefaultsAndOptionalsStayEmpty) {
  const ReadResult read = readSample(R"({"id":"i","note":null,"active":false,"at":"2024-01-01T00:00:00Z","kind":"k"})");
  EXPECT_EQ(read.failure, "");
  EXPECT_EQ(read.sample.note, std::nullopt);
  EXPECT_EQ(read.sample.count, 7);
  EXPECT_EQ(read.sample.weight, 0.5);
  EXPECT_EQ(read.sample.shade, Shade::dark);
  EXPECT_TRUE(read.sample.labels.empty());
  EXPECT_EQ(read.sample.copy, "i");  // a default computed from a member read before it
}

TEST(JsonFields, ReadingStopsAtTheFirstFailure) {
  struct Case {
    const char* json;
    const char* failure;
    int reads;
  };
  const Case cases[] = {
      {R"({"note":"n"})", "id", 1},
      {R"({"id":"i","count":"3"})", "count", 3},
      {R"({"id":"i","active":true,"at":"yesterday"})", "at", 6},
      {R"({"id":"i","active":true,"at":"2024-01-01T00:00:00Z","tags":[{"name":1}]})", "tags", 9},
      {R"({"id":"i","active":true,"at":"2024-01-01T00:00:00Z"})", "kind", 11},
  };
  for (const Case& c : cases) {
    const ReadResult read = readSample(c.json);
    EXPECT_EQ(read.failure, c.failure) << c.json;
    EXPECT_EQ(read.reads, c.reads) << c.json;
  }
}
