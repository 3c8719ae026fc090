#pragma once
// Scripted input: a line-based text of timed actions (press, move, release, swipe, tilt, keys,
// waits on time or on a game signal), parsed into steps that a ScriptPlayer feeds to Input. The
// README's "Scripted input" section describes the format; recordings are written in it too.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"
#include "engine/platform/Screen.h"

namespace engine {

/// A screen point of a script: pixels (y up), or per cent of the screen's width and height.
struct ScriptPoint {
  float x = 0.0f;
  float y = 0.0f;
  bool xPercent = false;
  bool yPercent = false;
  /// Pixels on `screen`: 50% is half its width (or height, counted from the bottom).
  glm::vec2 Resolve(const Screen& screen) const;
};

enum class ScriptOp {
  Wait,        ///< `seconds` more before the next step
  At,          ///< the next step at `seconds` after the start (or after the last signal)
  WaitSignal,  ///< hold until the game raises `signal`; later times count from then
  Press,       ///< press at `from`
  Move,        ///< move to `from` (dragging when pressed, hovering otherwise)
  Release,     ///< release at `from`
  Cancel,      ///< drop the press without a release
  Swipe,       ///< press at `from`, move every frame towards `to`, release there after `seconds`
  Tilt,        ///< device tilt x = `tilt` from now on (0 ends it)
  KeyDown,     ///< `key` goes down
  KeyUp,       ///< `key` goes up
  Type,        ///< `text` is typed (what a text field being edited takes)
};

struct ScriptStep {
  ScriptOp op = ScriptOp::Wait;
  int line = 0;         ///< line of the script text, from 1
  double seconds = 0;   ///< Wait, At, Swipe
  ScriptPoint from;     ///< Press, Move, Release, Swipe
  ScriptPoint to;       ///< Swipe
  float tilt = 0.0f;    ///< Tilt: acceleration x, -1 to 1
  Key key = Key::Escape;
  std::string signal;   ///< WaitSignal
  std::string text;     ///< Type: UTF-8
};

/// A parsed script. "key K" and "tilt X T" arrive as their parts (down, up; tilt, wait, tilt 0).
struct InputScript {
  std::string source;  ///< the file name (or what the text was called), for messages
  std::vector<ScriptStep> steps;
};

struct ScriptParseResult {
  InputScript script;
  std::string error;  ///< "FILE line N: what was expected, got what": empty when the text is good
  int errorLine = 0;  ///< the line of the error, from 1 (0 when the file could not be read)
  bool ok() const { return error.empty(); }
};

/// Parses script text; `source` names it in error messages. Stops at the first malformed line.
ScriptParseResult ParseInputScript(std::string_view text, const std::string& source);
/// Reads and parses a script file (at most 64 MB).
ScriptParseResult LoadInputScript(const std::filesystem::path& path);

}  // namespace engine
