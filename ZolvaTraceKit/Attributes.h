#pragma once

#include "ZolvaTraceKit/AttributeValue.h"

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolva::tracekit {

// Orders texts by code point after canonical composition; equivalent texts are equal.
struct CanonicalLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// A map keyed by text under canonical equivalence.
using AttributeMap = std::map<std::string, AttributeValue, CanonicalLess>;

using AttributesIterator = std::vector<Attribute>::const_iterator;

// An attribute set in canonical order: by key, then by the value's sort key, stable otherwise.
// Repeated and empty keys are kept as given.
class Attributes {
public:
    Attributes() = default;
    explicit Attributes(std::vector<Attribute> items);
    Attributes(std::initializer_list<Attribute> items) : Attributes(std::vector<Attribute>(items)) {}
    explicit Attributes(const AttributeMap& dictionary);
    explicit Attributes(AttributeMap&& dictionary);
    // Items the caller already holds in canonical order with every key distinct, as decoders
    // build them: taken as they are, without the ordering pass.
    static Attributes fromCanonicalItems(std::vector<Attribute> items);

    const std::vector<Attribute>& items() const { return items_ ? *items_ : emptyItems(); }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }

    // Halving search over the sorted items; with a repeated key, the occurrence met first.
    const AttributeValue* find(std::string_view key) const;
    std::optional<AttributeValue> operator[](std::string_view key) const;
    // The text at the item the search stops at, when that item holds a string.
    std::optional<std::string> string(std::string_view key) const;
    // A fresh map of every item; for a repeated key the last item in canonical order wins.
    AttributeMap byKey() const;

    AttributesIterator begin() const { return items().begin(); }
    AttributesIterator end() const { return items().end(); }

    friend bool operator==(const Attributes& a, const Attributes& b) { return a.items() == b.items(); }
    std::size_t hash() const;

private:
    static const std::vector<Attribute>& emptyItems();
    void adopt(std::vector<Attribute> items);

    // Immutable once built, so copies share one list.
    std::shared_ptr<const std::vector<Attribute>> items_;
};

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::Attributes> {
    std::size_t operator()(const zolva::tracekit::Attributes& a) const noexcept { return a.hash(); }
};
