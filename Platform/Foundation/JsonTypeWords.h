#pragma once

// A JSON value's type as error texts name it for a user: "an object", "text", "true or false".

#include <simdjson.h>

#include <string_view>

namespace platform::foundation {

std::string_view jsonTypeWords(simdjson::dom::element_type type);

}  // namespace platform::foundation
