#pragma once
// The lane as the game loads it (assets/templates/lane.json, pin.json and ball.json) in a headless
// engine of its own: a scene of the lane, a rack of any of the ten pins on their spots and, if asked,
// a ball. The lane benchmarks step its physics directly, 0.02 s at a time, as the engine does.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "BenchSupport.h"
#include "support/LaneRack.h"
#include "app/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

class LaneScene {
 public:
  static constexpr float kStep = 0.02f;  ///< seconds of one fixed step

  /// Reads the templates from `assetDir` (the game's own by default; another folder weighs a change
  /// of lane data).
  explicit LaneScene(const std::string& assetDir = TENPIN_ASSET_DIR) : assetDir_(assetDir) {
    // The material library is read when the engine starts: the files go first.
    for (const char* file : {"templates/lane.json", "templates/pinsetter.json", "templates/pin.json", "templates/ball.json",
                             "materials.json"})
      Copy(file);
    engine_ = MakeEngine(dir_);
    RegisterGame(*engine_);
    engine_->registry().Add<lane_rack::PinTouchFlag>("PinTouchFlag");
  }

  engine::Engine& engine() { return *engine_; }
  engine::PhysicsWorld& world() { return engine_->physics(); }
  /// The pins of the last Load, in the order asked for.
  const std::vector<engine::GameObject*>& pins() const { return pins_; }
  engine::GameObject* ball() { return engine_->Find("Ball"); }

  /// A fresh scene with all ten pins; false (and the loader's message in `error`) when it does not load.
  bool Load(const std::optional<glm::vec3>& ballAt, std::string& error) {
    return Load({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ballAt, error);
  }

  /// A fresh scene with only the pins numbered in `standing` (1 to 10) on their spots.
  bool Load(const std::vector<int>& standing, const std::optional<glm::vec3>& ballAt, std::string& error) {
    std::string objects = R"({"template": "lane"}, {"name": "Rack", "children": [)";
    std::vector<glm::vec3> spots = lane_rack::RackSpots();
    for (size_t i = 0; i < standing.size(); ++i) {
      if (i) objects += ", ";
      objects += R"({"template": "pin", "name": "pin_)" + std::to_string(standing[i]) +
                 R"(", "transform": {"position": )" + lane_rack::Vec(spots[standing[i] - 1]) + "}}";
    }
    objects += "]}";
    if (ballAt)
      objects += R"(, {"template": "ball", "name": "Ball", "transform": {"position": )" + lane_rack::Vec(*ballAt) +
                 R"(}, "components": [{"type": "PinTouchFlag"}]})";
    Write("scenes/Lane.json", R"({"objects": [)" + objects + "]}");
    if (auto err = engine_->scenes().LoadNow("Lane")) {
      error = *err;
      return false;
    }
    pins_.clear();
    for (int n : standing)
      if (engine::GameObject* pin = engine_->Find("Rack/pin_" + std::to_string(n))) pins_.push_back(pin);
    if (pins_.size() != standing.size()) {
      error = "the rack has " + std::to_string(pins_.size()) + " pins";
      return false;
    }
    return true;
  }

  void Step() {
    world().Step(kStep);
    world().DispatchContacts();
  }

 private:
  void Copy(const std::string& relative) {
    std::ifstream in(assetDir_ + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    Write(relative, s.str());
  }
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = dir_.path() / "assets" / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  std::string assetDir_;
  ScratchDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<engine::GameObject*> pins_;
};

}  // namespace bench
