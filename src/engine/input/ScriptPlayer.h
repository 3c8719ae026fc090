#pragma once
// Plays an InputScript into Input, frame by frame on the input clock: every step whose moment has
// come is pushed as events at the start of the frame, so a headless run and a window see the same.

#include <optional>
#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/InputScript.h"

namespace engine {

class Input;
class Signals;

class ScriptPlayer {
 public:
  /// A moment counts as reached this long before it, seconds: far under a frame, far over rounding.
  static constexpr double kTolerance = 1e-3;

  /// Listens to `signals` for the script's waits until destroyed.
  ScriptPlayer(InputScript script, Signals& signals);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  /// Pushes into `input` what is due by `clock` (seconds of the input clock, growing each frame);
  /// the first call starts the script. `screen` turns per cent points into pixels.
  void Advance(double clock, const Screen& screen, Input& input);
  /// Every step has been played (a swipe in progress is not finished).
  bool finished() const;
  /// The signal the script is waiting for, or empty.
  std::string waitingFor() const;
  const InputScript& script() const { return script_; }

 private:
  struct Swipe {
    double start = 0;     // seconds of the input clock
    double duration = 0;  // seconds
    glm::vec2 from{0.0f}, to{0.0f};
  };

  InputScript script_;
  Signals* signals_;
  int listener_ = 0;
  std::set<std::string> raised_;  // signals raised and not yet waited for
  size_t next_ = 0;               // the next step
  bool started_ = false;
  double anchor_ = 0;  // input clock of the start or of the last signal, seconds
  double cursor_ = 0;  // script time of the next step after the anchor, seconds
  std::optional<Swipe> swipe_;
};

}  // namespace engine
