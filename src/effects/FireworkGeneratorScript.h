#pragma once
// The show's random bursts: after a short start delay it fires copies of its burst templates at
// random places in a box around itself, each turned at random, for a time that grows with player
// 1's score; better games also draw from more of the templates. When its time is over it asks the
// match controller for the end-of-game screen, once. Acts from its start (when the show is switched
// on), on scaled game time.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/Template.h"

class BaseBowlingScript;
class Manager;
namespace engine {
class AudioSource;
}

class FireworkGeneratorScript : public engine::Component {
 public:
  /// How long bursts fire (seconds) and how many of the templates are in use, for `score` out of
  /// `templates` templates (at least one when there are any).
  struct ScoreBand {
    float duration;
    int templatesInUse;
  };
  static ScoreBand BandFor(int score, int templates);

  engine::Ref<BaseBowlingScript> bowlingScript;  ///< the match controller as the show sees it; must be set
  std::string firework_sound;                    ///< clip played once per burst (bank name)
  std::vector<engine::TemplateRef> createThis;   ///< the burst templates
  engine::Ref<engine::GameObject> fireworkExtra; ///< optional effect kept on while bursts fire
  float rndNr = 0.0f;            ///< index of the template of the last burst
  int thisManyTimes = 25;        ///< nominal number of bursts
  float overThisTime = 12.0f;    ///< nominal duration, seconds
  float xWidth = 0.0f, yWidth = 0.0f, zWidth = 0.0f;  ///< units: the box the bursts appear in, centred here
  float xRotMax = 0.0f, yRotMax = 180.0f, zRotMax = 0.0f;  ///< degrees: the largest random turn per axis
  bool allUseSameRotation = false;  ///< draw the random turn once and give it to every burst
  bool allRotationDecided = false;  ///< the random turn has been drawn
  bool detachToWorld = true;        ///< bursts stay in the world; off, they become children of the generator
  float x_cur = 0.0f, y_cur = 0.0f, z_cur = 0.0f;  ///< position of the last burst
  float xRotCur = 0.0f, yRotCur = 0.0f, zRotCur = 0.0f;  ///< the current random turn, degrees
  float timeCounter = 0.0f;   ///< seconds gathered towards the next burst
  int effectCounter = 0;      ///< bursts fired
  float fire_interval = 0.0f; ///< mean seconds between bursts: overThisTime / thisManyTimes
  float trigger = 0.0f;       ///< seconds until the next burst
  bool showEndGame = false;   ///< the end-of-game screen has been requested
  int score = 200;            ///< the score used when there is no Manager
  int firework_type = 0;      ///< templates in use: the first this many of createThis
  Manager* manager = nullptr;
  bool startWaitStartFirework = true;   ///< the start delay is running
  float waitTimeToStartFirework = 2.5f; ///< seconds of start delay
  float timeToStartFirework = 0.0f;     ///< game time the generator started
  bool canStartFirework = false;        ///< bursts may fire
  float fireworkDuration = 0.0f;        ///< seconds bursts are fired
  float startTimeCount = 0.0f;          ///< game time the bursts began

  void OnEnable() override;
  void Start() override;
  void Update() override;

  /// The bursts fired so far that still exist, oldest first (for tools and tests).
  std::vector<engine::GameObject*> bursts() const;

 private:
  void AdjustByScore();
  void Fire();

  engine::AudioSource* audioSource_ = nullptr;
  std::vector<engine::Ref<engine::GameObject>> fired_;
};
