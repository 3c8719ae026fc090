/*
 * Runs a timed firework show whose length and variety depend on the first player's score. Start
 * reads the score and fixes the firing rate, then Update waits out the opening delay, calls Fire
 * while the show lasts and finally asks for the end-of-game screen once. Fire places a random
 * template in a box round the generator and draws the next trigger. The manager found at the start
 * is kept, as Fire consults it before playing the sound.
 */
#include "effects/FireworkGeneratorScript.h"

#include <algorithm>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "app/Manager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "match/BaseBowlingScript.h"
#include "scoring/ScoreCalc.h"

// Lower bands drop templates from the end of the list, so its order matters. A score of 100 with 5
// templates gives 7 seconds and the first 4; above 250 the starting values stand, 13 seconds and
// the full list.
FireworkGeneratorScript::ScoreBand FireworkGeneratorScript::BandFor(int score, int templates) {
  // A score of exactly 50 goes with the lowest band.
  ScoreBand band{13.0f, templates};
  if (score <= 50) {
    band = {5.0f, templates - 2};
  } else if (score <= 80) {
    band = {6.0f, templates - 2};
  } else if (score <= 120) {
    band = {7.0f, templates - 1};
  } else if (score <= 160) {
    band = {8.0f, templates - 1};
  } else if (score <= 200) {
    band = {9.0f, templates - 1};
  } else if (score <= 250) {
    band = {11.0f, templates};
  }
  // A short template list still fires its first template.
  if (templates > 0) band.templatesInUse = std::clamp(band.templatesInUse, 1, templates);
  else band.templatesInUse = 0;
  return band;
}

void FireworkGeneratorScript::OnEnable() {
  audioSource_ = gameObject().GetComponent<engine::AudioSource>();
  if (!audioSource_) audioSource_ = gameObject().AddComponent<engine::AudioSource>();
}

void FireworkGeneratorScript::Start() {
  fireworkDuration = overThisTime;
  firework_type = static_cast<int>(createThis.size());
  // Replaces the duration and template count set just above, so it must run before the duration is
  // logged.
  AdjustByScore();
  // The interval comes from overThisTime, not the band's duration, so a better score lengthens the
  // show without thinning it out. With 10 seconds and 20 shots it is 0.5.
  fire_interval = thisManyTimes > 0 ? overThisTime / static_cast<float>(thisManyTimes) : overThisTime;
  std::ostringstream line;
  line << "fireworkDuration: " << fireworkDuration;
  engine::Log::Info(line.str());
  timeToStartFirework = engine().time().time();
  if (engine::GameObject* extra = fireworkExtra.get()) extra->SetActive(true);
  if (!bowlingScript) engine::Log::Warning("FireworkGeneratorScript on '" + gameObject().name() +
                                           "': no bowlingScript; the end-of-game screen is never requested");
}

// Without a manager the score keeps the value it had, while a manager without a first player sets
// it to 0; either way a band is chosen.
void FireworkGeneratorScript::AdjustByScore() {
  manager = bowlingScript ? bowlingScript->GetManager() : nullptr;
  if (manager) {
    ScoreCalc::PlayerRef player1 = manager->GetScoreCalc().GetPlayer1();
    score = player1 ? player1->totalScore : 0;
  }
  ScoreBand band = BandFor(score, static_cast<int>(createThis.size()));
  fireworkDuration = band.duration;
  firework_type = band.templatesInUse;
}

void FireworkGeneratorScript::Update() {
  const float now = engine().time().time();
  if (startWaitStartFirework && now - timeToStartFirework > waitTimeToStartFirework) {
    startWaitStartFirework = false;
    canStartFirework = true;
    startTimeCount = now;
  }
  if (!canStartFirework) return;

  timeCounter += engine().time().deltaTime();
  if (timeCounter > trigger && now - startTimeCount < fireworkDuration) Fire();

  // showEndGame is set even when there is no bowlingScript, so this branch runs once; the extra
  // effect is switched off only if there is one.
  if (now - startTimeCount > fireworkDuration && !showEndGame) {
    if (BaseBowlingScript* bs = bowlingScript.get()) {
      if (engine::GameObject* extra = fireworkExtra.get()) extra->SetActive(false);
      bs->ShowEndGameScreen();
    }
    showEndGame = true;
  }
}

void FireworkGeneratorScript::Fire() {
  engine::Random& random = engine().random();
  // The floor of 1 keeps the range from being empty when there are no templates; index 0 then
  // fails the size check below and nothing is created.
  const int index = random.Range(0, std::max(firework_type, 1));
  rndNr = static_cast<float>(index);

  engine::Transform& t = transform();
  const glm::vec3 here = t.position();
  x_cur = here.x + random.Range(0.0f, xWidth) - xWidth / 2.0f;
  y_cur = here.y + random.Range(0.0f, yWidth) - yWidth / 2.0f;
  z_cur = here.z + random.Range(0.0f, zWidth) - zWidth / 2.0f;

  // The turn adds degrees to the components of the generator's rotation quaternion: with a generator
  // that stands upright those are near zero, so the turn is the drawn angles.
  if (!allUseSameRotation || !allRotationDecided) {
    const glm::quat q = t.rotation();
    // Drawing from 0 to twice the limit and subtracting the limit gives a turn of up to xRotMax
    // either way.
    xRotCur = q.x + random.Range(0.0f, 2.0f * xRotMax) - xRotMax;
    yRotCur = q.y + random.Range(0.0f, 2.0f * yRotMax) - yRotMax;
    zRotCur = q.z + random.Range(0.0f, 2.0f * zRotMax) - zRotMax;
    // Once set, later shots reuse this turn if allUseSameRotation is on; otherwise a new one is
    // drawn for each shot.
    allRotationDecided = true;
  }

  if (index < static_cast<int>(createThis.size()) && createThis[static_cast<size_t>(index)]) {
    if (engine::GameObject* copy =
            engine().Instantiate(createThis[static_cast<size_t>(index)], {x_cur, y_cur, z_cur}, t.rotation())) {
      copy->transform().Rotate({xRotCur, yRotCur, zRotCur}, true);
      if (manager && manager->SoundFxOn() && audioSource_ && !firework_sound.empty())
        audioSource_->PlayOneShot(firework_sound);
      if (!detachToWorld) copy->transform().SetParent(&t, true);
      // Drops references to bursts that no longer exist, so the list doesn't keep growing during a
      // show.
      std::erase_if(fired_, [](const engine::Ref<engine::GameObject>& r) { return !r; });
      fired_.emplace_back(copy);
    }
  }

  // Varies the trigger by half the interval either way: an interval of 2 draws from 1 to 3.
  trigger = random.Range(0.5f * fire_interval, 1.5f * fire_interval);
  timeCounter -= trigger;
  ++effectCounter;
}

std::vector<engine::GameObject*> FireworkGeneratorScript::bursts() const {
  std::vector<engine::GameObject*> out;
  for (const auto& r : fired_)
    if (engine::GameObject* o = r.get()) out.push_back(o);
  return out;
}
