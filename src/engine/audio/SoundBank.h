#pragma once
// The clips an engine's sound is made of, by name: clips that code adds ready-made, and recipes
// (functions that synthesise a clip) registered by name. Recipes run only when a clip is first
// needed (the mixer renders, or Prepare is called), all together on several threads, because every
// engine has a bank and most (headless tests) never make a sound. Each bank holds its own clips and
// recipes; a new bank knows none.
//
// Thread-safe: the game thread and the audio thread may both ask. A clip never changes once made,
// so what Get hands out can be read without a lock.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Makes one clip; called on a thread of its own, so it must not touch shared state. The same
/// recipe must give the same samples every time (seed its noise).
using ClipRecipe = std::function<AudioClip()>;

class SoundBank {
 public:
  /// The clip named `name`, running the pending recipes first if it is not made yet; nullptr for a
  /// name the bank does not know (or whose recipe made a broken clip).
  std::shared_ptr<const AudioClip> Get(const std::string& name);
  /// True when `name` is an added clip or a registered recipe; synthesises nothing.
  bool Has(const std::string& name) const;
  /// Every clip name, made or still a recipe, sorted.
  std::vector<std::string> Names() const;
  /// Adds a clip made by code, or replaces the one of the same name. An error text (and nothing
  /// stored) when it has no name, an odd number of samples, or a sample that is not finite.
  std::optional<std::string> Add(AudioClip clip);
  /// Registers `recipe` as the clip `name`, made at the next Prepare (the clip takes the name
  /// whatever the recipe set); replaces a clip or recipe of that name. An error text (and nothing
  /// stored) when the name or the recipe is empty. A clip whose recipe gives an odd number of
  /// samples or a sample that is not finite is dropped with a warning: the name then plays nothing.
  std::optional<std::string> AddRecipe(const std::string& name, ClipRecipe recipe);

  /// Runs every pending recipe now (one thread per clip, so the whole takes about as long as the
  /// longest); later calls and calls from other threads meanwhile wait for the same work and return.
  void Prepare();
  /// True once Prepare has finished and no recipe has been registered since.
  bool prepared() const { return prepared_.load(std::memory_order_acquire); }

  /// A small number that stands for `name` as long as the bank lives, or -1 for an unknown name.
  int IndexOf(const std::string& name) const;
  /// The clip at `index`: nullptr for a bad index or a recipe's clip before Prepare.
  std::shared_ptr<const AudioClip> At(int index) const;
  /// The name at `index` (empty for a bad index).
  std::string NameAt(int index) const;

  /// True the first time it is asked about `name`, false after: lets callers warn once per name.
  bool FirstMention(const std::string& name);

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const AudioClip> clip;  // null until made
    ClipRecipe recipe;                       // made by Prepare; empty for a clip added ready-made
    bool pending = false;                    // the recipe has not run yet
    unsigned generation = 0;                 // counts replacements, so Prepare never stores a stale clip
  };

  // The entry of `name`, made empty when the bank has none yet.
  Entry& EntryLocked(const std::string& name);

  mutable std::mutex mutex_;  // guards the entries, the index and the mentions
  std::mutex prepareMutex_;   // one Prepare at a time
  std::atomic<bool> prepared_{false};
  std::vector<Entry> entries_;
  std::map<std::string, int> index_;
  std::set<std::string> mentioned_;
};

}  // namespace engine
