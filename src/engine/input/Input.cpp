/*
 * Queued input events become one fixed snapshot per frame here. Push filters and queues events;
 * BeginFrame then advances the clock, lets a playing script add its due steps, and has ApplyQueue
 * turn the front of the queue into pointer, key and tilt state. BuildTouches and UpdateTilt derive
 * the touch list and the final tilt from that state, so they must run after the events are
 * applied. A recorder gets the frame's condensed events last, and WriteRecording moves its text to
 * the file if one is open.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Input::Input(Engine& engine) : engine_(&engine) {}

Input::~Input() { StopRecording(); }

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{};
  return touches_[static_cast<size_t>(index)];
}

void Input::Push(const InputEvent& event) {
  // A NaN would pass std::clamp unchanged, and since it equals nothing, a resting pointer would
  // count as moved.
  if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y) || !std::isfinite(event.value)) return;
  // ApplyQueue indexes the key arrays without a check, so a key at or past kKeyCount has to stop
  // here.
  if (static_cast<int>(event.key) >= kKeyCount) return;
  queue_.push_back(event);
}

void Input::Play(InputScript script) {
  player_.reset();  // its listener goes before the new one comes
  player_ = std::make_unique<ScriptPlayer>(std::move(script), engine_->signals());
}

std::optional<std::string> Input::RecordTo(const std::filesystem::path& path) {
  // Runs before the file is opened: recording again to the same path must flush and close the old
  // stream before truncating it. The earlier recording is therefore over even if the new file
  // fails to open.
  StopRecording();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return "cannot write the recording '" + path.string() + "': " + std::strerror(errno);
  recordFile_ = std::move(file);
  recordPath_ = path;
  recorder_ = std::make_unique<InputRecorder>(engine_->screen().width, engine_->screen().height);
  // Writes the recorder's header line at once. On failure WriteRecording drops recorder_, which is
  // what the next line tests.
  WriteRecording();
  if (!recorder_) return "cannot write the recording '" + path.string() + "'";
  return std::nullopt;
}

void Input::StartRecording() {
  StopRecording();
  recorder_ = std::make_unique<InputRecorder>(engine_->screen().width, engine_->screen().height);
}

// The write comes first because it needs both the recorder and the open file. A recording kept in
// memory goes with the recorder, so RecordedText() has to be read before this call.
void Input::StopRecording() {
  WriteRecording();
  if (recordFile_.is_open()) recordFile_.close();
  recordPath_.clear();
  recorder_.reset();
}

void Input::WriteRecording() {
  if (!recorder_ || !recordFile_.is_open()) return;
  std::string text = recorder_->Take();
  if (!text.empty()) recordFile_ << text;
  // Flushing each time brings a failed write into the stream state tested next, rather than
  // leaving it in the buffer unnoticed.
  recordFile_.flush();
  if (!recordFile_) {
    // A full disk ends the recording, not the game.
    Log::Error("the recording '" + recordPath_.string() + "' could not be written: recording stopped");
    recordFile_.close();
    recordPath_.clear();
    recorder_.reset();
  }
}

void Input::BeginFrame() {
  double dt = engine_->time().unscaledDeltaTime();
  if (started_) clock_ += dt;
  started_ = true;
  if (player_) {
    // Advancing before ApplyQueue lets the script's steps take effect in this same frame.
    player_->Advance(clock_, engine_->screen(), *this);
    if (player_->finished()) {
      Log::Info("input script " + player_->script().source + " played to its end in frame " +
                std::to_string(engine_->time().frameCount()));
      player_.reset();
    }
  }
  ApplyQueue();
  // Typed text bypasses the event queue, so it shows up this frame even when ApplyQueue leaves
  // events waiting.
  text_.swap(pendingText_);
  pendingText_.clear();
  UpdateTilt(dt);
  if (recorder_) {
    recorder_->AddFrame(clock_, frameEvents_, text_);
    WriteRecording();
  }
}

// Takes events from the front of the queue until one would change the same thing twice in a frame,
// and leaves that one and all behind it for later, so order is kept. With a press and a release
// queued, this frame takes the press and the next one the release.
void Input::ApplyQueue() {
  using T = InputEvent::Type;
  const glm::vec2 lastTouch = position_;  // touch 0's position last frame, when it was held
  const float heldBefore = heldTilt_;
  began_ = ended_ = canceled_ = false;
  keysDown_.fill(false);
  keysUp_.fill(false);
  bool pointerDone = false;  // a press, release or cancel closed the pointer for this frame
  bool anyKey = false;
  std::vector<InputEvent> applied;

  auto keyChanged = [&](Key k) { return keysDown_[static_cast<int>(k)] || keysUp_[static_cast<int>(k)]; };
  auto cancel = [&] {
    held_ = false;
    canceled_ = true;
    pointerDone = true;
    applied.push_back({T::Cancel, position_, Key::Escape, 0.0f});
  };
  auto keyUp = [&](Key k) {
    keys_[static_cast<int>(k)] = false;
    keysUp_[static_cast<int>(k)] = true;
    anyKey = true;
    applied.push_back({T::KeyUp, {}, k, 0.0f});
  };

  size_t taken = 0;
  for (; taken < queue_.size(); ++taken) {
    const InputEvent& e = queue_[taken];
    const bool pointer = e.type == T::Press || e.type == T::Move || e.type == T::Release || e.type == T::Cancel;
    const bool key = e.type == T::KeyDown || e.type == T::KeyUp;
    if (pointer && pointerDone) break;
    if (key && keyChanged(e.key)) break;
    // Losing focus may itself cancel the press and raise keys, so it waits for a frame in which
    // neither has changed yet.
    if (e.type == T::FocusLost && (pointerDone || anyKey)) break;
    const int k = static_cast<int>(e.key);
    switch (e.type) {
      case T::Press:
        if (held_) break;  // a second press while held (two sources at once) changes nothing
        held_ = began_ = pointerDone = true;
        position_ = e.position;
        applied.push_back(e);
        break;
      case T::Move:
        if (e.position != position_) applied.push_back(e);
        position_ = e.position;
        break;
      case T::Release:
        if (!held_) {  // a stray release is only motion
          if (e.position != position_) applied.push_back({T::Move, e.position, Key::Escape, 0.0f});
          position_ = e.position;
          break;
        }
        held_ = false;
        ended_ = pointerDone = true;
        position_ = e.position;
        applied.push_back(e);
        break;
      case T::Cancel:
        if (held_) cancel();
        break;
      case T::KeyDown:
        if (keys_[k]) break;  // auto-repeat
        keys_[k] = keysDown_[k] = true;
        anyKey = true;
        applied.push_back(e);
        break;
      case T::KeyUp:
        if (keys_[k]) keyUp(e.key);
        break;
      case T::Tilt:
        setTilt_ = std::clamp(e.value, -1.0f, 1.0f);
        break;
      case T::Stick: {
        float v = std::clamp(e.value, -1.0f, 1.0f);
        // Travel beyond the dead zone is rescaled to start from 0: a stick at 0.575 gives (0.575 -
        // 0.15) / 0.85 = 0.5, hence a tilt of 0.25 g.
        float beyond = std::max(0.0f, std::fabs(v) - kStickDeadZone) / (1.0f - kStickDeadZone);
        stickTilt_ = std::copysign(beyond * kStrongTilt, v);
        // For a slight left deflection copysign yields -0, which a recording would write as "-0".
        if (beyond == 0.0f) stickTilt_ = 0.0f;
        break;
      }
      case T::FocusLost:
        if (held_) cancel();
        for (int i = 0; i < kKeyCount; ++i)
          if (keys_[i]) keyUp(static_cast<Key>(i));
        stickTilt_ = 0.0f;
        pointerDone = true;
        break;
    }
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));

  heldTilt_ = setTilt_ != 0.0f ? setTilt_ : stickTilt_;
  BuildTouches(lastTouch);

  // The frame as a recording writes it: the motion of a frame is one move, and none before a press
  // or release, whose own position says where the pointer ended up.
  frameEvents_.clear();
  // The arrow keys' ramp is not part of heldTilt_: their key events are recorded instead, and
  // replaying those runs the ramp again.
  if (heldTilt_ != heldBefore) frameEvents_.push_back({T::Tilt, {}, Key::Escape, heldTilt_});
  // One past the end means no move was found. Moves to A and B followed by a press at B leave only
  // the press; followed by a cancel, the move to B stays, because a recorded cancel carries no
  // position.
  size_t lastMove = applied.size();
  bool pressOrReleaseAfter = false;
  for (size_t i = 0; i < applied.size(); ++i) {
    if (applied[i].type == T::Move) {
      lastMove = i;
      pressOrReleaseAfter = false;
    } else if (applied[i].type == T::Press || applied[i].type == T::Release) {
      pressOrReleaseAfter = true;
    }
  }
  for (size_t i = 0; i < applied.size(); ++i) {
    if (applied[i].type == T::Move && (i != lastMove || pressOrReleaseAfter)) continue;
    frameEvents_.push_back(applied[i]);
  }
}

// Gives at most one touch. began_ is tested before held_ because both are true in the frame of a
// press.
void Input::BuildTouches(glm::vec2 lastTouch) {
  touches_.clear();
  if (began_) {
    touches_.push_back({0, position_, glm::vec2(0.0f), TouchPhase::Began});
  } else if (ended_ || canceled_) {
    touches_.push_back({0, position_, position_ - lastTouch, ended_ ? TouchPhase::Ended : TouchPhase::Canceled});
  } else if (held_) {
    glm::vec2 delta = position_ - lastTouch;
    touches_.push_back({0, position_, delta, delta == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved});
  }
}

void Input::UpdateTilt(double dt) {
  const bool left = keys_[static_cast<int>(Key::Left)];
  const bool right = keys_[static_cast<int>(Key::Right)];
  const bool shift = keys_[static_cast<int>(Key::LeftShift)] || keys_[static_cast<int>(Key::RightShift)];
  const double level = shift ? kStrongTilt : kGentleTilt;
  const double target = left == right ? 0.0 : left ? -level : level;
  if (target != keyTarget_) {
    // Any change of aim takes the same ramp time, whether from rest, to rest or between tilts.
    keyTarget_ = target;
    // Using the larger magnitude keeps the rate above zero when the target is 0, so a released key
    // still ramps down. From rest to the gentle tilt it is 0.15 / 0.3 = 0.5 g per second.
    keyRate_ = std::max(std::fabs(target), std::fabs(keyTilt_)) / kTiltRampSeconds;
  }
  const double step = keyRate_ * dt;
  const double diff = keyTarget_ - keyTilt_;
  // Landing exactly on the target prevents overshoot, and the small margin absorbs rounding from
  // the repeated additions, which could otherwise cost an extra frame.
  if (std::fabs(diff) <= step * (1.0 + 1e-6))
    keyTilt_ = keyTarget_;
  else
    keyTilt_ += diff > 0 ? step : -step;
  // The key ramp keeps running underneath a held tilt, so when that returns to 0 the keys take
  // over at their current value.
  tilt_ = heldTilt_ != 0.0f ? heldTilt_ : static_cast<float>(keyTilt_);
}

}  // namespace engine

namespace engine {

void Input::SetTextInputActive(bool on) {
  if (on == textInputActive_) return;
  // Stored before the SDL check so that textInputActive() also answers correctly when headless.
  textInputActive_ = on;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // headless: text comes from PushText alone
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

}  // namespace engine
