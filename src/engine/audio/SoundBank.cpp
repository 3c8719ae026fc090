#include "engine/audio/SoundBank.h"

#include <cmath>
#include <exception>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Why `clip` cannot be stored, or nothing when it can.
std::optional<std::string> Flaw(const AudioClip& clip) {
  if (clip.samples.size() % kAudioChannels != 0)
    return "sound clip '" + clip.name + "' has an odd number of samples; it must be interleaved stereo";
  for (float x : clip.samples)
    if (!std::isfinite(x)) return "sound clip '" + clip.name + "' has a sample that is not a finite number";
  return std::nullopt;
}

}  // namespace

std::shared_ptr<const AudioClip> SoundBank::Get(const std::string& name) {
  const int i = IndexOf(name);
  if (i < 0) return nullptr;
  if (auto clip = At(i)) return clip;
  Prepare();
  return At(i);
}

bool SoundBank::Has(const std::string& name) const { return IndexOf(name) >= 0; }

std::vector<std::string> SoundBank::Names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, i] : index_) out.push_back(name);
  return out;
}

SoundBank::Entry& SoundBank::EntryLocked(const std::string& name) {
  auto it = index_.find(name);
  if (it != index_.end()) return entries_[static_cast<size_t>(it->second)];
  index_[name] = static_cast<int>(entries_.size());
  entries_.push_back({name, nullptr, {}, false, 0});
  return entries_.back();
}

std::optional<std::string> SoundBank::Add(AudioClip clip) {
  if (clip.name.empty()) return std::string("a sound clip needs a name");
  if (auto flaw = Flaw(clip)) return flaw;
  auto made = std::make_shared<const AudioClip>(std::move(clip));
  std::lock_guard lock(mutex_);
  Entry& e = EntryLocked(made->name);
  e.clip = std::move(made);
  e.recipe = nullptr;
  e.pending = false;
  ++e.generation;
  return std::nullopt;
}

std::optional<std::string> SoundBank::AddRecipe(const std::string& name, ClipRecipe recipe) {
  if (name.empty()) return std::string("a sound clip needs a name");
  if (!recipe) return "sound clip '" + name + "' has no recipe";
  std::lock_guard lock(mutex_);
  Entry& e = EntryLocked(name);
  e.clip = nullptr;
  e.recipe = std::move(recipe);
  e.pending = true;
  ++e.generation;
  prepared_.store(false, std::memory_order_release);  // the next Prepare makes it
  return std::nullopt;
}

void SoundBank::Prepare() {
  if (prepared()) return;
  std::lock_guard prepareLock(prepareMutex_);
  if (prepared()) return;
  struct Job {
    size_t entry;
    unsigned generation;
    std::string name;
    ClipRecipe recipe;
  };
  std::vector<Job> jobs;
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].pending) jobs.push_back({i, entries_[i].generation, entries_[i].name, entries_[i].recipe});
  }
  // Each clip is independent work of 1..40 ms; a thread each keeps the whole near the longest one.
  std::vector<std::optional<AudioClip>> made(jobs.size());
  std::vector<std::optional<std::string>> flaws(jobs.size());
  std::vector<std::thread> threads;
  for (size_t j = 0; j < jobs.size(); ++j) {
    auto work = [&made, &flaws, &jobs, j] {
      AudioClip clip = jobs[j].recipe();
      clip.name = jobs[j].name;
      flaws[j] = Flaw(clip);
      if (!flaws[j]) made[j] = std::move(clip);
    };
    try {
      threads.emplace_back(work);
    } catch (const std::exception&) {
      work();  // no thread to be had: make it here
    }
  }
  for (std::thread& t : threads) t.join();
  for (const auto& flaw : flaws)
    if (flaw) Log::Warning(*flaw + "; it plays nothing");
  std::lock_guard lock(mutex_);
  for (size_t j = 0; j < jobs.size(); ++j) {
    Entry& e = entries_[jobs[j].entry];
    if (e.generation != jobs[j].generation) continue;  // replaced meanwhile: the newer one stands
    e.pending = false;
    if (made[j]) e.clip = std::make_shared<const AudioClip>(std::move(*made[j]));
  }
  bool pending = false;
  for (const Entry& e : entries_) pending = pending || e.pending;
  prepared_.store(!pending, std::memory_order_release);
}

int SoundBank::IndexOf(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

std::shared_ptr<const AudioClip> SoundBank::At(int index) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  return entries_[static_cast<size_t>(index)].clip;
}

std::string SoundBank::NameAt(int index) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return {};
  return entries_[static_cast<size_t>(index)].name;
}

bool SoundBank::FirstMention(const std::string& name) {
  std::lock_guard lock(mutex_);
  return mentioned_.insert(name).second;
}

}  // namespace engine
