#pragma once
// The clips the game's sound is made of, by name: the built-in clips of Synth.h plus any that code
// adds. The built-in ones are synthesised only when first needed (the mixer renders, or Prepare is
// called), all together on several threads, because every engine has a bank and most (headless
// tests) never make a sound.
//
// Thread-safe: the game thread and the audio thread may both ask. A clip never changes once made,
// so what Get hands out can be read without a lock.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundBank {
 public:
  /// Knows every built-in name at once; synthesises nothing yet.
  SoundBank();

  /// The clip named `name`, synthesising the built-in clips first if they are not yet; nullptr
  /// for a name the bank does not know.
  std::shared_ptr<const AudioClip> Get(const std::string& name);
  /// True when `name` is a built-in or added clip; synthesises nothing.
  bool Has(const std::string& name) const;
  /// Every clip name, built-in and added, sorted.
  std::vector<std::string> Names() const;
  /// Adds a clip made by code, or replaces the one of the same name. An error text (and nothing
  /// stored) when it has no name, an odd number of samples, or a sample that is not finite.
  std::optional<std::string> Add(AudioClip clip);

  /// Synthesises every built-in clip now (about 100 ms, on one thread per clip); later calls and
  /// calls from other threads meanwhile wait for the same work and return.
  void Prepare();
  /// True once Prepare has finished.
  bool prepared() const { return prepared_.load(std::memory_order_acquire); }

  /// A small number that stands for `name` as long as the bank lives, or -1 for an unknown name.
  int IndexOf(const std::string& name) const;
  /// The clip at `index`: nullptr for a bad index or a built-in clip before Prepare.
  std::shared_ptr<const AudioClip> At(int index) const;
  /// The name at `index` (empty for a bad index).
  std::string NameAt(int index) const;

  /// True the first time it is asked about `name`, false after: lets callers warn once per name.
  bool FirstMention(const std::string& name);

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const AudioClip> clip;  // null until made
    bool builtIn = false;                    // made by Prepare (not yet replaced by code)
  };

  mutable std::mutex mutex_;  // guards the entries, the index and the mentions
  std::mutex prepareMutex_;   // one Prepare at a time
  std::atomic<bool> prepared_{false};
  std::vector<Entry> entries_;
  std::map<std::string, int> index_;
  std::set<std::string> mentioned_;
};

}  // namespace engine
