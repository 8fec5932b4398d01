#pragma once
// Where texts may break a word that is too long for its line, as an environment object:
// `.environment(TextLineBreaks::keys())` wraps "gen_ai.usage.input_tokens" after its dots and
// underscores; a word without any still breaks anywhere. The object must outlive the views it is
// given to, as every environment object.
#include <string>

namespace platform::ui {

struct TextLineBreaks {
  std::string after;  // ASCII characters a word may break after

  /// Dotted and snake-case names: attribute keys, namespaces.
  static const TextLineBreaks& keys() {
    static const TextLineBreaks instance{"._"};
    return instance;
  }
};

}  // namespace platform::ui
