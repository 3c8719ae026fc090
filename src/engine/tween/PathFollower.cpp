/*
 * Moves a game object along a MotionPath by distance travelled and reports arrivals. Each playing
 * frame, Update advances travel_, stops or wraps it by mode, has Place write position and heading,
 * and calls Arrive last. In ping-pong travel_ covers the way out and back, so it runs to twice the
 * length. Place reads path_ directly, so Path() must have run first.
 */
#include "engine/tween/PathFollower.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Frames of 1/60 s add up to round distances only within a rounding error; this close counts as there.
double Tolerance(double length) { return 1e-6 * std::max(1.0, length); }

}  // namespace

// Compares the settings with copies from the last build, so edits to the points take effect at the
// next call. A shorter new path pulls travel_ back to its cycle's end.
const MotionPath& PathFollower::Path() {
  if (!built_ || smooth != builtSmooth_ || points != builtPoints_) {
    path_ = MotionPath(points, smooth ? MotionPath::Shape::Smooth : MotionPath::Shape::Polyline);
    builtPoints_ = points;
    builtSmooth_ = smooth;
    built_ = true;
    double cycle = (mode == Mode::PingPong ? 2.0 : 1.0) * path_.length();
    if (travel_ > cycle) travel_ = cycle;
  }
  return path_;
}

float PathFollower::length() { return Path().length(); }

// Folds the way back onto the path: with length 10, travel 13 is distance 7. Being const, it uses
// the path as last built.
float PathFollower::distance() const {
  double len = path_.length();
  return static_cast<float>(travel_ <= len ? travel_ : 2.0 * len - travel_);
}

void PathFollower::Play() {
  const MotionPath& path = Path();
  if (path.empty()) {
    Log::Warning("PathFollower on '" + gameObject().name() + "': no points to follow");
    return;
  }
  if (!(duration > 0.0f) && !(speed > 0.0f && std::isfinite(speed))) {
    Log::Warning("PathFollower on '" + gameObject().name() + "': needs a speed or a duration above 0");
    return;
  }
  // A finished run starts over; one stopped midway resumes, since Stop keeps travel_.
  if (mode == Mode::Once && travel_ + Tolerance(path.length()) >= path.length()) travel_ = 0.0;
  playing_ = true;
}

void PathFollower::Stop() { playing_ = false; }

void PathFollower::Reset() {
  playing_ = false;
  travel_ = 0.0;
  if (!Path().empty()) Place(0.0f, 1.0f, 0.0f, true);
}

void PathFollower::Start() {
  if (playOnStart) Play();
}

void PathFollower::Update() {
  if (!playing_) return;
  const MotionPath& path = Path();
  if (path.empty()) {
    playing_ = false;
    return;
  }
  const double len = path.length();
  const float dt = engine().time().deltaTime();
  if (len <= 0.0) {  // a single point: there already
    Place(0.0f, 1.0f, dt, true);
    playing_ = false;
    Arrive();
    return;
  }
  // A positive duration overrides speed. In ping-pong it is the time for one direction, not the
  // round trip.
  const double pace = duration > 0.0f ? len / duration : speed;
  const double tol = Tolerance(len);
  const double before = travel_;
  travel_ += pace * dt;

  bool arrived = false;
  switch (mode) {
    case Mode::Once:
      if (travel_ + tol >= len) {
        travel_ = len;
        Place(static_cast<float>(len), 1.0f, dt, true);
        // Cleared before Arrive, so a handler that calls Play restarts the run instead of being
        // overruled here.
        playing_ = false;
        Arrive();
        return;
      }
      break;
    case Mode::Loop:
      if (travel_ + tol >= len) {
        // Keeps the overshoot so the pace stays even: length 10 and travel 10.5 give 0.5. Taking
        // tol off again can dip just below 0, hence the floor.
        travel_ = std::fmod(travel_ + tol, len) - tol;
        if (travel_ < 0.0) travel_ = 0.0;
        arrived = true;
      }
      break;
    case Mode::PingPong: {
      // Each end passed since the last frame is an arrival; at most one is told per frame.
      arrived = std::floor((travel_ + tol) / len) > std::floor((before + tol) / len);
      // Wraps only after the arrival test, which needs the unwrapped travel to compare with
      // `before`.
      travel_ = std::fmod(travel_ + tol, 2.0 * len) - tol;
      if (travel_ < 0.0) travel_ = 0.0;
      break;
    }
  }
  const bool back = mode == Mode::PingPong && travel_ + tol >= len;
  const double d = back ? std::max(0.0, 2.0 * len - travel_) : travel_;
  Place(static_cast<float>(d), back ? -1.0f : 1.0f, dt, false);
  if (arrived) Arrive();
}

void PathFollower::Place(float d, float travelSign, float dt, bool exact) {
  Transform& t = transform();
  glm::vec3 p = (exact && d >= path_.length()) ? path_.points().back() : path_.PointAt(d);
  if (local)
    t.SetLocalPosition(p);
  else
    t.SetPosition(p);
  if (!orientToPath) return;
  glm::vec3 dir = path_.DirectionAt(d) * travelSign;
  // A single point has no direction, so the rotation is left as it was.
  if (!(glm::dot(dir, dir) > 0.0f)) return;
  glm::quat desired = HeadingRotation(dir);
  glm::quat current = local ? t.localRotation() : t.rotation();
  // An exact placement snaps to the heading, as no later frame may come to finish the turn.
  glm::quat q = exact ? desired : TurnToward(current, desired, dt, lookTime);
  if (local)
    t.SetLocalRotation(q);
  else
    t.SetRotation(q);
}

void PathFollower::Arrive() {
  // The handler may destroy this component; self tells whether members may still be touched.
  Ref<Component> self(this);
  if (onArrived) {
    auto fn = onArrived;  // the call may replace onArrived
    fn();
    if (!self) return;
  }
  if (onArrive.empty()) return;
  GameObject* target = arriveTarget.get();
  if (!target) target = &gameObject();
  if (!engine().registry().SendMessage(*target, onArrive))
    Log::Warning("PathFollower on '" + gameObject().name() + "': no active component of '" + target->name() +
                 "' has an operation '" + onArrive + "'");
}

}  // namespace engine
