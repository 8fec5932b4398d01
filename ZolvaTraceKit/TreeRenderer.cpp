/*
 * Turns the spans of a snapshot into ASCII trees, one per trace. render filters the spans and
 * groups pointers to them by trace id; renderTrace then links a group by parent id, sorts the
 * siblings and walks them with its own stack, adding to the list of lines that render joins at the
 * end. The pointers lead into the snapshot's allSpans, so that must stay unchanged while a render
 * runs.
 */
#include "ZolvaTraceKit/TreeRenderer.h"

#include "ZolvaTraceKit/SpanOrder.h"
#include "ZolvaTraceKit/StreamRenderer.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zolva::tracekit {
namespace {

using SpanList = std::vector<const SpanRecord*>;

void sortTree(SpanList& spans) {
    std::stable_sort(spans.begin(), spans.end(),
                     [](const SpanRecord* a, const SpanRecord* b) { return spanTreeLess(*a, *b); });
}

std::string treeLine(const SpanRecord& span) {
    std::string line = span.name + " " + StreamRenderer::durationText(span) + " " + span.spanID.shortForm();
    std::string words = StreamRenderer::attributeWords(span);
    if (!words.empty()) line += " " + words;
    return line;
}

// Depth first without recursion, so deep chains cannot exhaust the stack. A node whose span id
// already occurs among its ancestors (possible only with repeated ids) is printed but not
// expanded, and the number of lines per trace is bounded, so parent loops always end.
void renderTrace(const SpanList& group, std::vector<std::string>& lines) {
    std::unordered_set<SpanID> ids;
    ids.reserve(group.size());
    for (const SpanRecord* span : group) ids.insert(span->spanID);

    SpanList roots;
    std::unordered_map<SpanID, SpanList> children;
    for (const SpanRecord* span : group) {
        const auto& parent = span->parentSpanID;
        // A span whose parent was filtered out or is not in the group becomes a root, so it still
        // gets printed.
        if (!parent || *parent == span->spanID || !ids.contains(*parent)) {
            roots.push_back(span);
        } else {
            children[*parent].push_back(span);
        }
    }
    sortTree(roots);
    for (auto& [id, list] : children) sortTree(list);

    struct Frame {
        const SpanRecord* span;
        std::string prefix;
        bool isLast;
        std::size_t depth;
    };
    std::vector<Frame> stack;
    // Pushed last to first, so that the first root is popped first.
    for (std::size_t i = roots.size(); i-- > 0;) stack.push_back({roots[i], "", i + 1 == roots.size(), 0});

    std::vector<SpanID> path;
    // A group of 10 spans may print 10 * 64 + 1024 = 1664 lines; whatever is still on the stack
    // then is dropped.
    const std::size_t lineBudget = group.size() * 64 + 1024;
    std::size_t emitted = 0;
    while (!stack.empty() && emitted < lineBudget) {
        Frame frame = std::move(stack.back());
        stack.pop_back();
        // Cuts the path back to this node's ancestors: after a node at depth 3, one at depth 1
        // keeps just its root's id.
        path.resize(frame.depth);
        lines.push_back(frame.prefix + (frame.isLast ? "\\-- " : "|-- ") + treeLine(*frame.span));
        ++emitted;

        const SpanID id = frame.span->spanID;
        if (std::find(path.begin(), path.end(), id) != path.end()) continue;
        auto it = children.find(id);
        if (it == children.end()) continue;
        path.push_back(id);
        const std::string childPrefix = frame.prefix + (frame.isLast ? "    " : "|   ");
        const SpanList& kids = it->second;
        for (std::size_t j = kids.size(); j-- > 0;) {
            stack.push_back({kids[j], childPrefix, j + 1 == kids.size(), frame.depth + 1});
        }
    }
}

}  // namespace

std::string TreeRenderer::render(const TraceSnapshot& snapshot) const {
    // The ordered map puts the traces in id order, whatever the order of the spans.
    std::map<TraceID, SpanList> groups;
    for (const auto& span : snapshot.allSpans) {
        if (!filter_ || filter_->matches(span)) groups[span.traceID].push_back(&span);
    }
    if (groups.empty()) return "";
    std::vector<std::string> lines;
    for (const auto& [traceID, group] : groups) {
        lines.push_back("trace " + traceID.shortForm());
        renderTrace(group, lines);
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace zolva::tracekit
