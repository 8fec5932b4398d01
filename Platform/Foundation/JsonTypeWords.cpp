/*
 * Turns a simdjson element type into a fixed phrase held in a literal, so the returned view stays
 * valid; the three numeric types share one phrase.
 */
#include "Platform/Foundation/JsonTypeWords.h"

namespace platform::foundation {

std::string_view jsonTypeWords(simdjson::dom::element_type type) {
  using simdjson::dom::element_type;
  switch (type) {
    case element_type::ARRAY: return "an array";
    case element_type::OBJECT: return "an object";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE: return "a number";
    case element_type::STRING: return "text";
    case element_type::BOOL: return "true or false";
    case element_type::NULL_VALUE: return "null";
  }
  // Reached only for a value outside the cases above.
  return "a value";
}

}  // namespace platform::foundation
