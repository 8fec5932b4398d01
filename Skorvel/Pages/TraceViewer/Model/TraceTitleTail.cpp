#include "Skorvel/Pages/TraceViewer/Model/TraceTitleTail.h"

#include <algorithm>
#include <array>

namespace skorvel::traceviewer {

namespace {

// The operation words of the GenAI conventions' span names, and the common older ones.
constexpr std::array<std::string_view, 14> operationWords{
    "invoke_agent", "create_agent", "execute_tool", "chat",   "text_completion", "generate_content", "embeddings",
    "invoke_workflow", "invoke_tool", "agent_run", "tool_call", "inference", "completion", "generate"};

std::size_t scalarCount(std::string_view text) {
  // Every byte that does not continue a UTF-8 sequence starts a scalar.
  return std::size_t(std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::size_t runNameTailLength(std::string_view title) {
  const std::size_t space = title.find(' ');
  if (space == std::string_view::npos || space == 0) return 0;
  const std::string_view word = title.substr(0, space);
  if (std::ranges::find(operationWords, word) == operationWords.end()) return 0;
  const std::string_view name = title.substr(space);
  if (name.find_first_not_of(' ') == std::string_view::npos) return 0;
  return scalarCount(name);
}

}  // namespace skorvel::traceviewer
