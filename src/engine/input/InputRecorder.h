#pragma once
// Writes what the player did, frame by frame, as a script (the format InputScript reads): the
// frame's events at its moment, "wait" lines between frames. Played back, it gives the same events
// at the same frames, because Input applies a frame's events exactly as it recorded them.

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputRecorder {
 public:
  /// Starts the text with a comment naming the screen's size in pixels (points are pixels of it).
  InputRecorder(int screenWidth, int screenHeight);

  /// Adds one frame's events (Input::frameEvents()) and the text typed in it (Input::textThisFrame(),
  /// written as a "type" line without its control characters) at `clock`, seconds of the input clock.
  void AddFrame(double clock, const std::vector<InputEvent>& events, const std::string& typed = {});
  /// The text added since the last Take, handed over and forgotten (for a file that grows with it).
  std::string Take();
  /// The text not yet taken: everything, when Take is never called.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool started_ = false;
  double start_ = 0;    // input clock of the first frame, seconds
  double written_ = 0;  // script time the written waits add up to, as the parser will read them
};

/// A float as the shortest text that reads back to the same value ("270", "412.5").
std::string ScriptNumber(float value);

}  // namespace engine
