#include "app/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

void SoundManager::Awake() {
  // Surviving a scene load is decided for a whole tree: only a top-level object may ask for it,
  // or the scene it sits in (a whole match) would be carried into the next one. Placed inside
  // another object it lives with its scene, and the next scene's own one takes over.
  if (gameObject().transform().parent()) {
    engine::Log::Info("SoundManager '" + gameObject().name() +
                      "' is not a top-level object: it lives only as long as its scene");
    return;
  }
  // The first one (the start-up scene's) plays for the whole run; a scene's own copy, there for a
  // game started straight in that scene, steps aside when one already lives.
  if (SoundManager* live = liveInstance(); live && live != this && live->gameObject().transform().parent() == nullptr) {
    engine::Log::Info("SoundManager: the one from an earlier scene plays on; this scene's copy is dropped");
    engine().Destroy(&gameObject());
    return;
  }
  setInstance(this);
  engine().DontDestroyOnLoad(&gameObject());
}

void SoundManager::OnEnable() {
  // One source for the life of the object, however often it is switched off and on again.
  if (audioSource) return;
  audioSource = gameObject().AddComponent<engine::AudioSource>();
}

void SoundManager::PlayOnce(const std::string& clip, float volume) {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  source->volume = volume;
  source->PlayOneShot(clip);
}

void SoundManager::playOpenWindowSound() { PlayOnce(openWindowSound, openWindowSoundVolume); }
void SoundManager::playEndGameSound() { PlayOnce(endGameSound, endGameSoundVolume); }
void SoundManager::playButtonClickSound() { PlayOnce(buttonClickSound, buttonClickSoundVolume); }

void RegisterSoundComponents(engine::ComponentRegistry& r) {
  r.Add<SoundManager>("SoundManager")
      .TENPIN_FIELD(SoundManager, throwBall)
      .TENPIN_FIELD(SoundManager, throwBallVolume)
      .TENPIN_FIELD(SoundManager, openWindowSound)
      .TENPIN_FIELD(SoundManager, openWindowSoundVolume)
      .TENPIN_FIELD(SoundManager, endGameSound)
      .TENPIN_FIELD(SoundManager, endGameSoundVolume)
      .TENPIN_FIELD(SoundManager, buttonClickSound)
      .TENPIN_FIELD(SoundManager, buttonClickSoundVolume)
      .TENPIN_OP(SoundManager, playOpenWindowSound)
      .TENPIN_OP(SoundManager, playEndGameSound)
      .TENPIN_OP(SoundManager, playButtonClickSound);
}
