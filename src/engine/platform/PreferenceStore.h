#pragma once
// The persistent preference store: integers, floats and strings by key, kept in one JSON object
// file that a player can read. Every change is written to disk at once and atomically, so a crash
// or power cut leaves either the old or the new file, never a torn one. A file that cannot be used
// is moved aside (never deleted) and the store starts empty. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PreferenceStore {
 public:
  /// Opens the store kept in `file` (usually Paths::PreferencesFile()) and reads it once, if present.
  explicit PreferenceStore(std::filesystem::path file);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  PreferenceStore(PreferenceStore&&) = default;
  PreferenceStore& operator=(PreferenceStore&&) = default;

  /// True when `key` holds a value of any kind.
  bool HasKey(const std::string& key) const;
  /// The integer under `key`; `fallback` when absent or of another kind.
  int GetInt(const std::string& key, int fallback = 0) const;
  /// The float under `key` (an integer value converts); `fallback` when absent or a string.
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  /// The string under `key`; `fallback` when absent or of another kind.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;

  /// Stores an integer and writes the file.
  void SetInt(const std::string& key, int value);
  /// Stores a finite float and writes the file; NaN and infinities are refused with a warning.
  void SetFloat(const std::string& key, float value);
  /// Stores a UTF-8 string and writes the file; invalid UTF-8 (in key or value) is refused with a warning.
  void SetString(const std::string& key, const std::string& value);
  /// Removes `key` and writes the file; an absent key changes nothing.
  void DeleteKey(const std::string& key);
  /// Removes every key and writes the file.
  void DeleteAll();
  /// Every key, in sorted (byte) order.
  std::vector<std::string> Keys() const;

  /// The file this store reads and writes.
  const std::filesystem::path& File() const;
  /// False when the last change could not be saved (disk full, read-only folder); the values stay
  /// in memory for this run either way.
  bool LastWriteOk() const;

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  void Set(const std::string& key, Value value);
  void Save();
  bool KeepBadFileAside(std::filesystem::path* keptAs, std::string* error) const;

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool lastWriteOk_ = true;
  // A bad file that could not be moved aside at load still sits at file_; it is kept aside before
  // the first save replaces it.
  bool badFileNotKept_ = false;
};

}  // namespace engine
