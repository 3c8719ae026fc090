/*
 * Sums playing voices into a stereo buffer, with sound groups, mutable buses and playlists
 * deciding which voices exist and how loud they are. Control calls only edit state under mutex_:
 * they append voices, mark them as stopping or choose a track. Render then does the work over
 * time, starting the current track, moving each voice's gain and position, and erasing finished
 * voices. Methods ending in Locked expect the caller to hold mutex_, which is not recursive, so
 * they must not call the public methods. Voices stay in the order they started, and the choice of
 * the oldest relies on it.
 */
#include "engine/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr int kBusSoundFx = 0;
constexpr int kBusMusic = 1;
constexpr float kStopStep = 1.0f / 240.0f;  // 5 ms from full volume to silence: no click, no lag
constexpr int kMusicFadeFrames = 36000;     // 0.75 s cross-fade between tracks

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as silence

}  // namespace

SoundMixer::SoundMixer(uint32_t seed) : random_(seed) {
  // The order must match kBusSoundFx and kBusMusic, because StartTrackLocked uses kBusMusic
  // directly as an index.
  buses_.push_back({"SoundFX", false});
  buses_.push_back({"Music", false});
}

SoundMixer::~SoundMixer() = default;

int SoundMixer::Count(const std::map<std::string, int>& m, const std::string& k) {
  auto it = m.find(k);
  return it == m.end() ? 0 : it->second;
}

// Creates the bus, unmuted, when the name is new. Buses are not removed or reordered, so the
// indices stored in voices stay valid.
int SoundMixer::BusIndexLocked(const std::string& name) {
  for (size_t i = 0; i < buses_.size(); ++i)
    if (buses_[i].name == name) return static_cast<int>(i);
  buses_.push_back({name, false});
  return static_cast<int>(buses_.size() - 1);
}

// The pointer goes into voices_, so it must not be kept across StartLocked or an erase. Id 0 finds
// nothing, since ids start at 1.
SoundMixer::Voice* SoundMixer::FindLocked(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const SoundMixer::Voice* SoundMixer::FindLocked(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// ---- groups ----

void SoundMixer::PlayGroup(const std::string& group) {
  std::lock_guard lock(mutex_);
  ++plays_[group];
  auto it = groups_.find(group);
  if (it == groups_.end() || it->second.variations.empty()) return;
  const SoundGroup& g = it->second;
  const auto n = static_cast<uint64_t>(g.variations.size());
  // Scales a 32-bit random number to 0..n-1 without a division: with n = 3 and a draw of
  // 2147483648, the product 6442450944 shifted right by 32 gives 1.
  const std::string& pick = g.variations[static_cast<size_t>((static_cast<uint64_t>(random_()) * n) >> 32)];
  lastVariation_[group] = pick;
  const int clip = clips_.IndexOf(pick);
  if (clip < 0) return;
  const int index = static_cast<int>(std::find(groupNames_.begin(), groupNames_.end(), group) - groupNames_.begin());
  // Past the group's limit the oldest of its voices makes way.
  int playing = 0;
  // Voices already fading out do not count towards the limit.
  for (const Voice& v : voices_) playing += v.group == index && !v.stopping;
  // The first match is the oldest. With a limit of 4 and four playing, one is marked and three
  // remain, so the new voice makes four. A limit below 1 acts as 1.
  for (Voice& v : voices_) {
    if (playing < std::max(1, g.voiceLimit)) break;
    if (v.group == index && !v.stopping) {
      v.stopping = true;
      --playing;
    }
  }
  // The loop flag passed here is provisional: MixVoiceLocked takes it from the clip once the
  // samples are found.
  StartLocked(clip, Kind::Group, false, BusIndexLocked(g.bus), index, g.volume);
}

void SoundMixer::StopGroup(const std::string& group) {
  std::lock_guard lock(mutex_);
  ++stops_[group];
  auto it = std::find(groupNames_.begin(), groupNames_.end(), group);
  if (it == groupNames_.end()) return;
  const int index = static_cast<int>(it - groupNames_.begin());
  for (Voice& v : voices_)
    if (v.group == index) v.stopping = true;
}

void SoundMixer::AddGroup(const std::string& name, SoundGroup group) {
  std::lock_guard lock(mutex_);
  // A replaced group keeps its slot, so voices already playing under that index still belong to it
  // and StopGroup reaches them.
  if (std::find(groupNames_.begin(), groupNames_.end(), name) == groupNames_.end()) groupNames_.push_back(name);
  BusIndexLocked(group.bus);
  group.volume = Clamp01(group.volume);
  groups_[name] = std::move(group);
}

bool SoundMixer::HasGroup(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return groups_.count(name) > 0;
}

std::string SoundMixer::LastVariation(const std::string& group) const {
  std::lock_guard lock(mutex_);
  auto it = lastVariation_.find(group);
  return it == lastVariation_.end() ? std::string() : it->second;
}

// ---- buses ----

void SoundMixer::MuteBus(const std::string& bus) {
  std::lock_guard lock(mutex_);
  buses_[static_cast<size_t>(BusIndexLocked(bus))].muted = true;
}

void SoundMixer::UnmuteBus(const std::string& bus) {
  std::lock_guard lock(mutex_);
  buses_[static_cast<size_t>(BusIndexLocked(bus))].muted = false;
}

bool SoundMixer::IsBusMuted(const std::string& bus) const {
  std::lock_guard lock(mutex_);
  for (const Bus& b : buses_)
    if (b.name == bus) return b.muted;
  // Asking about an unknown bus does not create it; it reads as unmuted.
  return false;
}

// ---- music ----

void SoundMixer::AddPlaylist(const std::string& name, std::vector<std::string> tracks) {
  std::lock_guard lock(mutex_);
  playlists_[name].tracks = std::move(tracks);
  // The old index could lie past the end of the new list.
  if (playlist_ == name) track_ = 0;
}

bool SoundMixer::PlayPlaylist(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = playlists_.find(name);
  if (it == playlists_.end() || it->second.tracks.empty()) return false;
  // This also zeroes musicVoice_, which is what makes the next Render start the track chosen
  // below.
  FadeOutMusicLocked();
  playlist_ = name;
  track_ = 0;
  return true;
}

void SoundMixer::NextTrack() {
  std::lock_guard lock(mutex_);
  if (playlist_.empty()) return;
  FadeOutMusicLocked();
  // The list may have been replaced by an empty one, and the max keeps the modulo from dividing by
  // zero.
  track_ = (track_ + 1) % std::max<size_t>(1, playlists_[playlist_].tracks.size());
}

void SoundMixer::StopMusic() {
  std::lock_guard lock(mutex_);
  FadeOutMusicLocked();
  playlist_.clear();
  track_ = 0;
}

std::string SoundMixer::currentPlaylist() const {
  std::lock_guard lock(mutex_);
  return playlist_;
}

std::string SoundMixer::currentTrack() const {
  std::lock_guard lock(mutex_);
  if (playlist_.empty()) return {};
  auto it = playlists_.find(playlist_);
  // When a track ends without a successor, Render leaves track_ one step on, possibly past the
  // last entry, until the next Render wraps it.
  if (it == playlists_.end() || track_ >= it->second.tracks.size()) return {};
  return it->second.tracks[track_];
}

void SoundMixer::MuteAllPlaylists() {
  std::lock_guard lock(mutex_);
  playlistsMuted_ = true;
}

void SoundMixer::UnmuteAllPlaylists() {
  std::lock_guard lock(mutex_);
  playlistsMuted_ = false;
}

bool SoundMixer::PlaylistsMuted() const {
  std::lock_guard lock(mutex_);
  return playlistsMuted_;
}

void SoundMixer::FadeOutMusicLocked() {
  if (Voice* v = FindLocked(musicVoice_)) {
    v->stopping = true;
    v->loop = true;  // runs on round its own loop while it fades
    v->step = 1.0f / kMusicFadeFrames;
  }
  // Detaches the fading voice: it stays in voices_ until silent, but its end no longer advances
  // the playlist.
  musicVoice_ = 0;
}

void SoundMixer::StartTrackLocked() {
  auto it = playlists_.find(playlist_);
  if (it == playlists_.end() || it->second.tracks.empty()) {
    playlist_.clear();
    return;
  }
  const std::vector<std::string>& tracks = it->second.tracks;
  // At most one try per track, so a playlist of unknown clips ends instead of circling forever.
  for (size_t tries = 0; tries < tracks.size(); ++tries) {
    track_ %= tracks.size();
    const int clip = clips_.IndexOf(tracks[track_]);
    if (clip >= 0) {
      // This can yield 0 when other music holds all the voices; musicVoice_ then stays 0 and the
      // next Render tries again.
      musicVoice_ = StartLocked(clip, Kind::Music, false, kBusMusic, -1, 1.0f);
      if (Voice* v = FindLocked(musicVoice_)) {
        // Every track fades in: over the one before it, or out of silence at the start.
        v->fresh = false;
        // With fresh still set, the first mix would jump straight to full gain, since a track does
        // not start as a loop.
        v->gain = 0.0f;
        v->step = 1.0f / kMusicFadeFrames;
      }
      return;
    }
    ++track_;  // a track the bank does not know is skipped
  }
  playlist_.clear();  // nothing in it can play
}

// ---- voices ----

VoiceId SoundMixer::StartLocked(int clip, Kind kind, bool loop, int bus, int group, float volume) {
  if (voices_.size() >= static_cast<size_t>(kMaxVoices)) {
    // Make room: a voice already fading out, else the oldest one-shot; music may take a loop's place.
    auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.stopping; });
    if (victim == voices_.end())
      victim = std::find_if(voices_.begin(), voices_.end(),
                            [](const Voice& v) { return v.kind == Kind::Shot || (v.kind == Kind::Group && !v.loop); });
    if (victim == voices_.end() && kind == Kind::Music)
      victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.kind != Kind::Music; });
    // With 64 unstopped loops playing, a new one-shot is refused here, while music would have
    // taken the oldest loop's place.
    if (victim == voices_.end()) return 0;
    voices_.erase(victim);
  }
  Voice v;
  // Ids are not reused, so an id kept after its voice has ended cannot stop a newer one.
  v.id = nextId_++;
  v.clip = clip;
  v.kind = kind;
  v.loop = loop;
  v.bus = bus;
  v.group = group;
  v.volume = Clamp01(volume);
  v.step = kStopStep;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

VoiceId SoundMixer::PlayOneShot(const std::string& clip, float volume, const std::string& bus) {
  std::lock_guard lock(mutex_);
  const int index = clips_.IndexOf(clip);
  // Returning before StartLocked means an unknown clip neither creates a bus nor pushes out a
  // voice.
  if (index < 0) return 0;
  return StartLocked(index, Kind::Shot, false, BusIndexLocked(bus), -1, volume);
}

VoiceId SoundMixer::PlayLooped(const std::string& clip, float volume, const std::string& bus) {
  std::lock_guard lock(mutex_);
  const int index = clips_.IndexOf(clip);
  if (index < 0) return 0;
  return StartLocked(index, Kind::Loop, true, BusIndexLocked(bus), -1, volume);
}

void SoundMixer::StopVoice(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = FindLocked(voice)) v->stopping = true;
}

bool SoundMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = FindLocked(voice);
  // A voice that is fading out already reads as not playing, though voiceCount includes it until
  // Render erases it.
  return v && !v->stopping;
}

int SoundMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

int SoundMixer::PlayCount(const std::string& group) const {
  std::lock_guard lock(mutex_);
  return Count(plays_, group);
}

int SoundMixer::StopCount(const std::string& group) const {
  std::lock_guard lock(mutex_);
  return Count(stops_, group);
}

// ---- output ----

void SoundMixer::MixVoiceLocked(Voice& v, float* out, int frames) {
  if (!v.samples) {
    // The shared pointer keeps these samples alive for the voice, even if the bank replaces the
    // clip meanwhile.
    v.samples = clips_.At(v.clip);
    if (!v.samples && !clips_.prepared()) return;  // started while Render was preparing: next time
    // An empty clip must end here: looped, it would keep the mixing loop below running with n = 0.
    if (!v.samples || v.samples->frames() == 0) {
      v.done = true;
      return;
    }
    if (v.kind == Kind::Group) v.loop = v.samples->loop;
  }
  const AudioClip& clip = *v.samples;
  const size_t length = clip.frames();
  const bool muted = buses_[static_cast<size_t>(v.bus)].muted || (v.kind == Kind::Music && playlistsMuted_);
  const float target = (v.stopping || muted) ? 0.0f : v.volume;
  if (v.fresh) {
    // A one-shot's clip begins on silence by itself; a loop may begin anywhere in its wave, so it
    // ramps in over a few milliseconds.
    v.gain = v.loop ? 0.0f : target;
    v.fresh = false;
  }
  int i = 0;
  while (i < frames) {
    if (v.frame >= length) {
      if (!v.loop) {
        v.done = true;
        return;
      }
      v.frame = 0;
    }
    // Each pass stops at the end of the buffer or of the clip. A loop of 1000 frames at frame 900,
    // asked for 256, mixes 100, wraps, then mixes 156.
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(frames - i), length - v.frame));
    const float* src = clip.samples.data() + 2 * v.frame;
    float* dst = out + 2 * i;
    int k = 0;
    if (v.gain != target) {
      // Ramp (a mute, a stop, a fade) one frame at a time until the wanted gain is reached.
      for (; k < n && v.gain != target; ++k) {
        // The min and max land exactly on the target, so the != tests end. Fading to 0 from 0.002
        // with a step of 1/240 gives 0, not a negative gain.
        v.gain = target > v.gain ? std::min(target, v.gain + v.step) : std::max(target, v.gain - v.step);
        dst[2 * k] += v.gain * src[2 * k];
        dst[2 * k + 1] += v.gain * src[2 * k + 1];
      }
    }
    if (v.gain != 0.0f) {
      const float g = v.gain;
      for (; k < n; ++k) {
        dst[2 * k] += g * src[2 * k];
        dst[2 * k + 1] += g * src[2 * k + 1];
      }
    }
    // The position moves on even at zero gain, so an unmuted voice returns further along rather
    // than where it went quiet.
    v.frame += static_cast<size_t>(n);
    i += n;
  }
  if (v.stopping && v.gain == 0.0f) v.done = true;
  if (!v.stopping && v.gain == target) v.step = kStopStep;  // a fade-in is done: mutes answer quickly again
}

void SoundMixer::Render(float* interleavedStereo, int frames) {
  if (!interleavedStereo || frames <= 0) return;
  // Voices add to the buffer, so it must start at zero.
  std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<size_t>(frames), 0.0f);
  bool needClips = false;
  {
    std::lock_guard lock(mutex_);
    // With no voice and no playlist the recipes are left alone, so an idle mixer synthesises
    // nothing.
    needClips = !voices_.empty() || !playlist_.empty();
  }
  // Holding mutex_ here would block the game thread's calls during synthesis. A voice that starts
  // in the gap may find its clip not made yet, and MixVoiceLocked lets it wait.
  if (needClips) clips_.Prepare();  // the heavy first-time work, outside the lock

  std::lock_guard lock(mutex_);
  if (!playlist_.empty()) {
    // The next track starts a fade's length before the current one ends, so they cross-fade.
    if (Voice* music = FindLocked(musicVoice_); music && !music->handedOver && music->samples) {
      const size_t length = music->samples->frames();
      // A quarter of the length caps the overlap, so a short track is not handed over at its very
      // start. For 480000 frames the fade is 36000, and blocks of 512 hand over from frame 443488.
      const size_t fade = std::min<size_t>(kMusicFadeFrames, length / 4);
      if (music->frame + static_cast<size_t>(frames) + fade >= length) {
        music->handedOver = true;
        FadeOutMusicLocked();
        ++track_;
      }
    }
    // Runs before the mixing loop because it can add to and erase from voices_, and so that the
    // new track sounds in this same block.
    if (!FindLocked(musicVoice_)) StartTrackLocked();
  }
  for (Voice& v : voices_) MixVoiceLocked(v, interleavedStereo, frames);
  for (const Voice& v : voices_) {
    if (v.done && v.id == musicVoice_) {  // ended without a successor (a missing or tiny clip)
      musicVoice_ = 0;
      ++track_;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.done; });

  // Soft clip: untouched below the linear limit, then a tanh knee that meets +-1 only at infinity.
  constexpr float kT = kLinearLimit, kRoom = 1.0f - kLinearLimit;
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) {
    const float x = interleavedStereo[i];
    const float a = std::fabs(x);
    // The knee joins the straight part with slope 1, so there is no kink at the limit. A sum of
    // 1.0 becomes 0.6 + 0.4 * tanh(1), about 0.905, and copysign restores the sign.
    if (a > kT) interleavedStereo[i] = std::copysign(kT + kRoom * std::tanh((a - kT) / kRoom), x);
  }
}

}  // namespace engine
