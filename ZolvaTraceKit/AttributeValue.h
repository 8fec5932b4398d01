#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zolva::tracekit {

struct Attribute;

// The kit's value of an OTLP AnyValue. Nested arrays and key-value lists are owned by value.
// A key-value list keeps its entries as built: unsorted, repeated and empty keys included.
class AttributeValue {
public:
    // Cases in declaration order; the order takes part in hashing.
    enum class Kind { string, boolean, integer, floating, bytes, array, kvlist, null };

    using Bytes = std::vector<std::uint8_t>;
    using Array = std::vector<AttributeValue>;
    using KeyValueList = std::vector<Attribute>;

    AttributeValue();  // null
    AttributeValue(const AttributeValue&);
    AttributeValue(AttributeValue&&) noexcept;
    AttributeValue& operator=(const AttributeValue&);
    AttributeValue& operator=(AttributeValue&&) noexcept;
    ~AttributeValue();

    static AttributeValue string(std::string text);
    static AttributeValue boolean(bool value);
    static AttributeValue integer(std::int64_t value);
    static AttributeValue floating(double value);
    static AttributeValue bytes(Bytes value);
    static AttributeValue array(Array values);
    static AttributeValue kvlist(KeyValueList entries);
    static AttributeValue null();

    Kind kind() const;

    // Typed payload access; nullptr when the value holds another case.
    const std::string* asString() const;
    const bool* asBool() const;
    const std::int64_t* asInt() const;
    const double* asDouble() const;
    const Bytes* asBytes() const;
    const Array* asArray() const;
    const KeyValueList* asKvlist() const;
    bool isNull() const { return kind() == Kind::null; }

    // The payload text for a string value only; no conversion of other cases.
    std::optional<std::string> stringValue() const;

    // Reading form: texts unquoted, arrays "[a,1]", lists "{k=v}", bytes as hex, null "null".
    std::string description() const;
    // Text that orders values under one key: a one-letter tag, ':' and a body.
    std::string stableSortKey() const;

    // Texts compare by canonical equivalence, doubles by IEEE rules (NaN unequal to itself).
    friend bool operator==(const AttributeValue& a, const AttributeValue& b);
    std::size_t hash() const;

private:
    struct Null {};
    using Storage = std::variant<std::string, bool, std::int64_t, double, Bytes, Array, KeyValueList, Null>;
    explicit AttributeValue(Storage storage);
    // Builds the case in place: decoders make millions of these.
    template <std::size_t I, typename... Args>
    explicit AttributeValue(std::in_place_index_t<I> index, Args&&... args)
        : storage_(index, std::forward<Args>(args)...) {}
    Storage storage_;
};

// One key and its value.
struct Attribute {
    std::string key;
    AttributeValue value;

    Attribute() = default;
    Attribute(std::string k, AttributeValue v) : key(std::move(k)), value(std::move(v)) {}

    friend bool operator==(const Attribute& a, const Attribute& b);
    std::size_t hash() const;
};

// Defined here, where Attribute is complete, so that building, moving and dropping a value inline
// costs no call.
inline AttributeValue::AttributeValue() : storage_(std::in_place_index<7>) {}
inline AttributeValue::AttributeValue(AttributeValue&&) noexcept = default;
inline AttributeValue& AttributeValue::operator=(AttributeValue&&) noexcept = default;
inline AttributeValue::~AttributeValue() = default;
inline AttributeValue AttributeValue::string(std::string text) {
    return AttributeValue(std::in_place_index<0>, std::move(text));
}
inline AttributeValue AttributeValue::boolean(bool value) { return AttributeValue(std::in_place_index<1>, value); }
inline AttributeValue AttributeValue::integer(std::int64_t value) {
    return AttributeValue(std::in_place_index<2>, value);
}
inline AttributeValue AttributeValue::floating(double value) { return AttributeValue(std::in_place_index<3>, value); }
inline AttributeValue AttributeValue::null() { return AttributeValue(); }

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::AttributeValue> {
    std::size_t operator()(const zolva::tracekit::AttributeValue& v) const noexcept { return v.hash(); }
};

template <>
struct std::hash<zolva::tracekit::Attribute> {
    std::size_t operator()(const zolva::tracekit::Attribute& a) const noexcept { return a.hash(); }
};
