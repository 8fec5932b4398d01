#pragma once
// Which end of a trace's title tells it from its neighbours in the list. Runs are titled after the
// GenAI conventions, "<operation> <name>" ("invoke_agent TravelAgent-proto"): every row of a list
// starts with the same few operation words, so a row too narrow for its title gives up the
// operation word first and keeps the name.
#include <cstddef>
#include <string_view>

namespace skorvel::traceviewer {

// The characters (Unicode scalars) at the end of `title` that name its run: the space after a
// leading GenAI operation word and everything after it; 0 when the title starts with no such word
// or names nothing after it.
std::size_t runNameTailLength(std::string_view title);

}  // namespace skorvel::traceviewer
