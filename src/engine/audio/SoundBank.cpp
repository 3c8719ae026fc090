#include "engine/audio/SoundBank.h"

#include <cmath>
#include <exception>
#include <thread>
#include <utility>

#include "engine/audio/Synth.h"

namespace engine {

SoundBank::SoundBank() {
  for (std::string_view name : kBuiltInClips) {
    index_[std::string(name)] = static_cast<int>(entries_.size());
    entries_.push_back({std::string(name), nullptr, true});
  }
}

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

std::optional<std::string> SoundBank::Add(AudioClip clip) {
  if (clip.name.empty()) return std::string("a sound clip needs a name");
  if (clip.samples.size() % kAudioChannels != 0)
    return "sound clip '" + clip.name + "' has an odd number of samples; it must be interleaved stereo";
  for (float x : clip.samples)
    if (!std::isfinite(x)) return "sound clip '" + clip.name + "' has a sample that is not a finite number";
  auto made = std::make_shared<const AudioClip>(std::move(clip));
  std::lock_guard lock(mutex_);
  auto it = index_.find(made->name);
  if (it == index_.end()) {
    index_[made->name] = static_cast<int>(entries_.size());
    entries_.push_back({made->name, std::move(made), false});
  } else {
    Entry& e = entries_[static_cast<size_t>(it->second)];
    e.clip = std::move(made);
    e.builtIn = false;
  }
  return std::nullopt;
}

void SoundBank::Prepare() {
  if (prepared()) return;
  std::lock_guard prepareLock(prepareMutex_);
  if (prepared()) return;
  std::vector<std::pair<size_t, std::string>> jobs;  // entry index, clip name
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].builtIn && !entries_[i].clip) jobs.emplace_back(i, entries_[i].name);
  }
  // Each clip is independent work of 1..40 ms; a thread each keeps the whole near the longest one.
  std::vector<std::optional<AudioClip>> made(jobs.size());
  std::vector<std::thread> threads;
  for (size_t j = 0; j < jobs.size(); ++j) {
    auto work = [&made, &jobs, j] { made[j] = SynthesizeClip(jobs[j].second); };
    try {
      threads.emplace_back(work);
    } catch (const std::exception&) {
      work();  // no thread to be had: make it here
    }
  }
  for (std::thread& t : threads) t.join();
  {
    std::lock_guard lock(mutex_);
    for (size_t j = 0; j < jobs.size(); ++j) {
      Entry& e = entries_[jobs[j].first];
      if (e.builtIn && !e.clip && made[j]) e.clip = std::make_shared<const AudioClip>(std::move(*made[j]));
    }
  }
  prepared_.store(true, std::memory_order_release);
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
