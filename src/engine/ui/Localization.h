#pragma once
// The language the interface speaks, chosen by name ("English", "German", ...), and the texts it
// shows in each: tables of key -> language -> text read from the game's localization.json. A
// missing language or key falls back to English, and a key with no text at all shows as itself.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Localization {
 public:
  const std::string& language() const { return language_; }
  void SetLanguage(const std::string& name) { language_ = name; }

  /// Reads the tables from a JSON file ({"KEY": {"English": "...", "German": "...", ...}}),
  /// replacing the ones held. A missing file leaves no tables (every text shows as its key) and
  /// returns an error text that names it; a broken one returns the error text and changes nothing.
  std::optional<std::string> Load(const std::string& file);
  /// The text for `key` in the current language, else in English, else `key` itself.
  std::string Get(const std::string& key) const;
  /// True when Get finds a text for `key` (in the current language or in English).
  bool Has(const std::string& key) const;
  /// The languages the game has texts for, English first.
  static const std::vector<std::string>& Languages();

 private:
  using Texts = std::unordered_map<std::string, std::string>;  // language -> text
  const std::string* Find(const std::string& key) const;

  std::string language_ = "English";
  std::unordered_map<std::string, Texts> tables_;
};

}  // namespace engine
