#include "match/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Widget.h"
#include "hud/InGameMenu.h"
#include "match/BowlingScript.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
using engine::kPi;
}  // namespace

void AutoPlayer::Update() {
  engine::Engine& e = engine();
  engine::Input& input = e.input();
  // Play the planned gesture, one pointer event per frame.
  if (next_ < plan_.size()) {
    const Step& s = plan_[next_++];
    switch (s.kind) {
      case Step::Press: input.PushPress(s.point); break;
      case Step::Move: input.PushMove(s.point); break;
      case Step::Release: input.PushRelease(s.point); break;
      case Step::Cancel: input.PushCancel(); break;
    }
    if (next_ == plan_.size()) {
      plan_.clear();
      next_ = 0;
    }
    return;
  }
  BowlingScript* bowling = Utils::getBowlingScript();
  if (!bowling || bowling->IsPause()) return;
  float now = e.time().time();

  InGameMenu* hud = bowling->inGameMenuScript.get();
  bool tap = hud && hud->tapToPlayShowing();
  glm::vec2 ballPoint;
  bool ballWaits = bowling->isBallExist && !bowling->hasThrow && bowling->ball() && bowling->BallScreenPoint(ballPoint);
  if (!bowling->ball() || bowling->hasThrow) slid_ = false;
  if (!tap && !ballWaits) {
    waitUntil_ = -1.0f;
    return;
  }
  if (waitUntil_ < 0.0f) {
    waitUntil_ = now + e.random().Range(minThinkTime, maxThinkTime);
    return;
  }
  if (now < waitUntil_) return;
  waitUntil_ = -1.0f;

  if (tap) {
    engine::GameObject* button = hud->tapToPlayButton.get();
    if (auto* w = button ? button->GetComponentInChildren<engine::Widget>() : nullptr) {
      engine::Rect r = w->ScreenRect();
      PlanTap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    return;
  }
  if (e.random().Value() < invalidRate) {
    PlanInvalid(ballPoint);
  } else if (!slid_ && bowling->allowMoveHorizontal && e.random().Value() < slideRate) {
    PlanSlide(ballPoint);
  } else {
    PlanThrow(*bowling, ballPoint);
  }
}

void AutoPlayer::PlanSwipe(const glm::vec2& from, const glm::vec2& to, float seconds) {
  int frames = std::max(2, static_cast<int>(std::lround(seconds / kFrame)));
  plan_.push_back({Step::Press, from});
  for (int i = 1; i < frames; ++i) {
    float t = static_cast<float>(i) / frames;
    plan_.push_back({Step::Move, from + (to - from) * t});
  }
  plan_.push_back({Step::Release, to});
  next_ = 0;
}

void AutoPlayer::PlanTap(const glm::vec2& point) {
  plan_ = {{Step::Press, point}, {Step::Release, point}};
  next_ = 0;
}

void AutoPlayer::PlanThrow(BowlingScript& bowling, const glm::vec2& ball) {
  engine::Random& rnd = engine().random();
  // Aim near straight, as people do, now and then at the edge of what the lane allows.
  float angle = 90.0f + rnd.Range(-4.0f, 4.0f);
  if (rnd.Value() < 0.1f) angle = rnd.Value() < 0.5f ? bowling.limitMinAngle - 1.0f : bowling.limitMaxAngle + 1.0f;
  float dy = rnd.Range(220.0f, 420.0f);
  float dx = bowling.x_angle_factor * dy / std::tan(angle * kPi / 180.0f);
  float speed = rnd.Range(500.0f, 2800.0f);  // pixels per second: the game clamps to its own range
  glm::vec2 to = ball + glm::vec2(dx, dy);
  float seconds = glm::length(to - ball) / speed;
  PlanSwipe(ball, to, seconds);
  ++throwsMade;
}

void AutoPlayer::PlanSlide(const glm::vec2& ball) {
  engine::Random& rnd = engine().random();
  float dx = rnd.Range(-160.0f, 160.0f);
  PlanSwipe(ball, ball + glm::vec2(dx, rnd.Range(-8.0f, 8.0f)), rnd.Range(0.3f, 0.6f));
  slid_ = true;
}

void AutoPlayer::PlanInvalid(const glm::vec2& ball) {
  engine::Random& rnd = engine().random();
  const engine::Screen& screen = engine().screen();
  ++invalidMade;
  switch (rnd.Range(0, 6)) {
    case 0: PlanSwipe(ball, ball + glm::vec2(rnd.Range(-10.0f, 10.0f), 30.0f), 0.1f); break;         // too short
    case 1: PlanSwipe(ball, ball + glm::vec2(rnd.Value() < 0.5f ? 300.0f : -300.0f, 70.0f), 0.2f); break;  // too flat
    case 2: PlanSwipe(ball, ball + glm::vec2(0.0f, 300.0f), 2.0f); break;                            // too slow
    case 3: PlanSwipe(ball, ball - glm::vec2(0.0f, std::min(ball.y - 1.0f, 200.0f)), 0.2f); break;  // downward
    case 4: {                                                                                         // beside the ball
      glm::vec2 from(screen.width * 0.05f, screen.height * 0.9f);
      PlanSwipe(from, from + glm::vec2(0.0f, -300.0f), 0.2f);
      break;
    }
    default:  // canceled half way (the window lost focus)
      PlanSwipe(ball, ball + glm::vec2(0.0f, 300.0f), 0.2f);
      plan_.back() = {Step::Cancel, ball};
      break;
  }
}

void RegisterAutoPlayer(engine::ComponentRegistry& r) {
  r.Add<AutoPlayer>("AutoPlayer")
      .TENPIN_FIELD(AutoPlayer, invalidRate)
      .TENPIN_FIELD(AutoPlayer, slideRate)
      .TENPIN_FIELD(AutoPlayer, minThinkTime)
      .TENPIN_FIELD(AutoPlayer, maxThinkTime);
}
