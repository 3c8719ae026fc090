#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

SoundMixer& AudioSource::mixer() const { return engine().mixer(); }

float AudioSource::Volume(float scale) const {
  auto unit = [](float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; };  // NaN reads as silence
  return unit(volume) * unit(scale);
}

// A source on an inactive object, or switched off, stays quiet; so does a name the bank lacks.
bool AudioSource::CanPlay(const std::string& clipName) {
  if (!enabled() || !gameObject().activeInHierarchy()) return false;
  if (mixer().clips().Has(clipName)) return true;
  if (mixer().clips().FirstMention(clipName)) {
    Log::Warning(clipName.empty() ? "AudioSource on '" + gameObject().name() + "': no clip to play"
                                  : "AudioSource on '" + gameObject().name() + "': no sound clip named '" + clipName +
                                        "'; it plays nothing");
  }
  return false;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!CanPlay(clipName)) return;
  SoundMixer& m = mixer();
  std::erase_if(oneShots_, [&m](VoiceId id) { return !m.IsPlaying(id); });
  if (VoiceId id = m.PlayOneShot(clipName, Volume(volumeScale), bus)) oneShots_.push_back(id);
}

void AudioSource::Play() {
  if (!CanPlay(clip)) return;
  SoundMixer& m = mixer();
  if (voice_) m.StopVoice(voice_);
  voice_ = loop ? m.PlayLooped(clip, Volume(1.0f), bus) : m.PlayOneShot(clip, Volume(1.0f), bus);
}

void AudioSource::Stop() {
  SoundMixer& m = mixer();
  if (voice_) m.StopVoice(voice_);
  for (VoiceId id : oneShots_) m.StopVoice(id);
  voice_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  const SoundMixer& m = mixer();
  if (voice_ && m.IsPlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&m](VoiceId id) { return m.IsPlaying(id); });
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
