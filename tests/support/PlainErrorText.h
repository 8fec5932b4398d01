#pragma once

// The rule every error text a user or a client reads keeps: it says what is wrong in plain words,
// and names no type, module, decoder or error case of the code behind it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace skorvel::test {

inline ::testing::AssertionResult isPlainErrorText(std::string_view text) {
  if (text.empty()) return ::testing::AssertionFailure() << "empty";
  static constexpr std::string_view kCodeWords[] = {
      "::",           "ZolvaTraceKit",  "Skorvel.",    "error 0.",      "error 1.",       "error 2.",
      "error 3.",     "error 4.",       "error 5.",    "Error error",   "Decoder",        "decoder",
      "decode failed", "typeMismatch",  "keyNotFound", "valueNotFound", "dataCorrupted",  "<root>",
      "Dictionary<",  "Array<",         "String value", "Int64",        "UInt64",         "TYPE_",
      "ExportTraceServiceRequest",      "operation couldn", "simdjson",  "protobuf::",     "fallback",
  };
  for (std::string_view word : kCodeWords) {
    if (text.find(word) != std::string_view::npos) {
      return ::testing::AssertionFailure() << "\"" << text << "\" names \"" << word << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace skorvel::test
