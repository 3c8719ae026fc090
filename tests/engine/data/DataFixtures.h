#pragma once
// Test-only components for the scene-data tests, and a fixture that loads tiny scene files.
//
// Fields holds a field of every kind the data format knows; Target is something to point at; Needs has
// required fields; Waker reports its Awake and OnDestroy calls to a WakeLog the fixture clears before
// every test.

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

/// A component that cannot work without its template and its object: both fields are required.
class Needs : public engine::Component {
 public:
  engine::TemplateRef prefab;
  engine::Ref<engine::GameObject> object;
  float speed = 0.0f;  ///< optional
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
  r.Add<Target>("Target").TENPIN_FIELD(Target, label);
  r.Add<Waker>("Waker");
  r.Add<Switch>("Switch")
      .TENPIN_OP(Switch, Press)
      .TENPIN_OP(Switch, Reset)
      .TENPIN_OP(Switch, Grow)
      .TENPIN_OP(Switch, Vanish);
  r.Add<Needs>("Needs")
      .TENPIN_FIELD(Needs, prefab)
      .Required()
      .TENPIN_FIELD(Needs, object)
      .Required()
      .TENPIN_FIELD(Needs, speed);
  r.Add<Fields>("Fields")
      .TENPIN_FIELD(Fields, flag)
      .TENPIN_FIELD(Fields, count)
      .TENPIN_FIELD(Fields, speed)
      .TENPIN_FIELD(Fields, word)
      .TENPIN_FIELD(Fields, mode)
      .TENPIN_FIELD(Fields, v2)
      .TENPIN_FIELD(Fields, v3)
      .TENPIN_FIELD(Fields, v4)
      .TENPIN_FIELD(Fields, turn)
      .TENPIN_FIELD(Fields, object)
      .TENPIN_FIELD(Fields, target)
      .TENPIN_FIELD(Fields, prefab)
      .TENPIN_FIELD(Fields, numbers)
      .TENPIN_FIELD(Fields, weights)
      .TENPIN_FIELD(Fields, words)
      .TENPIN_FIELD(Fields, flags)
      .TENPIN_FIELD(Fields, modes)
      .TENPIN_FIELD(Fields, points)
      .TENPIN_FIELD(Fields, objects)
      .TENPIN_FIELD(Fields, targets)
      .TENPIN_FIELD(Fields, prefabs);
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
