#include "engine/ui/Localization.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"

namespace engine {
namespace {

// A text table is a few hundred kilobytes at most; anything far bigger is not one.
constexpr uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

}  // namespace

const std::vector<std::string>& Localization::Languages() {
  static const std::vector<std::string> kLanguages = {"English", "German", "Japanese", "Chinese", "Spanish",
                                                      "Korean",  "French", "Italian",  "Russian", "Portuguese"};
  return kLanguages;
}

std::optional<std::string> Localization::Load(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && !ec) {
    tables_.clear();
    return file + ": missing: the interface shows its text keys instead of texts";
  }
  uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return file + ": cannot be read (" + ec.message() + ")";
  if (size > kMaxFileBytes) return file + ": larger than 16 MB, not a text table";

  nlohmann::json json;
  std::string error;
  if (!ReadJsonFile(file, json, error)) return file + ": " + error;
  if (!json.is_object()) return file + ": expected an object of keys, each an object of language -> text";

  std::unordered_map<std::string, Texts> tables;
  for (const auto& [key, texts] : json.items()) {
    if (!texts.is_object()) return file + ": \"" + key + "\" is not an object of language -> text";
    Texts& entry = tables[key];
    for (const auto& [language, text] : texts.items()) {
      if (!text.is_string()) return file + ": \"" + key + "\" in " + language + " is not text";
      const auto& known = Languages();
      if (std::find(known.begin(), known.end(), language) == known.end())
        Log::Warning(file + ": \"" + key + "\" has a text in " + language + ", a language the game does not offer");
      entry[language] = text.get<std::string>();
    }
  }
  tables_ = std::move(tables);
  return std::nullopt;
}

const std::string* Localization::Find(const std::string& key) const {
  auto entry = tables_.find(key);
  if (entry == tables_.end()) return nullptr;
  // An empty text is an untranslated one: English is better than nothing on screen.
  for (const std::string* language : {&language_, &Languages().front()}) {
    auto text = entry->second.find(*language);
    if (text != entry->second.end() && !text->second.empty()) return &text->second;
  }
  return nullptr;
}

std::string Localization::Get(const std::string& key) const {
  const std::string* text = Find(key);
  return text ? *text : key;
}

bool Localization::Has(const std::string& key) const { return Find(key) != nullptr; }

}  // namespace engine
