#include "ZolvaTraceKit/TelemetrySpan.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>

#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"

namespace zolva::tracekit {

namespace {

std::optional<std::uint64_t> parseHex64(std::string_view hex) {
  if (hex.size() != 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : hex) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  return v;
}

// A string the way a list prints it: in double quotes, with quotes, backslashes and control
// characters escaped.
void appendQuotedForList(std::string& out, std::string_view s) {
  out.push_back('"');
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '\\': out += "\\\\"; break;
      case '\0': out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{{{:02x}}}", static_cast<unsigned>(c));
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

void appendText(std::string& out, const TelemetryAttributeValue& value);

void appendAttributesText(std::string& out, const TelemetryAttributes& attributes) {
  if (attributes.empty()) {
    out += "[:]";
    return;
  }
  std::vector<std::pair<const std::string*, const TelemetryAttributeValue*>> entries;
  entries.reserve(attributes.size());
  for (const auto& [key, value] : attributes) entries.emplace_back(&key, &value);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return platform::foundation::compareCanonical(*a.first, *b.first) < 0;
  });
  out.push_back('[');
  bool first = true;
  for (const auto& [key, value] : entries) {
    if (!first) out += ", ";
    first = false;
    appendQuotedForList(out, *key);
    out += ": ";
    appendText(out, *value);
  }
  out.push_back(']');
}

template <typename T, typename F>
void appendList(std::string& out, const std::vector<T>& items, F&& each) {
  out.push_back('[');
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    each(item);
  }
  out.push_back(']');
}

void appendText(std::string& out, const TelemetryAttributeValue& value) {
  using Kind = TelemetryAttributeValue::Kind;
  const auto& s = value.storage;
  switch (value.kind()) {
    case Kind::string: out += std::get<std::string>(s); break;
    case Kind::boolValue: out += std::get<bool>(s) ? "true" : "false"; break;
    case Kind::intValue: out += fmt::format("{}", std::get<std::int64_t>(s)); break;
    case Kind::doubleValue: out += platform::foundation::shortestDoubleText(std::get<double>(s)); break;
    case Kind::stringArray:
      appendList(out, std::get<std::vector<std::string>>(s),
                 [&](const std::string& e) { appendQuotedForList(out, e); });
      break;
    case Kind::boolArray: {
      const auto& items = std::get<std::vector<bool>>(s);
      out.push_back('[');
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += items[i] ? "true" : "false";
      }
      out.push_back(']');
      break;
    }
    case Kind::intArray:
      appendList(out, std::get<std::vector<std::int64_t>>(s),
                 [&](std::int64_t e) { out += fmt::format("{}", e); });
      break;
    case Kind::doubleArray:
      appendList(out, std::get<std::vector<double>>(s),
                 [&](double e) { out += platform::foundation::shortestDoubleText(e); });
      break;
    case Kind::array:
      appendList(out, std::get<TelemetryAttributeArray>(s).values,
                 [&](const TelemetryAttributeValue& e) { appendText(out, e); });
      break;
    case Kind::set: appendAttributesText(out, std::get<TelemetryAttributeSet>(s).labels); break;
  }
}

inline std::size_t mix(std::size_t seed, std::size_t v) {
  return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

std::size_t hashAttributes(const TelemetryAttributes& attributes) {
  std::size_t h = attributes.size();
  for (const auto& [key, value] : attributes) {
    h = mix(h, std::hash<std::string>{}(key));
    h = mix(h, value.hashValue());
  }
  return h;
}

}  // namespace

std::string TelemetryTraceId::text() const {
  return platform::foundation::hex016(idHi) + platform::foundation::hex016(idLo);
}

std::optional<TelemetryTraceId> TelemetryTraceId::fromText(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  auto hi = parseHex64(hex.substr(0, 16));
  auto lo = parseHex64(hex.substr(16));
  if (!hi || !lo) return std::nullopt;
  return TelemetryTraceId{*hi, *lo};
}

std::string TelemetrySpanId::text() const { return platform::foundation::hex016(id); }

std::optional<TelemetrySpanId> TelemetrySpanId::fromText(std::string_view hex) {
  auto v = parseHex64(hex);
  if (!v) return std::nullopt;
  return TelemetrySpanId{*v};
}

bool operator==(const TelemetryAttributeArray& a, const TelemetryAttributeArray& b) {
  return a.values == b.values;
}

bool operator==(const TelemetryAttributeSet& a, const TelemetryAttributeSet& b) {
  return a.labels == b.labels;
}

bool operator==(const TelemetryAttributeValue& a, const TelemetryAttributeValue& b) {
  return a.storage == b.storage;
}

TelemetryAttributeValue TelemetryAttributeValue::makeString(std::string v) {
  return TelemetryAttributeValue(std::in_place_index<0>, std::move(v));
}
TelemetryAttributeValue TelemetryAttributeValue::makeBool(bool v) {
  return TelemetryAttributeValue(std::in_place_index<1>, v);
}
TelemetryAttributeValue TelemetryAttributeValue::makeInt(std::int64_t v) {
  return TelemetryAttributeValue(std::in_place_index<2>, v);
}
TelemetryAttributeValue TelemetryAttributeValue::makeDouble(double v) {
  return TelemetryAttributeValue(std::in_place_index<3>, v);
}
TelemetryAttributeValue TelemetryAttributeValue::makeStringArray(std::vector<std::string> v) {
  return TelemetryAttributeValue(std::in_place_index<4>, std::move(v));
}
TelemetryAttributeValue TelemetryAttributeValue::makeBoolArray(std::vector<bool> v) {
  return TelemetryAttributeValue(std::in_place_index<5>, std::move(v));
}
TelemetryAttributeValue TelemetryAttributeValue::makeIntArray(std::vector<std::int64_t> v) {
  return TelemetryAttributeValue(std::in_place_index<6>, std::move(v));
}
TelemetryAttributeValue TelemetryAttributeValue::makeDoubleArray(std::vector<double> v) {
  return TelemetryAttributeValue(std::in_place_index<7>, std::move(v));
}
TelemetryAttributeValue TelemetryAttributeValue::makeArray(std::vector<TelemetryAttributeValue> values) {
  return TelemetryAttributeValue(std::in_place_index<8>, TelemetryAttributeArray{std::move(values)});
}
TelemetryAttributeValue TelemetryAttributeValue::makeSet(TelemetryAttributes labels) {
  return TelemetryAttributeValue(std::in_place_index<9>, TelemetryAttributeSet{std::move(labels)});
}

std::string_view TelemetryAttributeValue::caseName(Kind kind) {
  switch (kind) {
    case Kind::string: return "string";
    case Kind::boolValue: return "bool";
    case Kind::intValue: return "int";
    case Kind::doubleValue: return "double";
    case Kind::stringArray: return "stringArray";
    case Kind::boolArray: return "boolArray";
    case Kind::intArray: return "intArray";
    case Kind::doubleArray: return "doubleArray";
    case Kind::array: return "array";
    case Kind::set: return "set";
  }
  return "string";
}

std::string TelemetryAttributeValue::text() const {
  std::string out;
  appendText(out, *this);
  return out;
}

std::size_t TelemetryAttributeValue::hashValue() const {
  using Kind = TelemetryAttributeValue::Kind;
  std::size_t h = storage.index();
  switch (kind()) {
    case Kind::string: return mix(h, std::hash<std::string>{}(std::get<std::string>(storage)));
    case Kind::boolValue: return mix(h, std::get<bool>(storage) ? 1 : 0);
    case Kind::intValue: return mix(h, std::hash<std::int64_t>{}(std::get<std::int64_t>(storage)));
    case Kind::doubleValue: return mix(h, std::hash<double>{}(std::get<double>(storage)));
    case Kind::stringArray:
      for (const auto& e : std::get<std::vector<std::string>>(storage)) h = mix(h, std::hash<std::string>{}(e));
      return h;
    case Kind::boolArray:
      for (bool e : std::get<std::vector<bool>>(storage)) h = mix(h, e ? 1 : 0);
      return h;
    case Kind::intArray:
      for (auto e : std::get<std::vector<std::int64_t>>(storage)) h = mix(h, std::hash<std::int64_t>{}(e));
      return h;
    case Kind::doubleArray:
      for (auto e : std::get<std::vector<double>>(storage)) h = mix(h, std::hash<double>{}(e));
      return h;
    case Kind::array:
      for (const auto& e : std::get<TelemetryAttributeArray>(storage).values) h = mix(h, e.hashValue());
      return h;
    case Kind::set: return mix(h, hashAttributes(std::get<TelemetryAttributeSet>(storage).labels));
  }
  return h;
}

namespace {

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool identicalValues(const TelemetryAttributeValue& a, const TelemetryAttributeValue& b) {
  using Kind = TelemetryAttributeValue::Kind;
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::doubleValue: return sameBits(*a.asDouble(), *b.asDouble());
    case Kind::doubleArray:
      return std::ranges::equal(*a.asDoubleArray(), *b.asDoubleArray(), sameBits);
    case Kind::array:
      return std::ranges::equal(a.asArray()->values, b.asArray()->values, identicalValues);
    case Kind::set: return identicalAttributes(a.asSet()->labels, b.asSet()->labels);
    default: return a.storage == b.storage;
  }
}

}  // namespace

bool identicalAttributes(const TelemetryAttributes& a, const TelemetryAttributes& b) {
  if (a.sharesStorageWith(b)) return true;
  const auto x = a.storage();
  const auto y = b.storage();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!(x.key(i) == y.key(i)) || !identicalValues(x.value(i), y.value(i))) return false;
  }
  return true;
}

std::string attributesText(const TelemetryAttributes& attributes) {
  std::string out;
  appendAttributesText(out, attributes);
  return out;
}

std::string_view spanKindText(TelemetrySpanKind kind) {
  switch (kind) {
    case TelemetrySpanKind::internal: return "internal";
    case TelemetrySpanKind::server: return "server";
    case TelemetrySpanKind::client: return "client";
    case TelemetrySpanKind::producer: return "producer";
    case TelemetrySpanKind::consumer: return "consumer";
  }
  return "internal";
}

std::optional<TelemetrySpanKind> spanKindFromText(std::string_view text) {
  if (text == "internal") return TelemetrySpanKind::internal;
  if (text == "server") return TelemetrySpanKind::server;
  if (text == "client") return TelemetrySpanKind::client;
  if (text == "producer") return TelemetrySpanKind::producer;
  if (text == "consumer") return TelemetrySpanKind::consumer;
  return std::nullopt;
}

std::string_view TelemetryStatus::caseName() const {
  switch (code) {
    case Code::ok: return "ok";
    case Code::unset: return "unset";
    case Code::error: return "error";
  }
  return "unset";
}

}  // namespace zolva::tracekit
