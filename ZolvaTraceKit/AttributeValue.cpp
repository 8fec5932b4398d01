/*
 * Prints, orders, compares and hashes a value held in a variant, whose index alone says which case
 * is live. The text, equality and hash functions switch on kind() and then dereference the
 * matching typed accessor, which cannot be null there. Arrays and key-value lists recurse through
 * the same functions, so deep nesting means deep calls. Equality and hashing form a pair: values
 * that compare equal must hash alike, so a change to one usually needs a matching change to the
 * other.
 */
#include "ZolvaTraceKit/AttributeValue.h"

#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "ZolvaTraceKit/Identifiers.h"

#include <functional>
#include <utility>

namespace zolva::tracekit {

AttributeValue::AttributeValue(Storage storage) : storage_(std::move(storage)) {}
// A copy is deep: nested arrays and lists are duplicated with it, so prefer moving large values.
AttributeValue::AttributeValue(const AttributeValue&) = default;
AttributeValue& AttributeValue::operator=(const AttributeValue&) = default;

AttributeValue AttributeValue::bytes(Bytes value) {
    // The index picks the variant alternative by position, so it must follow the order of Storage:
    // 4 is Bytes, 5 Array, 6 KeyValueList.
    return AttributeValue(Storage(std::in_place_index<4>, std::move(value)));
}
AttributeValue AttributeValue::array(Array values) {
    return AttributeValue(Storage(std::in_place_index<5>, std::move(values)));
}
AttributeValue AttributeValue::kvlist(KeyValueList entries) {
    return AttributeValue(Storage(std::in_place_index<6>, std::move(entries)));
}

// The cast holds only while Kind lists its cases in the order of Storage's alternatives, from
// string at 0 to null at 7. Reordering one without the other mislabels values.
AttributeValue::Kind AttributeValue::kind() const { return static_cast<Kind>(storage_.index()); }

// These pointers lead into storage_, so they dangle once the value is assigned another case or
// destroyed.
const std::string* AttributeValue::asString() const { return std::get_if<0>(&storage_); }
const bool* AttributeValue::asBool() const { return std::get_if<1>(&storage_); }
const std::int64_t* AttributeValue::asInt() const { return std::get_if<2>(&storage_); }
const double* AttributeValue::asDouble() const { return std::get_if<3>(&storage_); }
const AttributeValue::Bytes* AttributeValue::asBytes() const { return std::get_if<4>(&storage_); }
const AttributeValue::Array* AttributeValue::asArray() const { return std::get_if<5>(&storage_); }
const AttributeValue::KeyValueList* AttributeValue::asKvlist() const { return std::get_if<6>(&storage_); }

std::optional<std::string> AttributeValue::stringValue() const {
    if (const auto* s = asString()) return *s;
    return std::nullopt;
}

// Nested texts are neither quoted nor escaped, so the result cannot be parsed back: an array of
// "a" and "b" and an array of the single text "a,b" both print as [a,b].
std::string AttributeValue::description() const {
    switch (kind()) {
        case Kind::string: return *asString();
        case Kind::boolean: return *asBool() ? "true" : "false";
        case Kind::integer: return std::to_string(*asInt());
        case Kind::floating: return platform::foundation::shortestDoubleText(*asDouble());
        case Kind::bytes: return platform::foundation::hexLower(*asBytes());
        case Kind::array: {
            std::string out = "[";
            bool first = true;
            for (const auto& element : *asArray()) {
                if (!first) out += ',';
                first = false;
                out += element.description();
            }
            out += ']';
            return out;
        }
        case Kind::kvlist: {
            std::string out = "{";
            bool first = true;
            for (const auto& entry : *asKvlist()) {
                if (!first) out += ',';
                first = false;
                out += entry.key;
                out += '=';
                out += entry.value.description();
            }
            out += '}';
            return out;
        }
        case Kind::null: return "null";
    }
    return "null";
}

// The tag keeps cases apart, so the text "1" gives s:1 and the integer 1 gives i:1. Numbers are
// ordered as text, not by size: i:10 comes before i:9.
std::string AttributeValue::stableSortKey() const {
    switch (kind()) {
        case Kind::string: return "s:" + *asString();
        case Kind::boolean: return *asBool() ? "b:true" : "b:false";
        case Kind::integer: return "i:" + std::to_string(*asInt());
        case Kind::floating: return "d:" + platform::foundation::shortestDoubleText(*asDouble());
        case Kind::bytes: return "x:" + platform::foundation::hexLower(*asBytes());
        case Kind::array: {
            std::string out = "a:[";
            bool first = true;
            for (const auto& element : *asArray()) {
                if (!first) out += ',';
                first = false;
                out += element.stableSortKey();
            }
            out += ']';
            return out;
        }
        case Kind::kvlist: {
            // Only the keys take part: values never reorder lists.
            std::string out = "k:[";
            bool first = true;
            for (const auto& entry : *asKvlist()) {
                if (!first) out += ',';
                first = false;
                // The lists {a=1,b=2} and {a=9,b=3} both yield k:[a,b], so a stable sort leaves
                // them in the order given.
                out += entry.key;
            }
            out += ']';
            return out;
        }
        case Kind::null: return "n:";
    }
    return "n:";
}

bool operator==(const AttributeValue& a, const AttributeValue& b) {
    // Different cases are never equal, so integer 1 differs from floating 1.0. This check also
    // makes it valid to read b through the accessor chosen by a's kind.
    if (a.storage_.index() != b.storage_.index()) return false;
    switch (a.kind()) {
        case AttributeValue::Kind::string:
            return platform::foundation::canonicallyEqual(*a.asString(), *b.asString());
        case AttributeValue::Kind::boolean: return *a.asBool() == *b.asBool();
        case AttributeValue::Kind::integer: return *a.asInt() == *b.asInt();
        case AttributeValue::Kind::floating: return *a.asDouble() == *b.asDouble();
        case AttributeValue::Kind::bytes: return *a.asBytes() == *b.asBytes();
        // Element by element and in order, through this same operator, so an array holding a NaN
        // is unequal even to itself.
        case AttributeValue::Kind::array: return *a.asArray() == *b.asArray();
        case AttributeValue::Kind::kvlist: return *a.asKvlist() == *b.asKvlist();
        case AttributeValue::Kind::null: return true;
    }
    return false;
}

namespace {
std::size_t hashText(const std::string& text) {
    // Equality accepts canonically equivalent texts, so the composed and decomposed spellings of
    // one letter must hash alike. Normalizing first ensures that; hashing the raw bytes would not.
    return std::hash<std::string>{}(platform::foundation::nfc(text));
}
}  // namespace

std::size_t AttributeValue::hash() const {
    std::size_t seed = std::hash<std::size_t>{}(storage_.index());
    switch (kind()) {
        case Kind::string: return hashCombine(seed, hashText(*asString()));
        case Kind::boolean: return hashCombine(seed, std::hash<bool>{}(*asBool()));
        case Kind::integer: return hashCombine(seed, std::hash<std::int64_t>{}(*asInt()));
        case Kind::floating: {
            // Equality treats -0.0 and 0.0 as the same number. The test below is true for both,
            // and the assignment drops the sign.
            double d = *asDouble();
            if (d == 0.0) d = 0.0;  // -0.0 hashes like 0.0
            return hashCombine(seed, std::hash<double>{}(d));
        }
        case Kind::bytes: {
            const auto& b = *asBytes();
            seed = hashCombine(seed, b.size());
            for (auto byte : b) seed = hashCombine(seed, byte);
            return seed;
        }
        case Kind::array: {
            const auto& values = *asArray();
            seed = hashCombine(seed, values.size());
            // Using the element's own hash() carries the text and zero rules down into nested
            // values.
            for (const auto& v : values) seed = hashCombine(seed, v.hash());
            return seed;
        }
        case Kind::kvlist: {
            const auto& entries = *asKvlist();
            seed = hashCombine(seed, entries.size());
            for (const auto& e : entries) seed = hashCombine(seed, e.hash());
            return seed;
        }
        case Kind::null: return seed;
    }
    return seed;
}

bool operator==(const Attribute& a, const Attribute& b) {
    return platform::foundation::canonicallyEqual(a.key, b.key) && a.value == b.value;
}

// The key goes through hashText because Attribute equality compares keys canonically too.
std::size_t Attribute::hash() const { return hashCombine(hashText(key), value.hash()); }

}  // namespace zolva::tracekit
