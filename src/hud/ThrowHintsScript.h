#pragma once
// Teaches the throw on the match HUD: a short message near the ball says why a swipe threw nothing
// ("Swipe faster", "Swipe longer", "Swipe up the lane"), and the first ball of a player's first game
// shows an arrow gliding up the lane from the ball until the player's first throw. Neither shows
// for the computer's ball or while the built-in autoplay plays.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "match/BowlingScript.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ThrowHintsScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> message;     ///< the refusal message, hidden until a swipe is refused
  engine::Ref<engine::Label> messageLabel;
  engine::Ref<engine::GameObject> hint;        ///< the swipe hint, moved from the ball up the lane
  engine::Ref<engine::Sprite> hintArrow;
  float messageSeconds = 1.5f;  ///< how long a refusal message stays
  float fadeSeconds = 0.5f;     ///< the last part of it, in which it fades out
  float messageAbove = 170.0f;  ///< virtual pixels from the ball up to the message
  float hintStart = 90.0f;      ///< virtual pixels above the ball where each glide of the arrow starts
  float hintTravel = 280.0f;    ///< virtual pixels each glide covers
  float hintPeriod = 1.3f;      ///< seconds of one glide

  void Start() override;
  void Update() override;

  /// The message key for a refusal reason; empty for None.
  static const char* MessageKey(BowlingScript::ThrowRefusal why);
  bool MessageShowing() const;
  bool HintShowing() const;

 private:
  BowlingScript* bowling() const;
  bool autoplay();
  /// Places `object` `above` virtual pixels over the ball's screen point; false when the ball is not in view.
  bool PlaceOverBall(BowlingScript& bowling, engine::GameObject& object, float above);
  void ShowMessage(BowlingScript& bowling, BowlingScript::ThrowRefusal why);

  int seenRefusals_ = -1;
  float messageLeft_ = 0.0f;
  float hintClock_ = 0.0f;
  bool hintOnThisBall_ = false;
};

/// Registers ThrowHintsScript.
void RegisterThrowHintsScript(engine::ComponentRegistry& registry);
