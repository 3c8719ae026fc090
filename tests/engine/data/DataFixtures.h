#pragma once
// Test-only components for the scene-data tests, and a fixture that loads tiny scene files.
//
// Fields holds a field of every kind the data format knows; Target is something to point at; Waker
// reports its Awake and OnDestroy calls to a WakeLog the fixture clears before every test.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "support/EngineSupport.h"

namespace data_test {

enum class Speed { Stop = 0, Slow = 1, Fast = 2 };

/// Something for references to point at.
class Target : public engine::Component {
 public:
  std::string label;
};

/// One field of every kind that scene data can set.
class Fields : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string word;
  Speed mode = Speed::Stop;
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::vec4 v4{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Ref<engine::GameObject> object;
  engine::Ref<Target> target;
  engine::TemplateRef prefab;
  std::vector<int> numbers;
  std::vector<float> weights;
  std::vector<std::string> words;
  std::vector<bool> flags;
  std::vector<Speed> modes;
  std::vector<glm::vec3> points;
  std::vector<engine::Ref<engine::GameObject>> objects;
  std::vector<engine::Ref<Target>> targets;
  std::vector<engine::TemplateRef> prefabs;
};

/// What every Waker of a test went through, in order. Cleared by the fixture before each test.
struct WakeLog {
  static inline std::vector<std::string> awoken;     ///< object names, one per Awake
  static inline std::vector<std::string> destroyed;  ///< object names, one per OnDestroy
  static void Reset() {
    awoken.clear();
    destroyed.clear();
  }
};

class Waker : public engine::Component {
 public:
  void Awake() override { WakeLog::awoken.push_back(gameObject().name()); }
  void OnDestroy() override { WakeLog::destroyed.push_back(gameObject().name()); }
};

/// Operations by name, for buttons and completion calls.
class Switch : public engine::Component {
 public:
  int presses = 0;
  int resets = 0;
  void Press() { ++presses; }
  void Reset() { ++resets; }
  /// Adds a component to its own object from inside the call.
  void Grow() { gameObject().AddComponent<Switch>(); }
  /// Destroys its own object from inside the call.
  void Vanish() { engine().Destroy(&gameObject()); }
};

/// Not registered: the registry knows nothing about it.
class Stranger : public engine::Component {
 public:
  void Press() {}
};

inline void RegisterDataTestComponents(engine::ComponentRegistry& r) {
  r.Add<Target>("Target").Field("label", &Target::label);
  r.Add<Waker>("Waker");
  r.Add<Switch>("Switch")
      .Op("Press", &Switch::Press)
      .Op("Reset", &Switch::Reset)
      .Op("Grow", &Switch::Grow)
      .Op("Vanish", &Switch::Vanish);
  r.Add<Fields>("Fields")
      .Field("flag", &Fields::flag)
      .Field("count", &Fields::count)
      .Field("speed", &Fields::speed)
      .Field("word", &Fields::word)
      .Field("mode", &Fields::mode)
      .Field("v2", &Fields::v2)
      .Field("v3", &Fields::v3)
      .Field("v4", &Fields::v4)
      .Field("turn", &Fields::turn)
      .Field("object", &Fields::object)
      .Field("target", &Fields::target)
      .Field("prefab", &Fields::prefab)
      .Field("numbers", &Fields::numbers)
      .Field("weights", &Fields::weights)
      .Field("words", &Fields::words)
      .Field("flags", &Fields::flags)
      .Field("modes", &Fields::modes)
      .Field("points", &Fields::points)
      .Field("objects", &Fields::objects)
      .Field("targets", &Fields::targets)
      .Field("prefabs", &Fields::prefabs);
}

/// A headless engine on a temporary asset folder, with the components above registered.
class DataTest : public testing::Test {
 protected:
  DataTest() {
    WakeLog::Reset();
    engine::Log::SetVerbose(false);  // "Scene loaded" lines would flood the output
    RegisterDataTestComponents(engine().registry());
  }
  ~DataTest() override {
    engine::Log::SetVerbose(true);
    WakeLog::Reset();
  }

  engine::Engine& engine() { return game_.engine(); }
  /// Writes `json` as scene `name` and loads it at once; fails the test when it does not load.
  void LoadScene(const std::string& json, const std::string& name = "Test") {
    game_.WriteScene(name, json);
    game_.Load(name);
  }
  engine::GameObject* Find(const std::string& path) { return engine().Find(path); }
  /// The component of type T on the object at `path`, or nullptr when either is missing.
  template <class T>
  T* Get(const std::string& path) {
    engine::GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  testing_support::TestEngine game_;
};

}  // namespace data_test
