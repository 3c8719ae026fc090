#pragma once
// Helpers for the input tests: one frame's input state as a line of text (so two runs compare
// frame by frame and a difference reads plainly), and a headless engine that plays a script text.

#include <charconv>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "support/EngineSupport.h"

namespace input_test {

inline std::string Num(float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "?";
}

inline std::string Vec(glm::vec2 v) { return Num(v.x) + "," + Num(v.y); }

inline const char* PhaseName(engine::TouchPhase p) {
  switch (p) {
    case engine::TouchPhase::Began: return "Began";
    case engine::TouchPhase::Moved: return "Moved";
    case engine::TouchPhase::Stationary: return "Stationary";
    case engine::TouchPhase::Ended: return "Ended";
    case engine::TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

/// Everything the game can read of this frame's input, exactly (floats in full).
inline std::string State(const engine::Input& in) {
  std::string s;
  if (in.touchCount() == 0) {
    s += "no touch";
  } else {
    engine::Touch t = in.GetTouch(0);
    s += std::string(PhaseName(t.phase)) + " " + Vec(t.position) + " d" + Vec(t.deltaPosition);
  }
  s += " | mouse " + Vec(in.mousePosition());
  if (in.GetMouseButtonDown(0)) s += " down";
  if (in.GetMouseButton(0)) s += " held";
  if (in.GetMouseButtonUp(0)) s += " up";
  s += " | keys";
  for (int k = 0; k < engine::kKeyCount; ++k) {
    auto key = static_cast<engine::Key>(k);
    if (in.GetKeyDown(key)) s += " " + engine::KeyName(key) + "v";
    if (in.GetKey(key)) s += " " + engine::KeyName(key);
    if (in.GetKeyUp(key)) s += " " + engine::KeyName(key) + "^";
  }
  s += " | tilt " + Num(in.acceleration().x);
  if (!in.textThisFrame().empty()) s += " | typed '" + in.textThisFrame() + "'";
  return s;
}

/// Parses `text` (failing the test when it does not parse) and returns the script.
inline engine::InputScript Script(const std::string& text) {
  engine::ScriptParseResult r = engine::ParseInputScript(text, "test.script");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.script;
}

/// Plays `text` in a fresh headless engine for `frames` frames; returns each frame's State.
inline std::vector<std::string> PlayFrames(const std::string& text, int frames) {
  testing_support::TestEngine game;
  game.engine().input().Play(Script(text));
  std::vector<std::string> states;
  for (int i = 0; i < frames; ++i) {
    game.engine().RunFrame();
    states.push_back(State(game.engine().input()));
  }
  return states;
}

}  // namespace input_test
