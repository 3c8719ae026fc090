#pragma once
// Test-only components for the engine core tests, and a journal that collects what they report.
//
// Recorder writes one log line per entry point ("rec: FRAME LABEL EVENT"); the Journal picks those
// lines out of the log. Going through the log keeps everything in one sequence: entry points, timer
// calls and scene-loaded listeners of any object, with no shared state between test components.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/data/ComponentRegistry.h"

namespace core_test {

inline constexpr const char* kJournalPrefix = "rec: ";

/// Writes one journal entry stamped with the engine's frame number (0 before the first frame).
inline void Note(engine::Engine& engine, const std::string& label, const std::string& event) {
  engine::Log::Info(kJournalPrefix + std::to_string(engine.time().frameCount()) + " " + label + " " + event);
}

/// Collects the journal entries written while it lives, without the prefix ("3 A Update").
class Journal {
 public:
  Journal() { engine::Log::SetVerbose(false); }  // the entries would flood the test output
  ~Journal() { engine::Log::SetVerbose(true); }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    const std::string prefix = kJournalPrefix;
    for (const std::string& line : capture_.Lines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }
  /// Only the entries of one label, with the label taken out ("3 Update").
  std::vector<std::string> Of(const std::string& label) const {
    std::vector<std::string> out;
    for (const std::string& e : Entries()) {
      size_t space = e.find(' ');
      size_t next = e.find(' ', space + 1);
      if (space == std::string::npos || next == std::string::npos) continue;
      if (e.substr(space + 1, next - space - 1) == label) out.push_back(e.substr(0, space) + e.substr(next));
    }
    return out;
  }
  /// Position of the first entry equal to `entry`, or -1.
  int IndexOf(const std::string& entry) const {
    auto all = Entries();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == entry) return static_cast<int>(i);
    return -1;
  }
  void Clear() { capture_.Clear(); }

 private:
  engine::LogCapture capture_;
};

/// Reports every entry point to the journal. `label` defaults to the object's name.
class Recorder : public engine::Component {
 public:
  std::string label;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  std::string Label() const { return label.empty() ? gameObject().name() : label; }
  void Note(const std::string& event) const { core_test::Note(engine(), Label(), event); }
};

/// Runs test code from inside the frame: each hook is optional and gets the component.
class Hooks : public engine::Component {
 public:
  using Hook = std::function<void(Hooks&)>;
  Hook awake, start, update, fixedUpdate, lateUpdate, disable, destroy;

  void Awake() override { Run(awake); }
  void Start() override { Run(start); }
  void Update() override { Run(update); }
  void FixedUpdate() override { Run(fixedUpdate); }
  void LateUpdate() override { Run(lateUpdate); }
  void OnDisable() override { Run(disable); }
  void OnDestroy() override { Run(destroy); }

 private:
  void Run(const Hook& hook) {
    if (hook) hook(*this);
  }
};

/// Counts the entry points that run every frame or step.
class Counter : public engine::Component {
 public:
  int updates = 0;
  int fixedUpdates = 0;
  int lateUpdates = 0;
  int starts = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override { ++lateUpdates; }
};

/// Fields of every common kind, set from data; `self` and `partner` are references inside the tree.
class Holder : public engine::Component {
 public:
  int count = 0;
  float speed = 0.0f;
  std::string word;
  glm::vec3 offset{0.0f};
  std::vector<int> list;
  engine::Ref<engine::GameObject> partner;
  engine::Ref<Recorder> recorder;
  /// Where the object stood when it woke, world space.
  glm::vec3 awakePosition{-999.0f};
  void Awake() override { awakePosition = transform().position(); }
};

/// Owns a timer handle, as game components do.
class Ticker : public engine::Component {
 public:
  engine::TimerHandle handle;
  engine::TimerHandle other;
};

inline void RegisterCoreTestComponents(engine::ComponentRegistry& registry) {
  registry.Add<Recorder>("Recorder").TENPIN_FIELD(Recorder, label);
  registry.Add<Hooks>("Hooks");
  registry.Add<Counter>("Counter");
  registry.Add<Ticker>("Ticker");
  registry.Add<Holder>("Holder")
      .TENPIN_FIELD(Holder, count)
      .TENPIN_FIELD(Holder, speed)
      .TENPIN_FIELD(Holder, word)
      .TENPIN_FIELD(Holder, offset)
      .TENPIN_FIELD(Holder, list)
      .TENPIN_FIELD(Holder, partner)
      .TENPIN_FIELD(Holder, recorder);
}

}  // namespace core_test
