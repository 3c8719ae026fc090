#pragma once
// The persistent preference store: integers, floats and strings by key, kept in one JSON object
// file that a player can read. Every change is written to disk at once and atomically, so a crash
// or power cut leaves either the old or the new file, never a torn one; a Batch gathers a burst of
// changes into one such write. A file that is not a JSON object is moved aside (never deleted) and
// the store starts empty; one unusable value costs only its own key. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PreferenceStore {
 public:
  /// Opens the store kept in `file` (usually Paths::PreferencesFile()) and reads it once, if present.
  explicit PreferenceStore(std::filesystem::path file);
  /// Writes what is still pending, one last try after a failed write included.
  ~PreferenceStore();
  // Not movable either: a moved-from store would write its emptied values over the file.
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// Holds the store's writes back while it lives; the changes made meanwhile reach the disk in one
  /// atomic write when the outermost batch ends, so no one sees (or is left with) half of them.
  class Batch {
   public:
    explicit Batch(PreferenceStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore& store_;
  };

  /// True when `key` holds a value of any kind (one the store cannot use included).
  bool HasKey(const std::string& key) const;
  /// The integer under `key`; `fallback` when absent or of another kind (said once per key).
  int GetInt(const std::string& key, int fallback = 0) const;
  /// The float under `key` (an integer value converts); `fallback` when absent or of another kind.
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  /// The string under `key`; `fallback` when absent or of another kind.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;

  /// Stores an integer and writes the file (unless it is already stored, or a batch is open).
  void SetInt(const std::string& key, int value);
  /// Stores a finite float and writes the file; NaN and infinities are refused with a warning.
  void SetFloat(const std::string& key, float value);
  /// Stores a UTF-8 string and writes the file; invalid UTF-8 (in key or value) is refused with a warning.
  void SetString(const std::string& key, const std::string& value);
  /// Removes `key` and writes the file; an absent key changes nothing.
  void DeleteKey(const std::string& key);
  /// Removes every key and writes the file.
  void DeleteAll();
  /// Writes the changes not yet written; nothing when there are none.
  void Flush();
  /// Every key, in sorted (byte) order.
  std::vector<std::string> Keys() const;

  /// The file this store reads and writes.
  const std::filesystem::path& File() const;
  /// False when the last change could not be saved (disk full, read-only folder); the values stay
  /// in memory for this run either way.
  bool LastWriteOk() const;
  /// How many times this store has written, or tried to write, its file.
  int WriteCount() const;

  /// A value read from the file that the store cannot hold (a boolean, null, an array, an object,
  /// a number out of range), kept as its JSON text so a save writes it back unchanged.
  struct Unusable {
    std::string json;
    bool operator==(const Unusable&) const = default;
  };

 private:
  using Value = std::variant<int, float, std::string, Unusable>;

  void Load();
  void Set(const std::string& key, Value value);
  void Changed();
  void Save();
  bool KeepBadFileAside(std::filesystem::path* keptAs, std::string* error) const;
  void WarnOfKind(const std::string& key, const Value& held, const char* wanted) const;
  void WarnUnsaved(const std::string& message);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool lastWriteOk_ = true;
  // A bad file that could not be moved aside at load still sits at file_; it is kept aside before
  // the first save replaces it.
  bool badFileNotKept_ = false;
  // Something that is not a file (a FIFO, a device) stands at file_: it is neither read nor replaced.
  bool notOurs_ = false;
  int batchDepth_ = 0;
  bool dirty_ = false;    // changes not yet written
  bool unsaved_ = false;  // the last write failed, so the file lags behind
  bool warnedUnsaved_ = false;  // a failed write is said once, until one succeeds again
  int writeCount_ = 0;
  mutable std::set<std::string, std::less<>> kindWarned_;
};

}  // namespace engine
