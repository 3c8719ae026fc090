#pragma once
// Drives its object along a path of positions at a steady pace, for scenery that travels the same
// way again and again (a moving platform, a ship on its round). Play, Stop and Reset are also
// operations by name, so scene data and other components can drive it.
//
// It moves in its Update on scaled game time, so it pauses with the game and while its object is
// inactive. What it is not: a tween. It has no easing; use Tweens::MoveAlongPath for one-off moves.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/MotionPath.h"

namespace engine {

class PathFollower : public Component {
 public:
  /// What happens at the end of the path. Scene data names them "once", "loop" and "pingpong".
  enum class Mode {
    Once,      ///< stop on the last point
    Loop,      ///< start again from the first point (a jump, unless the path ends where it began)
    PingPong,  ///< turn round and run back, and so on
  };

  std::vector<glm::vec3> points;  ///< the path: world positions, or the parent's space when `local`
  float speed = 1.0f;             ///< units per second along the path, usually 0.5..20
  float duration = 0.0f;          ///< seconds for the whole path; when above 0 it sets the pace instead of speed
  bool smooth = false;            ///< a smooth curve through the points instead of straight segments
  bool local = false;             ///< `points` are in the parent's space
  bool orientToPath = false;      ///< turn the object's +z along its direction of travel
  float lookTime = 0.0f;          ///< seconds to turn towards the direction of travel, usually 0..1; 0 at once
  Mode mode = Mode::Once;
  bool playOnStart = false;       ///< begin moving at Start without being told
  std::string onArrive;           ///< an operation sent at each end of the path (every lap when looping)
  Ref<GameObject> arriveTarget;   ///< whose components get onArrive; none: this object's
  std::function<void()> onArrived;  ///< called at each end of the path, before onArrive (set from code)

  /// Starts moving, or goes on from where Stop left it; at the end of a finished once-path, starts over.
  void Play();
  /// Holds where it is.
  void Stop();
  /// Stops and puts the object on the first point of its path (facing along it when orientToPath).
  void Reset();

  bool playing() const { return playing_; }
  /// Distance along the path from its first point, units.
  float distance() const;
  /// Length of the whole path, units.
  float length();

  void Start() override;
  void Update() override;

 private:
  // Rebuilds the path when `points` or `smooth` changed since it was built.
  const MotionPath& Path();
  void Place(float distance, float travelSign, float dt, bool exact);
  void Arrive();

  MotionPath path_;
  std::vector<glm::vec3> builtPoints_;
  bool builtSmooth_ = false;
  bool built_ = false;
  bool playing_ = false;
  // Distance travelled on the current lap: 0..length forward; for ping-pong, length..2*length is the way back.
  double travel_ = 0.0;
};

namespace field_detail {

/// Scene data names the modes, so a misspelt one fails the load with the choices in the message.
template <>
struct Reader<PathFollower::Mode> {
  static constexpr const char* label = "\"once\", \"loop\" or \"pingpong\"";
  template <class Late>
  static Error Read(const json& v, PathFollower::Mode& out, BuildContext&, Late&&) {
    if (!v.is_string()) return Mismatch(label, v);
    std::string s = v.get<std::string>();
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (s == "once") {
      out = PathFollower::Mode::Once;
    } else if (s == "loop") {
      out = PathFollower::Mode::Loop;
    } else if (s == "pingpong") {
      out = PathFollower::Mode::PingPong;
    } else {
      return std::string("expects ") + label + ", got " + v.dump();
    }
    return {};
  }
};

}  // namespace field_detail
}  // namespace engine
