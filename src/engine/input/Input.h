#pragma once
// Touches, the pointer, device tilt and keys as the game reads them each frame.
//
// Events arrive between frames (from the window's SDL events, a script, or a test) into a queue;
// BeginFrame turns them into this frame's state, so every component of a frame reads the same
// snapshot. Screen points are pixels with the origin at the lower left and y growing upward.
//
// One pointer is tracked: the primary mouse button, which a touch screen drives through SDL's
// mouse emulation. It is reported both as the mouse (down, held, up) and as touch 0 (Began, Moved,
// Stationary, Ended, Canceled). A press or release ends what one frame takes from the queue: the
// rest waits for the next frame, so a press and a release that arrive together are two frames and a
// press is always seen where it happened. Likewise a key goes down or up at most once a frame.
//
// The clock of input (scripts, recordings, the keyboard's tilt ramp) is unscaled frame time: 1/60 s a
// frame headless; a paused or slowed game does not stop a script.

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptPlayer.h"

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       ///< pixels, y up
  glm::vec2 deltaPosition{0.0f};  ///< pixels moved since the last frame (0 when it began)
  TouchPhase phase = TouchPhase::Canceled;
};

class Input {
 public:
  /// Tilt of a held arrow key, in g: gentle, and with Shift strong (held for a whole throw it reaches the edge).
  static constexpr float kGentleTilt = 0.15f;
  static constexpr float kStrongTilt = 0.5f;
  /// Seconds a held or released arrow key takes to reach its tilt (or 0).
  static constexpr float kTiltRampSeconds = 0.3f;
  /// Fraction of a gamepad stick's travel that counts as centred; full deflection is kStrongTilt.
  static constexpr float kStickDeadZone = 0.15f;

  explicit Input(Engine& engine);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  /// Phase 1 of a frame: plays the script's due steps, then turns the queued events into this
  /// frame's state; a recording gets the frame's events.
  void BeginFrame();

  // Touches: touch 0 is the pointer while it is pressed, and in the frame it ends.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch `index` of this frame; out of range gives a Canceled touch at (0, 0).
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // The mouse: button 0 is the primary button (the only one tracked; others read false).
  /// The button went down this frame.
  bool GetMouseButtonDown(int button) const { return button == 0 && began_; }
  /// The button is held (true from the frame it goes down, false in the frame it goes up).
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  /// The button went up this frame.
  bool GetMouseButtonUp(int button) const { return button == 0 && ended_; }
  /// The pointer, pixels with y up; it moves also when no button is held.
  glm::vec2 mousePosition() const { return position_; }

  /// Device acceleration in g. Only x is driven on a desktop: a set tilt (script), else a gamepad's
  /// left stick, else the arrow keys. Left is negative, as a phone tilted to the left reads, and the
  /// game turns it into a push towards the screen's left. y and z read 0.
  glm::vec3 acceleration() const { return {tilt_, 0.0f, 0.0f}; }

  /// The key is held this frame.
  bool GetKey(Key key) const { return held(keys_, key); }
  /// The key went down this frame.
  bool GetKeyDown(Key key) const { return held(keysDown_, key); }
  /// The key went up this frame.
  bool GetKeyUp(Key key) const { return held(keysUp_, key); }
  /// The back key (Escape) went down this frame.
  bool backPressed() const { return GetKeyDown(Key::Escape); }

  // Feeding events (main thread: the window's event loop, scripts, tests): applied at the start
  // of the next frame, in the order pushed. Events with a position or value that is not a finite
  // number are dropped.
  void Push(const InputEvent& event);
  /// The primary button goes down at `position` (pixels, y up).
  void PushPress(glm::vec2 position) { Push({InputEvent::Type::Press, position, Key::Escape, 0.0f}); }
  void PushMove(glm::vec2 position) { Push({InputEvent::Type::Move, position, Key::Escape, 0.0f}); }
  void PushRelease(glm::vec2 position) { Push({InputEvent::Type::Release, position, Key::Escape, 0.0f}); }
  void PushCancel() { Push({InputEvent::Type::Cancel, {}, Key::Escape, 0.0f}); }
  void PushKeyDown(Key key) { Push({InputEvent::Type::KeyDown, {}, key, 0.0f}); }
  void PushKeyUp(Key key) { Push({InputEvent::Type::KeyUp, {}, key, 0.0f}); }
  /// A set tilt: acceleration x (-1 to 1, in g) until the next one; 0 hands back to stick and keys.
  void PushTilt(float x) { Push({InputEvent::Type::Tilt, {}, Key::Escape, x}); }
  /// A gamepad stick's x deflection, -1 (left) to 1 (right).
  void PushStick(float x) { Push({InputEvent::Type::Stick, {}, Key::Escape, x}); }
  /// The window lost focus: the press is canceled, held keys go up, the stick centres.
  void PushFocusLost() { Push({InputEvent::Type::FocusLost, {}, Key::Escape, 0.0f}); }
  /// Typed text (UTF-8, from the window's text input or a test); read in the next frame.
  void PushText(const std::string& utf8) { pendingText_ += utf8; }
  /// The text typed since the last frame (UTF-8), empty most frames.
  const std::string& textThisFrame() const { return text_; }
  /// Asks the window for typed text (an on-screen keyboard on phones) while a text field edits.
  void SetTextInputActive(bool on);
  bool textInputActive() const { return textInputActive_; }
  /// Events waiting for the next frame.
  size_t queuedEvents() const { return queue_.size(); }
  /// What this frame applied, in order, as a recording writes it: a changed set tilt (stick
  /// included) first, then keys and the pointer, one move for all of the frame's motion.
  const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }
  /// Seconds of the input clock: 0 in the first frame, then unscaled frame time added up.
  double clock() const { return clock_; }

  // Scripts.
  /// Plays `script` from the next frame on, replacing one that plays.
  void Play(InputScript script);
  void StopScript() { player_.reset(); }
  /// A script is playing and has steps left.
  bool scriptPlaying() const { return player_ != nullptr; }
  const ScriptPlayer* player() const { return player_.get(); }

  // Recording.
  /// Records from the next frame on into `path` (created or replaced), written as it grows. Returns
  /// an error text when the file cannot be written.
  std::optional<std::string> RecordTo(const std::filesystem::path& path);
  /// Records from the next frame on into memory; RecordedText() returns it.
  void StartRecording();
  /// Ends a recording; a file gets its last lines.
  void StopRecording();
  bool recording() const { return recorder_ != nullptr; }
  /// The recording in memory (empty for one written to a file).
  std::string RecordedText() const { return recorder_ ? recorder_->text() : std::string(); }

 private:
  using KeySet = std::array<bool, kKeyCount>;
  static bool held(const KeySet& set, Key key) {
    int k = static_cast<int>(key);
    return k < kKeyCount && set[k];
  }
  void ApplyQueue();
  void BuildTouches(glm::vec2 lastTouch);
  void UpdateTilt(double dt);
  void WriteRecording();

  Engine* engine_;
  std::deque<InputEvent> queue_;
  std::vector<InputEvent> frameEvents_;
  std::string pendingText_, text_;
  bool textInputActive_ = false;
  bool started_ = false;
  double clock_ = 0;

  // The pointer.
  glm::vec2 position_{0.0f};
  bool held_ = false;
  bool began_ = false, ended_ = false, canceled_ = false;
  std::vector<Touch> touches_;

  // Keys.
  KeySet keys_{}, keysDown_{}, keysUp_{};

  // Tilt.
  float setTilt_ = 0.0f;    // from a script or a tool
  float stickTilt_ = 0.0f;  // from a gamepad
  float heldTilt_ = 0.0f;   // the set tilt, else the stick's: what a recording writes
  double keyTilt_ = 0.0;    // the arrow keys' ramp
  double keyTarget_ = 0.0;
  double keyRate_ = 0.0;  // g per second
  float tilt_ = 0.0f;

  std::unique_ptr<ScriptPlayer> player_;
  std::unique_ptr<InputRecorder> recorder_;
  std::ofstream recordFile_;
  std::filesystem::path recordPath_;
};

}  // namespace engine
