#include "engine/input/ScriptPlayer.h"

#include <algorithm>

#include "engine/core/Signals.h"
#include "engine/input/Input.h"

namespace engine {

ScriptPlayer::ScriptPlayer(InputScript script, Signals& signals) : script_(std::move(script)), signals_(&signals) {
  listener_ = signals_->Subscribe([this](const std::string& name) { raised_.insert(name); });
}

ScriptPlayer::~ScriptPlayer() { signals_->Unsubscribe(listener_); }

bool ScriptPlayer::finished() const { return next_ >= script_.steps.size() && !swipe_; }

std::string ScriptPlayer::waitingFor() const {
  if (next_ < script_.steps.size() && script_.steps[next_].op == ScriptOp::WaitSignal)
    return script_.steps[next_].signal;
  return {};
}

void ScriptPlayer::Advance(double clock, const Screen& screen, Input& input) {
  if (!started_) {
    started_ = true;
    anchor_ = clock;
  }
  if (swipe_) {
    if (clock + kTolerance >= swipe_->start + swipe_->duration) {
      input.PushRelease(swipe_->to);
      swipe_.reset();
    } else {
      float f = static_cast<float>(std::clamp((clock - swipe_->start) / swipe_->duration, 0.0, 1.0));
      input.PushMove(swipe_->from + (swipe_->to - swipe_->from) * f);
      return;  // later steps start when the swipe ends
    }
  }
  while (next_ < script_.steps.size()) {
    const ScriptStep& s = script_.steps[next_];
    switch (s.op) {
      case ScriptOp::Wait:
        cursor_ += s.seconds;
        ++next_;
        continue;
      case ScriptOp::At:
        cursor_ = std::max(cursor_, s.seconds);
        ++next_;
        continue;
      case ScriptOp::WaitSignal:
        // The wait begins when the script's time reaches it; a signal raised earlier still counts.
        if (clock + kTolerance < anchor_ + cursor_ || !raised_.erase(s.signal)) return;
        // Raised during the last frame (or earlier): the following times count from this frame.
        anchor_ = clock;
        cursor_ = 0;
        ++next_;
        continue;
      default:
        break;
    }
    double due = anchor_ + cursor_;
    if (clock + kTolerance < due) return;
    ++next_;
    switch (s.op) {
      case ScriptOp::Press:
        input.PushPress(s.from.Resolve(screen));
        break;
      case ScriptOp::Move:
        input.PushMove(s.from.Resolve(screen));
        break;
      case ScriptOp::Release:
        input.PushRelease(s.from.Resolve(screen));
        break;
      case ScriptOp::Cancel:
        input.PushCancel();
        break;
      case ScriptOp::Tilt:
        input.PushTilt(s.tilt);
        break;
      case ScriptOp::KeyDown:
        input.PushKeyDown(s.key);
        break;
      case ScriptOp::KeyUp:
        input.PushKeyUp(s.key);
        break;
      case ScriptOp::Type:
        input.PushText(s.text);
        break;
      case ScriptOp::Swipe:
        input.PushPress(s.from.Resolve(screen));
        swipe_ = Swipe{due, s.seconds, s.from.Resolve(screen), s.to.Resolve(screen)};
        cursor_ += s.seconds;
        return;
      default:
        break;
    }
  }
}

}  // namespace engine
