/*
 * Decodes a trace request body into span records: it checks the size, works out the content
 * encoding, decompresses if needed, parses the protobuf message and maps each span. A body that
 * does not parse is walked a second time to find a message for the peer. The mapper gives a
 * resource's spans one shared attribute list and merges chosen resource entries, the kind and the
 * status into each span's own attributes. Attribute lists are kept in canonical key order without
 * duplicates, and the merge depends on that. The mapper works on views into the parsed request, so
 * the request has to outlive the mapping. One refused span refuses the whole request.
 */
#include "ZolvaTraceKit/OTLPRequestDecoder.h"

#include "Platform/Foundation/Unicode.h"
#include "ZolvaTraceKit/OTLPDecompressor.h"

#include "otlp_trace_service.pb.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/stubs/logging.h>

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace zolva::tracekit {
namespace {

namespace pb = google::protobuf;
namespace otlp_common = opentelemetry::proto::common::v1;
namespace otlp_trace = opentelemetry::proto::trace::v1;
using ExportRequest = opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest;
using Error = OTLPRequestDecoderError;

// Used by the protobuf parser and by the defect walk alike, so that a body refused for its depth
// is also reported as too deep.
constexpr int kRecursionLimit = 100;

// libprotobuf reports only that parsing failed. To give the peer something to act on, a failed
// buffer is walked once more, guided by the message descriptors, to name the first defect.
class WireDefectFinder {
public:
    // Keeps a pointer to the caller's bytes and no copy, so they must stay valid while describe()
    // runs.
    explicit WireDefectFinder(std::span<const std::uint8_t> data) : base_(data.data()), size_(data.size()) {}

    // Falls back to a general message when the walk finds nothing wrong, since the parser may
    // refuse something the walk does not check.
    std::string describe(const pb::Descriptor* root) {
        if (auto defect = walk(0, size_, root, 0, 0)) return *defect;
        return "message could not be parsed";
    }

private:
    // A range of absolute offsets into the whole buffer, so that reported positions count from the
    // start of the body even inside nested messages.
    struct Cursor {
        std::size_t pos;
        std::size_t end;
    };

    // Reads a base-128 number, low seven bits first: AC 02 gives 44 + (2 << 7) = 300. Empty when
    // the range ends before the last byte or the value needs more than 64 bits. The cursor has
    // moved even then, so callers report the offset they saved.
    std::optional<std::uint64_t> varint(Cursor& c) const {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 70; shift += 7) {
            if (c.pos >= c.end) return std::nullopt;
            std::uint8_t byte = base_[c.pos++];
            // The tenth byte has room for bit 63 alone; a larger value would overflow, and a
            // continuation bit would make an eleventh byte.
            if (shift == 63 && byte > 1) return std::nullopt;
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        return std::nullopt;
    }

    // The descriptor is null inside a skipped group, where just the number is known.
    static std::string fieldName(const pb::Descriptor* d, std::uint64_t number) {
        if (d) {
            if (const auto* f = d->FindFieldByNumber(static_cast<int>(number))) {
                return fmt::format("field {} ({}) of {}", number, f->name(), d->full_name());
            }
            return fmt::format("unknown field {} of {}", number, d->full_name());
        }
        return fmt::format("field {}", number);
    }

    // decodeUtf8 moves pos past each character it accepts. Empty text is valid.
    static bool validUtf8(const std::uint8_t* p, std::size_t n) {
        std::string_view text(reinterpret_cast<const char*>(p), n);
        std::size_t pos = 0;
        while (pos < text.size()) {
            if (!platform::foundation::decodeUtf8(text, pos)) return false;
        }
        return true;
    }

    // Walks fields in [pos, end). `group` is the field number of an open group (0: none).
    std::optional<std::string> walk(std::size_t pos, std::size_t end, const pb::Descriptor* d, int depth,
                                    std::uint64_t group) {
        // Returns the first defect, or nothing if the range is well formed. A tag holds the field
        // number above its low three bits and the wire type in them: 0A is field 1 with type 2.
        Cursor c{pos, end};
        while (c.pos < c.end) {
            const std::size_t at = c.pos;
            auto tag = varint(c);
            if (!tag) return fmt::format("truncated or malformed field tag at byte {}", at);
            const std::uint64_t number = *tag >> 3;
            const unsigned wireType = static_cast<unsigned>(*tag & 7);
            if (number == 0) return fmt::format("invalid field number 0 at byte {}", at);
            // Null for unknown fields, which are skipped by wire type without a look inside.
            const pb::FieldDescriptor* field = d ? d->FindFieldByNumber(static_cast<int>(number)) : nullptr;
            switch (wireType) {
                case 0:
                    if (!varint(c)) return fmt::format("truncated or malformed varint in {} at byte {}", fieldName(d, number), at);
                    break;
                case 1:
                    if (c.end - c.pos < 8) return fmt::format("truncated 64-bit value in {} at byte {}", fieldName(d, number), at);
                    c.pos += 8;
                    break;
                case 5:
                    if (c.end - c.pos < 4) return fmt::format("truncated 32-bit value in {} at byte {}", fieldName(d, number), at);
                    c.pos += 4;
                    break;
                case 2: {
                    auto length = varint(c);
                    if (!length) return fmt::format("truncated or malformed length of {} at byte {}", fieldName(d, number), at);
                    // Compared with the bytes that are left rather than added to pos, where a huge
                    // length could wrap around. For 0A 05 01 the length is 5 but one byte remains,
                    // so the defect is reported at byte 0.
                    if (*length > c.end - c.pos) {
                        return fmt::format("length {} of {} at byte {} runs past the end of its message", *length,
                                           fieldName(d, number), at);
                    }
                    const std::size_t start = c.pos;
                    c.pos += static_cast<std::size_t>(*length);
                    // A submessage is walked within its own range and with group 0, so an
                    // end-group tag inside it cannot close a group opened outside.
                    if (field && field->type() == pb::FieldDescriptor::TYPE_MESSAGE) {
                        if (depth + 1 > kRecursionLimit) {
                            return fmt::format("messages nested deeper than {} levels at byte {}", kRecursionLimit, at);
                        }
                        if (auto defect = walk(start, c.pos, field->message_type(), depth + 1, 0)) return defect;
                    } else if (field && field->type() == pb::FieldDescriptor::TYPE_STRING &&
                               !validUtf8(base_ + start, c.pos - start)) {
                        return fmt::format("invalid UTF-8 in {} at byte {}", fieldName(d, number), at);
                    }
                    break;
                }
                case 3: {
                    if (depth + 1 > kRecursionLimit) {
                        return fmt::format("groups nested deeper than {} levels at byte {}", kRecursionLimit, at);
                    }
                    // Groups are not part of these messages; skip one as unknown data.
                    auto defect = walk(c.pos, c.end, nullptr, depth + 1, number);
                    // The inner walk returns without a defect only after its own end tag, because
                    // running out of bytes counts as an unclosed group.
                    if (defect) return defect;
                    // Has to be read right after the inner walk, since the next group overwrites
                    // it. It continues behind the end tag: in 0B 0C, which opens and closes field
                    // 1, at offset 2.
                    c.pos = groupEnd_;
                    break;
                }
                case 4:
                    if (group == number) {
                        groupEnd_ = c.pos;
                        return std::nullopt;
                    }
                    return fmt::format("unexpected end-group tag for field {} at byte {}", number, at);
                default:
                    return fmt::format("invalid wire type {} for field {} at byte {}", wireType, number, at);
            }
        }
        // The range ended while a group was still open.
        if (group != 0) return fmt::format("group of field {} is never closed", group);
        return std::nullopt;
    }

    const std::uint8_t* base_;
    std::size_t size_;
    // Offset just past the last end-group tag that matched; it passes the position from the inner
    // walk to its caller.
    std::size_t groupEnd_ = 0;
};

std::string asciiLower(std::string_view text) { return platform::foundation::lowercased(text); }

// The cast matters because char may be signed, which would make bytes from 0x80 up negative and
// let them pass.
bool isAsciiText(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Reduces a comparison result to -1, 0 or 1.
int sign(int c) { return (c > 0) - (c < 0); }

// Orders two keys. For two ASCII keys byte order gives the same result as canonical order and is
// cheaper; otherwise the canonical comparison decides, which can find differently encoded keys
// equal. The flags must describe the keys they come with.
int compareKeys(std::string_view a, bool aAscii, std::string_view b, bool bAscii) {
    if (aAscii && bAscii) return sign(a.compare(b));
    return platform::foundation::compareCanonical(a, b);
}

// Attributes of one resource's list as they arrive, before ordering. Reused by every list a thread
// decodes.
struct AttributeStaging {
    std::vector<Attribute> items;
    std::vector<std::uint8_t> ascii;  // whether items[i].key is ASCII, where canonical order is byte order
    std::vector<std::uint32_t> order;

    // One per thread, because several workers may decode at once. A list has to be adopted or
    // cleared before the same thread stages the next.
    static AttributeStaging& forThread() {
        thread_local AttributeStaging staging;
        return staging;
    }
    // Keeps the vectors' capacity, so later lists can be staged without allocating again.
    void clear() {
        items.clear();
        ascii.clear();
    }
    void append(std::string key, AttributeValue value) {
        // Looks at the key before it is moved from on the next line. The two vectors have to stay
        // the same length.
        ascii.push_back(isAsciiText(key) ? 1 : 0);
        items.emplace_back(std::move(key), std::move(value));
    }
    int compare(std::size_t a, std::size_t b) const {
        return compareKeys(items[a].key, ascii[a] != 0, items[b].key, ascii[b] != 0);
    }
};

// A resource's attribute set, with the meaning of a map under canonical key equivalence: the first
// spelling of a key stays with the last value. Kept in canonical key order, so it becomes
// Attributes without another sort.
class CanonicalAttributeList {
public:
    // Takes the staged entries in canonical key order, a repeated key keeping its first spelling
    // and its last value.
    void adopt(AttributeStaging& staging) {
        const std::size_t n = staging.items.size();
        items_.reserve(n);
        bool ordered = true;
        // Strictly rising neighbours prove that the list is sorted and has no duplicates, so it
        // can be moved over as it is. An equal pair counts as unordered.
        for (std::size_t i = 1; i < n && ordered; ++i) ordered = staging.compare(i - 1, i) < 0;
        if (ordered) {
            for (auto& item : staging.items) items_.push_back(std::move(item));
            staging.clear();
            return;
        }
        auto& order = staging.order;
        // Sorts indices instead of entries, which leaves arrival order readable and moves nothing
        // until the result is known.
        order.resize(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
        const auto less = [&](std::uint32_t a, std::uint32_t b) { return staging.compare(a, b) < 0; };
        if (n <= 64) {
            // Stable insertion sort: short lists, and no merge buffer to allocate.
            for (std::size_t i = 1; i < n; ++i) {
                const std::uint32_t moving = order[i];
                std::size_t j = i;
                // Steps past strictly greater keys only, so equal keys keep their arrival order,
                // as the grouping below needs.
                for (; j > 0 && less(moving, order[j - 1]); --j) order[j] = order[j - 1];
                order[j] = moving;
            }
        } else {
            std::stable_sort(order.begin(), order.end(), less);
        }
        std::size_t groupFirst = 0;
        // Equal keys are now neighbours in arrival order. For b=1, a=2, b=3 the order is 1, 0, 2:
        // a=2 is added, then b=1, whose value the last entry replaces, leaving a=2, b=3.
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t i = order[k];
            if (k > 0 && staging.compare(groupFirst, i) == 0) {
                items_.back().value = std::move(staging.items[i].value);
                continue;
            }
            groupFirst = i;
            // The key is copied and not moved, because the following entries are still compared
            // with the staged one.
            items_.push_back(Attribute(staging.items[i].key, std::move(staging.items[i].value)));
        }
        staging.clear();
    }

    // Returns a pointer into the list, or null if no key is canonically equal; it holds until the
    // list changes.
    const Attribute* find(std::string_view key) const {
        const bool ascii = isAsciiText(key);
        const std::size_t at = lowerBound(key, ascii);
        return at < items_.size() && compareWith(at, key, ascii) == 0 ? &items_[at] : nullptr;
    }

    const std::vector<Attribute>& items() const { return items_; }

private:
    int compareWith(std::size_t a, std::string_view key, bool ascii) const {
        return compareKeys(items_[a].key, isAsciiText(items_[a].key), key, ascii);
    }
    // Binary search for the first entry not less than key, or size() if there is none. It relies
    // on the order adopt() set up.
    std::size_t lowerBound(std::string_view key, bool ascii) const {
        std::size_t lo = 0;
        std::size_t hi = items_.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (compareWith(mid, key, ascii) < 0) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    }
    std::vector<Attribute> items_;
};

// One entry of a span's own list as it arrives: views into the parsed request, converted only
// once its place in the final list is known.
struct StagedEntry {
    // Views into the request, valid as long as the parsed message is; the flag saves checking the
    // key again at each comparison.
    std::string_view key;
    const otlp_common::AnyValue* value;
    bool ascii;
};

// An entry every span of a resource gains on top of its own: the resource's service name and
// gen_ai./zolva. entries, the span's kind and its status.
struct AddedEntry {
    enum class Source : std::uint8_t { resource, kind, status };
    std::string_view key;
    bool ascii;
    // Whether the entry's value replaces that of an equal key of the span's own (else the span's stays).
    bool replaces;
    Source source;
    // Null for kind and status, whose values differ from span to span and are filled in by
    // mapSpan.
    const AttributeValue* value;  // for Source::resource
};

// Turns one parsed request into records. It holds working buffers and the last merge plan between
// spans, so one instance serves one request on one thread.
class Mapper {
public:
    explicit Mapper(const OTLPRequestDecoder::Limits& limits) : limits_(limits) {}

    std::expected<std::vector<SpanRecord>, Error> mapRequest(const ExportRequest& request) {
        // Counts the spans first, so that a request over the limit is refused before anything is
        // converted and the result is reserved at its final size.
        std::int64_t total = 0;
        for (const auto& resourceSpans : request.resource_spans()) {
            for (const auto& scopeSpans : resourceSpans.scope_spans()) total += scopeSpans.spans_size();
        }
        if (total > limits_.maxSpansPerRequest) {
            return std::unexpected(
                Error::malformedData(fmt::format("Span count {} exceeds limit {}", total, limits_.maxSpansPerRequest)));
        }
        std::vector<SpanRecord> records;
        records.reserve(static_cast<std::size_t>(total));
        std::size_t resourceSerial = 0;
        for (const auto& resourceSpans : request.resource_spans()) {
            auto resourceAttributes = attributeList(resourceSpans.resource().attributes());
            if (!resourceAttributes) return std::unexpected(resourceAttributes.error());
            // One list for the resource, shared by every span of it.
            const Resource resource{Attributes::fromCanonicalItems(resourceAttributes->items())};
            // The entries point into resourceAttributes, which must therefore stay in place until
            // the resource's spans are mapped.
            const std::vector<AddedEntry> added = addedEntries(*resourceAttributes);
            // Gives each resource a number of its own. A plan holds indices into the added list,
            // so it must not be reused for another resource, even if the span keys are the same.
            ++resourceSerial;
            for (const auto& scopeSpans : resourceSpans.scope_spans()) {
                for (const auto& span : scopeSpans.spans()) {
                    SpanRecord& record = records.emplace_back();
                    if (auto failed = mapSpan(span, resource, added, resourceSerial, record)) {
                        return std::unexpected(std::move(*failed));
                    }
                }
            }
        }
        return records;
    }

private:
    // Collects what a resource's spans gain, sorted in canonical order so that makePlan can merge
    // it with the span's own list in one pass.
    static std::vector<AddedEntry> addedEntries(const CanonicalAttributeList& resourceAttributes) {
        std::vector<AddedEntry> added;
        if (const Attribute* service = resourceAttributes.find("service.name")) {
            // The resource's service name replaces one set on the span, while the prefixed entries
            // below give way to the span's own.
            added.push_back(
                {service->key, isAsciiText(service->key), true, AddedEntry::Source::resource, &service->value});
        }
        for (const auto& item : resourceAttributes.items()) {
            if (item.key.starts_with("gen_ai.") || item.key.starts_with("zolva.")) {
                added.push_back({item.key, isAsciiText(item.key), false, AddedEntry::Source::resource, &item.value});
            }
        }
        // Kind and status are added to every span, even when unspecified or unset, and override
        // attributes of the same name.
        added.push_back({"span.kind", true, true, AddedEntry::Source::kind, nullptr});
        added.push_back({"status.code", true, true, AddedEntry::Source::status, nullptr});
        // Their keys are pairwise distinct, so each meets the span's own list on its own.
        std::stable_sort(added.begin(), added.end(), [](const AddedEntry& a, const AddedEntry& b) {
            return compareKeys(a.key, a.ascii, b.key, b.ascii) < 0;
        });
        return added;
    }

    // Fills `record`; the error when the span is refused.
    std::optional<Error> mapSpan(const otlp_trace::Span& span, const Resource& resource,
                                 const std::vector<AddedEntry>& added, std::size_t resourceSerial,
                                 SpanRecord& record) {
        // Views the id's bytes without copying them; protobuf keeps bytes fields in a std::string.
        auto bytesOf = [](const std::string& s) {
            return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
        };
        auto traceID = TraceID::fromBytes(bytesOf(span.trace_id()));
        if (!traceID) return Error::malformedData("Invalid trace_id length");
        auto spanID = SpanID::fromBytes(bytesOf(span.span_id()));
        if (!spanID) return Error::malformedData("Invalid span_id length");
        // An empty parent id marks a root span and leaves parentSpanID as it was; one that is
        // present must have the right length.
        if (!span.parent_span_id().empty()) {
            auto parent = SpanID::fromBytes(bytesOf(span.parent_span_id()));
            if (!parent) return Error::malformedData("Invalid parent_span_id length");
            record.parentSpanID = *parent;
        }
        record.traceID = *traceID;
        record.spanID = *spanID;

        const int kindValue = static_cast<int>(span.kind());
        // An enum field can carry numbers the schema does not know, so the range is checked before
        // the cast; 9 becomes unspecified.
        record.kind = kindValue >= 0 && kindValue <= 5 ? static_cast<SpanKind>(kindValue) : SpanKind::unspecified;
        const int statusValue = span.has_status() ? static_cast<int>(span.status().code()) : 0;
        // 1 is ok, 2 is error, and anything else, a missing status included, is unset.
        record.status = statusValue == 1 ? StatusCode::ok : statusValue == 2 ? StatusCode::error : StatusCode::unset;

        // Counts the entries as sent, including duplicates and those without a key, but not the
        // ones added from the resource.
        if (span.attributes_size() > limits_.maxAttributesPerSpan) {
            return Error::malformedData(fmt::format("Span '{}' has {} attributes (limit {})", span.name(),
                                                    span.attributes_size(), limits_.maxAttributesPerSpan));
        }
        if (auto failed = stageOwnAttributes(span.attributes())) return failed;

        const AttributeValue kind = AttributeValue::string(std::string(rawValue(record.kind)));
        const AttributeValue status = AttributeValue::string(std::string(rawValue(record.status)));
        // Returns references to the two local values or to the resource's entry, so nothing is
        // copied before its place in the list is reached.
        auto addedValue = [&](const AddedEntry& entry) -> const AttributeValue& {
            switch (entry.source) {
                case AddedEntry::Source::kind: return kind;
                case AddedEntry::Source::status: return status;
                case AddedEntry::Source::resource: break;
            }
            return *entry.value;
        };
        // Has to follow staging, because the plan is checked against, and indexes into, the
        // current span's staged entries.
        if (!planFits(resourceSerial)) makePlan(added, resourceSerial);
        std::vector<Attribute> items;
        items.reserve(plan_.size());
        // Steps are in canonical key order and each gives one attribute. Own values are converted
        // here, so an own value that was overridden is not converted at all.
        for (const Step& step : plan_) {
            switch (step.source) {
                case Step::Source::added:
                    items.emplace_back(std::string(added[step.value].key), addedValue(added[step.value]));
                    break;
                case Step::Source::ownKeyAddedValue:
                    // The span's spelling of the key stays even though the value comes from the
                    // added entry.
                    items.emplace_back(std::string(staged_[step.key].key), addedValue(added[step.value]));
                    break;
                case Step::Source::own: {
                    auto value = attributeValue(*staged_[step.value].value, 0);
                    if (!value) return value.error();
                    items.emplace_back(std::string(staged_[step.key].key), std::move(*value));
                    break;
                }
            }
        }

        record.name = span.name();
        record.startTimeUnixNano = span.start_time_unix_nano();
        record.endTimeUnixNano = span.end_time_unix_nano();
        // Takes the list without sorting it, which holds because the plan has unique keys in
        // canonical order.
        record.attributes = Attributes::fromCanonicalItems(std::move(items));
        record.resource = resource;
        return std::nullopt;
    }

    // Whether the plan of the span before fits this one: same resource and the same keys, byte
    // for byte and in the same order, so every comparison would come out the same.
    bool planFits(std::size_t resourceSerial) const {
        // Compares the cheap things first. With no plan made yet, planValid_ is false and the rest
        // is not looked at.
        if (!planValid_ || planResource_ != resourceSerial || planKeys_.size() != staged_.size()) return false;
        for (std::size_t k = 0; k < staged_.size(); ++k) {
            // Compares the text and not the addresses. Duplicates have to recur in the same places
            // too, as the plan refers to entries by index.
            if (planKeys_[k] != staged_[k].key) return false;
        }
        return true;
    }

    // Orders the staged entries and merges them with the added ones: the span's own entries keep
    // their first spelling and last value, an added entry replaces or yields to an equal own key.
    void makePlan(const std::vector<AddedEntry>& added, std::size_t resourceSerial) {
        // Merges two sorted lists. For own keys a and service.name, and added service.name,
        // span.kind and status.code, the steps are own a, own key service.name with the added
        // value, then the two added entries.
        orderStaged();
        plan_.clear();
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < unique_.size() || j < added.size()) {
            int c = 0;
            // When one list is used up, c is set as if the other's key came first, so the rest of
            // it follows.
            if (i == unique_.size()) {
                c = 1;
            } else if (j == added.size()) {
                c = -1;
            } else {
                const StagedEntry& own = staged_[unique_[i].first];
                c = compareKeys(own.key, own.ascii, added[j].key, added[j].ascii);
            }
            const auto jj = static_cast<std::uint32_t>(j);
            if (c > 0) {
                // Added entries have no staged key, so the key index is a filler that mapSpan does
                // not read.
                plan_.push_back({Step::Source::added, 0, jj});
                ++j;
                continue;
            }
            if (c == 0 && added[j].replaces) {
                plan_.push_back({Step::Source::ownKeyAddedValue, unique_[i].first, jj});
            } else {
                // Covers keys the span alone has and equal keys whose added entry gives way. First
                // index for the spelling, second for the value.
                plan_.push_back({Step::Source::own, unique_[i].first, unique_[i].second});
            }
            ++i;
            // On equal keys both lists advance, which is what keeps the key from appearing twice.
            if (c == 0) ++j;
        }
        // Holds views into this span's keys. They stay valid for later spans because the whole
        // request is in memory until decode() returns.
        planKeys_.clear();
        for (const auto& entry : staged_) planKeys_.push_back(entry.key);
        planResource_ = resourceSerial;
        planValid_ = true;
    }

    int compareStaged(std::uint32_t a, std::uint32_t b) const {
        return compareKeys(staged_[a].key, staged_[a].ascii, staged_[b].key, staged_[b].ascii);
    }

    // Stages the span's own entries. Every value is checked now, overridden ones included.
    std::optional<Error> stageOwnAttributes(const pb::RepeatedPtrField<otlp_common::KeyValue>& list) {
        // Earlier entries go first, since plan and index vectors refer to positions in this span's
        // list.
        staged_.clear();
        for (const auto& kv : list) {
            // Entries without a key are dropped before their value is looked at.
            if (kv.key().empty()) continue;
            // Checked here because an overridden value is never converted, and its depth would
            // otherwise go unnoticed.
            if (nestedTooDeep(kv.value(), 0)) return depthError();
            staged_.push_back({kv.key(), &kv.value(), isAsciiText(kv.key())});
        }
        return std::nullopt;
    }

    // Leaves in unique_ (first spelling, last value) pairs of staged indices in canonical key order.
    void orderStaged() {
        unique_.clear();
        const std::size_t n = staged_.size();
        bool ordered = true;
        for (std::size_t k = 1; k < n && ordered; ++k) {
            ordered = compareStaged(static_cast<std::uint32_t>(k - 1), static_cast<std::uint32_t>(k)) < 0;
        }
        if (ordered) {
            // Strictly rising keys have no duplicates, so each entry supplies both its spelling
            // and its value.
            for (std::uint32_t k = 0; k < n; ++k) unique_.emplace_back(k, k);
            return;
        }
        order_.resize(n);
        for (std::size_t k = 0; k < n; ++k) order_[k] = static_cast<std::uint32_t>(k);
        const auto less = [&](std::uint32_t a, std::uint32_t b) { return compareStaged(a, b) < 0; };
        if (n <= 64) {
            // Stable insertion sort: short lists, and no merge buffer to allocate.
            for (std::size_t k = 1; k < n; ++k) {
                const std::uint32_t moving = order_[k];
                std::size_t m = k;
                // Equal keys are not passed, which keeps them in arrival order for the pairing
                // below.
                for (; m > 0 && less(moving, order_[m - 1]); --m) order_[m] = order_[m - 1];
                order_[m] = moving;
            }
        } else {
            std::stable_sort(order_.begin(), order_.end(), less);
        }
        // For keys b, a, b the sorted order is 1, 0, 2 and the pairs become (1,1) and (0,2): the
        // second b supplies the value, the first the spelling.
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t at = order_[k];
            if (k > 0 && compareStaged(unique_.back().first, at) == 0) {
                unique_.back().second = at;
                continue;
            }
            unique_.emplace_back(at, at);
        }
    }

    Error depthError() const {
        return Error::malformedData(fmt::format("AnyValue nesting depth exceeded limit {}", limits_.maxAnyValueDepth));
    }

    // Whether converting `any` at `depth` would pass the nesting limit.
    bool nestedTooDeep(const otlp_common::AnyValue& any, std::int64_t depth) const {
        if (depth > limits_.maxAnyValueDepth) return true;
        if (any.value_case() == otlp_common::AnyValue::kArrayValue) {
            for (const auto& element : any.array_value().values()) {
                if (nestedTooDeep(element, depth + 1)) return true;
            }
        } else if (any.value_case() == otlp_common::AnyValue::kKvlistValue) {
            for (const auto& kv : any.kvlist_value().values()) {
                if (nestedTooDeep(kv.value(), depth + 1)) return true;
            }
        }
        return false;
    }

    std::expected<CanonicalAttributeList, Error> attributeList(
        const pb::RepeatedPtrField<otlp_common::KeyValue>& list) const {
        AttributeStaging& staging = AttributeStaging::forThread();
        // A list refused halfway returns without adopting, so entries may be left over from an
        // earlier call on this thread.
        staging.clear();
        for (const auto& kv : list) {
            if (kv.key().empty()) continue;
            auto value = attributeValue(kv.value(), 0);
            if (!value) return std::unexpected(value.error());
            staging.append(kv.key(), std::move(*value));
        }
        CanonicalAttributeList out;
        out.adopt(staging);
        return out;
    }

    // Converts a value and whatever it contains. Depth counts the enclosing arrays and lists from
    // 0 at the attribute itself; the first element that fails ends the whole conversion.
    std::expected<AttributeValue, Error> attributeValue(const otlp_common::AnyValue& any, std::int64_t depth) const {
        if (depth > limits_.maxAnyValueDepth) return std::unexpected(depthError());
        switch (any.value_case()) {
            case otlp_common::AnyValue::kStringValue: return AttributeValue::string(any.string_value());
            case otlp_common::AnyValue::kBoolValue: return AttributeValue::boolean(any.bool_value());
            case otlp_common::AnyValue::kIntValue: return AttributeValue::integer(any.int_value());
            case otlp_common::AnyValue::kDoubleValue: return AttributeValue::floating(any.double_value());
            case otlp_common::AnyValue::kBytesValue: {
                const auto& b = any.bytes_value();
                return AttributeValue::bytes(AttributeValue::Bytes(b.begin(), b.end()));
            }
            case otlp_common::AnyValue::kArrayValue: {
                AttributeValue::Array values;
                values.reserve(static_cast<std::size_t>(any.array_value().values_size()));
                for (const auto& element : any.array_value().values()) {
                    auto converted = attributeValue(element, depth + 1);
                    if (!converted) return std::unexpected(converted.error());
                    values.push_back(std::move(*converted));
                }
                return AttributeValue::array(std::move(values));
            }
            case otlp_common::AnyValue::kKvlistValue: {
                AttributeValue::KeyValueList entries;
                entries.reserve(static_cast<std::size_t>(any.kvlist_value().values_size()));
                for (const auto& kv : any.kvlist_value().values()) {
                    auto converted = attributeValue(kv.value(), depth + 1);
                    if (!converted) return std::unexpected(converted.error());
                    // Nested lists keep their order, their duplicates and entries with an empty
                    // key, unlike the attribute lists at the top level.
                    entries.emplace_back(kv.key(), std::move(*converted));
                }
                return AttributeValue::kvlist(std::move(entries));
            }
            case otlp_common::AnyValue::VALUE_NOT_SET: break;
        }
        // Reached for a value with no member set, so the attribute stays in the list as null.
        return AttributeValue::null();
    }

    // A reference, so the limits must outlive the mapper; decode() passes its own member.
    const OTLPRequestDecoder::Limits& limits_;
    // Reused by every span of the request.
    std::vector<StagedEntry> staged_;
    // Positions in staged_. The two differ where a key was repeated.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> unique_;  // key index, value index
    std::vector<std::uint32_t> order_;
    // How the last span's list was put together, reused while the keys repeat.
    struct Step {
        enum class Source : std::uint8_t { own, added, ownKeyAddedValue };
        Source source;
        std::uint32_t key;    // staged index of the key (own keys)
        std::uint32_t value;  // staged index (own value) or index into the added entries
    };
    // Valid for the staged keys in planKeys_ together with the resource in planResource_; all
    // three are set by makePlan.
    std::vector<Step> plan_;
    std::vector<std::string_view> planKeys_;
    std::size_t planResource_ = 0;
    bool planValid_ = false;
};

}  // namespace

// Folds the limits in one fixed order, so equal limits give equal hashes. A field that equality
// ignored must not be added here.
std::size_t OTLPRequestDecoder::Limits::hash() const {
    std::size_t seed = std::hash<std::int64_t>{}(maxBodyBytes);
    for (std::int64_t v : {maxDecompressedBytes, maxSpansPerRequest, maxAttributesPerSpan, maxAnyValueDepth}) {
        seed = hashCombine(seed, std::hash<std::int64_t>{}(v));
    }
    return seed;
}

// Tries the exact spelling first and then scans without regard to case. If several names differ in
// case alone, the exact one wins, otherwise the first met in iteration order. Null if absent; the
// pointer refers into headers.
const std::string* OTLPRequestDecoder::headerValue(std::string_view name, const Headers& headers) {
    if (auto it = headers.find(std::string(name)); it != headers.end()) return &it->second;
    const std::string wanted = asciiLower(name);
    for (const auto& [key, value] : headers) {
        if (asciiLower(key) == wanted) return &value;
    }
    return nullptr;
}

std::expected<OTLPContentEncoding, OTLPRequestDecoderError> OTLPRequestDecoder::parseEncoding(const Headers& headers) {
    const std::string* value = headerValue("content-encoding", headers);
    // A missing or empty header means the body was sent as it is.
    if (!value || value->empty()) return OTLPContentEncoding::identity;

    std::vector<std::string> pieces;
    std::string_view rest(*value);
    for (;;) {
        std::size_t comma = rest.find(',');
        // Without a comma the count is npos, which takes all that is left, so the last piece needs
        // no special case.
        std::string_view piece = rest.substr(0, comma);
        // Empty pieces are skipped, so "gzip," still names one coding.
        if (!piece.empty()) pieces.push_back(asciiLower(platform::foundation::trimWhitespace(piece)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Exactly one coding is accepted. "gzip, deflate" gives two and is refused with the whole
    // header value in the error, while a single unknown coding is reported in its trimmed,
    // lower-case form.
    if (pieces.size() != 1) return std::unexpected(Error::unsupportedEncoding(*value));
    const std::string& coding = pieces.front();
    if (coding == "gzip" || coding == "x-gzip") return OTLPContentEncoding::gzip;
    if (coding == "deflate") return OTLPContentEncoding::deflate;
    if (coding == "identity") return OTLPContentEncoding::identity;
    return std::unexpected(Error::unsupportedEncoding(coding));
}

std::expected<std::vector<SpanRecord>, OTLPRequestDecoderError> OTLPRequestDecoder::decode(
    std::span<const std::uint8_t> body, const Headers& headers) const {
    // Applies to the body as received, before any decompression; the size after it has a limit of
    // its own.
    if (static_cast<std::int64_t>(body.size()) > limits_.maxBodyBytes) {
        return std::unexpected(
            Error::compressedSizeLimitExceeded(static_cast<std::int64_t>(body.size()), limits_.maxBodyBytes));
    }
    auto encoding = parseEncoding(headers);
    if (!encoding) return std::unexpected(encoding.error());

    // Declared out here because message may point into it and is read until the end of the
    // function.
    std::vector<std::uint8_t> inflated;
    std::span<const std::uint8_t> message = body;
    if (*encoding == OTLPContentEncoding::identity) {
        // Plain bodies are parsed in place; only the size cap applies.
        if (static_cast<std::int64_t>(body.size()) > limits_.maxDecompressedBytes) {
            return std::unexpected(Error::decompressedSizeLimitExceeded(limits_.maxDecompressedBytes));
        }
    } else {
        auto decompressed = OTLPDecompressor::decompress(body, *encoding, limits_.maxDecompressedBytes);
        if (!decompressed) return std::unexpected(decompressed.error());
        inflated = std::move(*decompressed);
        // Set after the move, so that the view refers to the vector that stays.
        message = inflated;
    }

    // CodedInputStream takes its size as an int, so a larger body would not survive the cast
    // below.
    if (message.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::unexpected(Error::invalidProtobuf("message larger than 2 GiB"));
    }
    pb::ArenaOptions options;
    options.start_block_size = 64 * 1024;
    options.max_block_size = 1024 * 1024;
    // Owns the request with everything in it and frees it in one go when decode() returns, which
    // is as long as the mapper's views need it.
    pb::Arena arena(options);
    auto* request = pb::Arena::CreateMessage<ExportRequest>(&arena);
    pb::io::CodedInputStream input(message.data(), static_cast<int>(message.size()));
    // Has to be set before parsing starts to have any effect.
    input.SetRecursionLimit(kRecursionLimit);
    bool parsed = false;
    {
        // Peers choose what the reader complains about; its complaints go into our error instead.
        pb::LogSilencer quiet;
        // A parse can stop at a stray end-group tag and still report success, so it also has to
        // have reached the real end of the input.
        parsed = request->ParseFromCodedStream(&input) && input.ConsumedEntireMessage();
    }
    if (!parsed) {
        // The second walk over the body costs time on failure only; a good request does not pay
        // for it.
        return std::unexpected(
            Error::invalidProtobuf(WireDefectFinder(message).describe(ExportRequest::descriptor())));
    }
    Mapper mapper(limits_);
    return mapper.mapRequest(*request);
}

}  // namespace zolva::tracekit
