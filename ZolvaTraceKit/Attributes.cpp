/*
 * Keeps attributes as one immutable sorted list that copies share, and looks keys up in it by
 * binary search. The constructors either sort their input or rely on it being in order already,
 * then hand it to adopt(), which sets the shared pointer. Sorting, searching and CanonicalLess all
 * use compareCanonical; if they disagreed, find() could miss keys that are present.
 */
#include "ZolvaTraceKit/Attributes.h"

#include "Platform/Foundation/Unicode.h"
#include "ZolvaTraceKit/Identifiers.h"

#include <algorithm>
#include <numeric>

namespace zolva::tracekit {

bool CanonicalLess::operator()(std::string_view a, std::string_view b) const {
    return platform::foundation::compareCanonical(a, b) < 0;
}

namespace {

std::vector<Attribute> canonicalOrder(std::vector<Attribute> items) {
    if (items.size() < 2) return items;
    // Keys already strictly ascending (as decoders build them) leave the values no tie to break.
    bool ascending = true;
    for (std::size_t i = 1; i < items.size() && ascending; ++i) {
        // Equal neighbours fail this strict test as well, so keys a, b, b go on to the full sort,
        // where the values decide.
        ascending = platform::foundation::compareCanonical(items[i - 1].key, items[i].key) < 0;
    }
    if (ascending) return items;
    // Built once per item, since the comparator runs many times and each stableSortKey() call
    // builds a new string.
    std::vector<std::string> sortKeys;
    sortKeys.reserve(items.size());
    for (const auto& item : items) sortKeys.push_back(item.value.stableSortKey());
    // Sorting indexes keeps items and sortKeys aligned. For b=1, a=2, a=1 the order becomes 2, 1,
    // 0, giving a=1, a=2, b=1.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        int byKey = platform::foundation::compareCanonical(items[a].key, items[b].key);
        if (byKey != 0) return byKey < 0;
        return platform::foundation::compareCanonical(sortKeys[a], sortKeys[b]) < 0;
    });
    std::vector<Attribute> sorted;
    sorted.reserve(items.size());
    for (std::size_t index : order) sorted.push_back(std::move(items[index]));
    return sorted;
}

}  // namespace

const std::vector<Attribute>& Attributes::emptyItems() {
    static const std::vector<Attribute> empty;
    return empty;
}

void Attributes::adopt(std::vector<Attribute> items) {
    if (items.empty()) {
        // An empty set holds no list at all; items() then returns the shared static one.
        items_.reset();
    } else {
        items_ = std::make_shared<const std::vector<Attribute>>(std::move(items));
    }
}

Attributes::Attributes(std::vector<Attribute> items) { adopt(canonicalOrder(std::move(items))); }

Attributes Attributes::fromCanonicalItems(std::vector<Attribute> items) {
    Attributes out;
    // The order is not checked here: unsorted items would make find() miss keys.
    out.adopt(std::move(items));
    return out;
}

// A map's keys are unique and already in canonical order, so its entries need no sorting.
Attributes::Attributes(const AttributeMap& dictionary) {
    std::vector<Attribute> items;
    items.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary) items.emplace_back(key, value);
    adopt(std::move(items));
}

Attributes::Attributes(AttributeMap&& dictionary) {
    std::vector<Attribute> items;
    items.reserve(dictionary.size());
    while (!dictionary.empty()) {
        // Keys are const inside a map, so the node is extracted to let its key be moved out.
        // Taking begin() each time preserves the order and leaves the map empty.
        auto node = dictionary.extract(dictionary.begin());
        items.emplace_back(std::move(node.key()), std::move(node.mapped()));
    }
    adopt(std::move(items));
}

const AttributeValue* Attributes::find(std::string_view key) const {
    std::size_t lo = 0;
    const auto& items = this->items();
    std::size_t hi = items.size();
    while (lo < hi) {
        // The match, if there is one, lies in [lo, hi). With keys a, b, b, b a search for b starts
        // at index 2 and returns that item, not the first b.
        std::size_t mid = lo + (hi - lo) / 2;
        int c = platform::foundation::compareCanonical(items[mid].key, key);
        if (c < 0) {
            lo = mid + 1;
        } else if (c > 0) {
            hi = mid;
        } else {
            return &items[mid].value;
        }
    }
    return nullptr;
}

std::optional<AttributeValue> Attributes::operator[](std::string_view key) const {
    if (const auto* value = find(key)) return *value;
    return std::nullopt;
}

std::optional<std::string> Attributes::string(std::string_view key) const {
    // A missing key and a value that is not a string both give nullopt.
    if (const auto* value = find(key)) return value->stringValue();
    return std::nullopt;
}

AttributeMap Attributes::byKey() const {
    AttributeMap map;
    // Assigning replaces only the value, so among equivalent keys the first spelling stays with
    // the last value.
    for (const auto& item : items()) map.insert_or_assign(item.key, item.value);
    return map;
}

std::size_t Attributes::hash() const {
    std::size_t seed = std::hash<std::size_t>{}(size());
    for (const auto& item : items()) seed = hashCombine(seed, item.hash());
    return seed;
}

}  // namespace zolva::tracekit
