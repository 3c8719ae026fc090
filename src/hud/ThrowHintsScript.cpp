#include "hud/ThrowHintsScript.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "hud/InGameMenu.h"
#include "match/AutoPlayer.h"

namespace {

void Show(engine::GameObject* object, bool flag) {
  if (object && object->activeSelf() != flag) object->SetActive(flag);
}

}  // namespace

const char* ThrowHintsScript::MessageKey(BowlingScript::ThrowRefusal why) {
  switch (why) {
    case BowlingScript::ThrowRefusal::TooSlow: return "SWIPE FASTER";
    case BowlingScript::ThrowRefusal::TooShort: return "SWIPE LONGER";
    case BowlingScript::ThrowRefusal::TooFlat: return "SWIPE UP THE LANE";
    case BowlingScript::ThrowRefusal::None:
    case BowlingScript::ThrowRefusal::Slid: break;
  }
  return "";
}

void ThrowHintsScript::Start() {
  Show(message.get(), false);
  Show(hint.get(), false);
}

BowlingScript* ThrowHintsScript::bowling() const {
  // The HUD's own controller when the scene set it, else the scene's match controller.
  for (const engine::Transform* t = &transform(); t; t = t->parent())
    if (InGameMenu* menu = t->gameObject().GetComponent<InGameMenu>())
      if (BowlingScript* b = menu->bowlingScript.get()) return b;
  return Utils::getBowlingScript();
}

bool ThrowHintsScript::autoplay() {
  engine::GameObject* player = engine().Find("AutoPlayer");
  return player && player->activeInHierarchy() && player->GetComponent<AutoPlayer>();
}

bool ThrowHintsScript::MessageShowing() const { return message && message->activeSelf(); }
bool ThrowHintsScript::HintShowing() const { return hint && hint->activeSelf(); }

bool ThrowHintsScript::PlaceOverBall(BowlingScript& b, engine::GameObject& object, float above) {
  glm::vec2 ball;
  if (!b.BallScreenPoint(ball)) return false;
  engine::UiRoot* root = nullptr;
  for (const engine::Transform* t = &transform(); t && !root; t = t->parent())
    root = t->gameObject().GetComponent<engine::UiRoot>();
  engine::Camera* cam = root ? root->camera() : nullptr;
  if (!cam) return false;
  glm::vec3 at = cam->ScreenPointToRay(ball).origin;
  glm::vec3 p = object.transform().position();
  p.x = at.x;
  // A ball slid to the side must not push a message off the screen.
  if (engine::Label* l = object.GetComponent<engine::Label>()) {
    float left = cam->ScreenPointToRay(glm::vec2(0.0f, ball.y)).origin.x;
    float right = cam->ScreenPointToRay(glm::vec2(float(engine().screen().width), ball.y)).origin.x;
    float half = engine::UiRoot::PixelsToUnits(l->ContentSize().x * 0.5f + 16.0f);
    if (right - left > 2.0f * half) p.x = std::clamp(p.x, left + half, right - half);
  }
  p.y = at.y + engine::UiRoot::PixelsToUnits(above);
  object.transform().SetPosition(p);
  return true;
}

void ThrowHintsScript::ShowMessage(BowlingScript& b, BowlingScript::ThrowRefusal why) {
  engine::GameObject* m = message.get();
  if (!m || !*MessageKey(why)) return;
  if (engine::Label* l = messageLabel.get()) {
    l->key = MessageKey(why);
    l->color.w = 1.0f;
  }
  if (!PlaceOverBall(b, *m, messageAbove)) return;
  messageLeft_ = messageSeconds;
  Show(m, true);
}

void ThrowHintsScript::Update() {
  BowlingScript* b = bowling();
  float dt = engine().time().deltaTime();
  bool waiting = b && b->isBallExist && !b->hasThrow && b->ball() && !b->IsPause();
  bool human = b && !b->CurrentPlayerIsCPU() && !autoplay();

  // A refused swipe: say why, over the ball that still waits.
  if (b && b->refusalCount != seenRefusals_) {
    bool fresh = seenRefusals_ >= 0;
    seenRefusals_ = b->refusalCount;
    if (fresh && human && waiting) ShowMessage(*b, b->lastRefusal);
  }
  if (messageLeft_ > 0.0f) {
    messageLeft_ -= dt;
    if (engine::Label* l = messageLabel.get())
      l->color.w = fadeSeconds > 0.0f ? std::clamp(messageLeft_ / fadeSeconds, 0.0f, 1.0f) : 1.0f;
    if (messageLeft_ <= 0.0f || (b && b->hasThrow)) {
      messageLeft_ = 0.0f;
      Show(message.get(), false);
    }
  }

  // The first accepted throw with the hint out ends the hint for good.
  if (hintOnThisBall_ && b && b->hasThrow) {
    hintOnThisBall_ = false;
    if (human) Manager::Instance().SetSwipeHintShown();
  }
  if (!b || !b->isBallExist) hintOnThisBall_ = false;

  engine::GameObject* h = hint.get();
  bool wantHint = h && human && waiting && !b->isBegan && messageLeft_ <= 0.0f;
  if (wantHint) wantHint = !Manager::Instance().SwipeHintShown();
  if (wantHint) {
    hintOnThisBall_ = true;
    hintClock_ = std::fmod(hintClock_ + dt, hintPeriod > 0.0f ? hintPeriod : 1.0f);
    float phase = hintPeriod > 0.0f ? hintClock_ / hintPeriod : 0.0f;
    wantHint = PlaceOverBall(*b, *h, hintStart + hintTravel * phase);
    // In quickly, out slowly: each glide fades as it reaches the top.
    if (engine::Sprite* s = hintArrow.get()) s->color.w = std::min({1.0f, phase * 6.0f, (1.0f - phase) * 2.5f});
  } else {
    hintClock_ = 0.0f;
  }
  Show(h, wantHint);
}

void RegisterThrowHintsScript(engine::ComponentRegistry& r) {
  r.Add<ThrowHintsScript>("ThrowHintsScript")
      .TENPIN_FIELD(ThrowHintsScript, message)
      .TENPIN_FIELD(ThrowHintsScript, messageLabel)
      .TENPIN_FIELD(ThrowHintsScript, hint)
      .TENPIN_FIELD(ThrowHintsScript, hintArrow)
      .TENPIN_FIELD(ThrowHintsScript, messageSeconds)
      .TENPIN_FIELD(ThrowHintsScript, fadeSeconds)
      .TENPIN_FIELD(ThrowHintsScript, messageAbove)
      .TENPIN_FIELD(ThrowHintsScript, hintStart)
      .TENPIN_FIELD(ThrowHintsScript, hintTravel)
      .TENPIN_FIELD(ThrowHintsScript, hintPeriod);
}
