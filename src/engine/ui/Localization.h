#pragma once
// The language the interface speaks, chosen by name ("English", "German", ...). Text tables come
// with the UI toolkit; a missing language or key falls back to English.

#include <string>

namespace engine {

class Localization {
 public:
  const std::string& language() const { return language_; }
  void SetLanguage(const std::string& name) { language_ = name; }

 private:
  std::string language_ = "English";
};

}  // namespace engine
