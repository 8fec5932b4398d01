#pragma once
// Declares simdjson's DOM element without its 150,000-line header, for headers that only name it
// in declarations; the source files that read elements include Platform/Foundation/Json.h.
namespace simdjson::dom {
class element;
}  // namespace simdjson::dom
