#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/MotionPath.h"

namespace engine {
namespace {

// Clock sums of 1/60 s frames miss round numbers by a few ulps; a step this close to a due time counts as reaching it.
constexpr double kTolerance = 1e-9;
constexpr float kSamePlace = 1e-5f;  // units: a path that starts this close to the object starts at it

enum Channel : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };

enum class Kind : uint8_t { MoveTo, MoveBy, Path, ScaleTo, ScaleBy, RotateTo };

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Seconds(float value, const char* what, const char* name) {
  if (std::isfinite(value) && value >= 0.0f) return value;
  if (!std::isfinite(value)) Log::Warning(std::string("Tweens::") + what + ": " + name + " is not a number; using 0");
  return 0.0f;
}

}  // namespace

struct TweenStore {
  struct Completion {
    std::function<void()> fn;
    std::string op;
    Ref<GameObject> target;
    Ref<Component> component;
  };
  struct Item {
    uint64_t id = 0;
    Ref<GameObject> object;
    Kind kind = Kind::MoveTo;
    uint8_t channels = 0;
    Ease ease = kDefaultEase;
    bool local = false;
    bool realtime = false;
    bool orient = false;
    bool smooth = true;
    bool fromCurrent = true;
    bool begun = false;
    bool dead = false;
    long bornFrame = 0;
    double elapsed = 0.0;  // seconds counted since the start, delay included
    float delay = 0.0f;
    float duration = 0.0f;
    float lookTime = 0.0f;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};  // MoveBy and ScaleBy: the offset or factor until the start
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> points;  // path moves, until the start builds `path` from them
    MotionPath path;
    Completion done;
  };

  // Ordered by id: ids only grow and removal keeps the order, so a handle's tween is a binary search away.
  std::vector<Item> items;
  uint64_t nextId = 1;
  bool advancing = false;

  Item* Find(uint64_t id) {
    auto it = std::lower_bound(items.begin(), items.end(), id, [](const Item& a, uint64_t b) { return a.id < b; });
    return (it != items.end() && it->id == id) ? &*it : nullptr;
  }
  static bool Live(const Item& item) {
    if (item.dead) return false;
    GameObject* o = item.object.get();
    return o && !o->destroyPending();
  }
  // Removal waits while Advance walks the list; otherwise it happens at once, so a stopped tween's
  // completion (and whatever it holds) goes right away.
  void Sweep() {
    if (!advancing) std::erase_if(items, [](const Item& i) { return i.dead; });
  }
};

struct Tweens::Request {
  Kind kind;
  glm::vec3 value{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<glm::vec3> points;
};

void TweenHandle::Stop() {
  auto store = store_.lock();
  if (!store) return;
  if (TweenStore::Item* item = store->Find(id_)) {
    item->dead = true;
    store->Sweep();
  }
}

bool TweenHandle::running() const {
  auto store = store_.lock();
  if (!store) return false;
  const TweenStore::Item* item = store->Find(id_);
  return item && TweenStore::Live(*item);
}

Tweens::Tweens(Engine& engine)
    : engine_(&engine),
      store_(std::make_shared<TweenStore>()),
      lastScaled_(engine.time().preciseTime()),
      lastReal_(engine.time().preciseRealtime()) {}

Tweens::~Tweens() = default;

TweenHandle Tweens::MoveTo(GameObject* object, const glm::vec3& position, TweenArgs args) {
  return Start(object, Request{Kind::MoveTo, position, {}, {}}, std::move(args), "MoveTo");
}

TweenHandle Tweens::MoveBy(GameObject* object, const glm::vec3& offset, TweenArgs args) {
  return Start(object, Request{Kind::MoveBy, offset, {}, {}}, std::move(args), "MoveBy");
}

TweenHandle Tweens::MoveAlongPath(GameObject* object, std::vector<glm::vec3> points, TweenArgs args) {
  return Start(object, Request{Kind::Path, glm::vec3(0.0f), {}, std::move(points)}, std::move(args), "MoveAlongPath");
}

TweenHandle Tweens::ScaleTo(GameObject* object, const glm::vec3& scale, TweenArgs args) {
  return Start(object, Request{Kind::ScaleTo, scale, {}, {}}, std::move(args), "ScaleTo");
}

TweenHandle Tweens::ScaleBy(GameObject* object, const glm::vec3& factor, TweenArgs args) {
  return Start(object, Request{Kind::ScaleBy, factor, {}, {}}, std::move(args), "ScaleBy");
}

TweenHandle Tweens::RotateTo(GameObject* object, const glm::vec3& eulerDegrees, TweenArgs args) {
  if (!Finite(eulerDegrees)) {
    Log::Warning("Tweens::RotateTo: the angles are not finite numbers; not started");
    return {};
  }
  return Start(object, Request{Kind::RotateTo, glm::vec3(0.0f), EulerToQuat(eulerDegrees), {}}, std::move(args),
               "RotateTo");
}

TweenHandle Tweens::Start(GameObject* object, Request request, TweenArgs args, const char* what) {
  if (!object || !object->IsAlive()) {
    Log::Warning(std::string("Tweens::") + what + ": no object to tween");
    return {};
  }
  const std::string name = "'" + object->name() + "'";
  if (!Finite(request.value)) {
    Log::Warning(std::string("Tweens::") + what + " of " + name + ": the target is not finite; not started");
    return {};
  }
  if (request.kind == Kind::Path) {
    size_t given = request.points.size();
    std::erase_if(request.points, [](const glm::vec3& p) { return !Finite(p); });
    if (request.points.empty()) {
      Log::Warning(std::string("Tweens::") + what + " of " + name + ": the path has no usable points; not started");
      return {};
    }
    if (request.points.size() < given)
      Log::Warning(std::string("Tweens::") + what + " of " + name + ": " + std::to_string(given - request.points.size()) +
                   " points are not finite and are left out");
  }

  TweenStore::Item item;
  item.id = store_->nextId++;
  item.object = object;
  item.kind = request.kind;
  switch (request.kind) {
    case Kind::MoveTo:
    case Kind::MoveBy:
    case Kind::Path: item.channels = kPosition | (args.orientToPath ? kRotation : 0); break;
    case Kind::ScaleTo:
    case Kind::ScaleBy: item.channels = kScale; break;
    case Kind::RotateTo: item.channels = kRotation; break;
  }
  item.ease = args.easing;
  item.local = args.local;
  item.realtime = args.realtime;
  item.orient = args.orientToPath && item.kind != Kind::ScaleTo && item.kind != Kind::ScaleBy &&
                item.kind != Kind::RotateTo;
  item.smooth = args.smooth;
  item.fromCurrent = args.fromCurrent;
  item.bornFrame = engine_->time().frameCount();
  item.duration = Seconds(args.time, what, "time");
  item.delay = Seconds(args.delay, what, "delay");
  item.lookTime = Seconds(args.lookTime, what, "lookTime");
  item.to = request.value;
  item.toRotation = request.rotation;
  item.points = std::move(request.points);
  item.done.fn = std::move(args.onComplete);
  item.done.op = std::move(args.onCompleteOp);
  item.done.component = args.onCompleteComponent;
  item.done.target = args.onCompleteTarget;
  if (!item.done.op.empty() && !item.done.component && !item.done.target) item.done.target = object;

  // The new tween takes over what the old ones of its kind were doing.
  for (TweenStore::Item& other : store_->items)
    if (!other.dead && (other.channels & item.channels) && other.object.get() == object) other.dead = true;
  store_->Sweep();

  uint64_t id = item.id;
  store_->items.push_back(std::move(item));
  return TweenHandle(store_, id);
}

void Tweens::Shift(GameObject* object, const glm::vec3& offset) {
  if (!object || !Finite(offset)) return;
  for (TweenStore::Item& item : store_->items) {
    if (item.dead || !(item.channels & kPosition) || item.object.get() != object) continue;
    glm::vec3 d = offset;
    if (item.local)
      if (const Transform* parent = object->transform().parent())
        d = glm::vec3(parent->worldToLocalMatrix() * glm::vec4(offset, 0.0f));
    switch (item.kind) {
      case Kind::MoveTo:
        item.to += d;
        item.from += d;  // read again at the start when the delay is still running
        break;
      case Kind::MoveBy:
        if (item.begun) {  // before the start `to` is an offset, which the shift leaves as it is
          item.from += d;
          item.to += d;
        }
        break;
      case Kind::Path:
        if (item.begun) {
          std::vector<glm::vec3> points = item.path.points();
          for (glm::vec3& p : points) p += d;
          item.path = MotionPath(std::move(points), item.smooth ? MotionPath::Shape::Smooth : MotionPath::Shape::Polyline);
        } else {
          for (glm::vec3& p : item.points) p += d;
        }
        break;
      default: break;
    }
  }
}

void Tweens::Stop(GameObject* object) {
  if (!object) return;
  for (TweenStore::Item& item : store_->items)
    if (item.object.get() == object) item.dead = true;
  store_->Sweep();
}

void Tweens::StopAll() {
  for (TweenStore::Item& item : store_->items) item.dead = true;
  store_->Sweep();
}

bool Tweens::IsTweening(const GameObject* object) const {
  if (!object) return false;
  return std::any_of(store_->items.begin(), store_->items.end(),
                     [object](const TweenStore::Item& i) { return i.object.get() == object && TweenStore::Live(i); });
}

size_t Tweens::count() const {
  return static_cast<size_t>(std::count_if(store_->items.begin(), store_->items.end(), TweenStore::Live));
}

namespace {

glm::vec3 CurrentPosition(const Transform& t, bool local) { return local ? t.localPosition() : t.position(); }

void SetPosition(Transform& t, bool local, const glm::vec3& p) {
  if (local)
    t.SetLocalPosition(p);
  else
    t.SetPosition(p);
}

glm::quat CurrentRotation(const Transform& t, bool local) { return local ? t.localRotation() : t.rotation(); }

void SetRotation(Transform& t, bool local, const glm::quat& q) {
  if (local)
    t.SetLocalRotation(q);
  else
    t.SetRotation(q);
}

// Takes the start values, now that the delay is over.
void Begin(TweenStore::Item& item, Transform& t) {
  item.begun = true;
  switch (item.kind) {
    case Kind::MoveTo: item.from = CurrentPosition(t, item.local); break;
    case Kind::MoveBy:
      item.from = CurrentPosition(t, item.local);
      item.to = item.from + item.to;
      break;
    case Kind::Path: {
      std::vector<glm::vec3> points = std::move(item.points);
      glm::vec3 here = CurrentPosition(t, item.local);
      if (item.fromCurrent && glm::distance(here, points.front()) > kSamePlace) points.insert(points.begin(), here);
      item.path = MotionPath(std::move(points), item.smooth ? MotionPath::Shape::Smooth : MotionPath::Shape::Polyline);
      item.points.clear();
      break;
    }
    case Kind::ScaleTo: item.from = t.localScale(); break;
    case Kind::ScaleBy:
      item.from = t.localScale();
      item.to = item.from * item.to;
      break;
    case Kind::RotateTo: item.fromRotation = CurrentRotation(t, item.local); break;
  }
}

// Puts the object where the tween has it at eased progress `e`; the last step lands on the exact end values.
void Apply(TweenStore::Item& item, Transform& t, float e, bool last, float dt) {
  glm::vec3 heading(0.0f);
  switch (item.kind) {
    case Kind::MoveTo:
    case Kind::MoveBy:
      SetPosition(t, item.local, last ? item.to : item.from + (item.to - item.from) * e);
      heading = item.to - item.from;
      break;
    case Kind::Path: {
      float d = last ? item.path.length() : e * item.path.length();
      SetPosition(t, item.local, last ? item.path.points().back() : item.path.PointAt(d));
      if (item.orient) heading = item.path.DirectionAt(d);
      break;
    }
    case Kind::ScaleTo:
    case Kind::ScaleBy: t.SetLocalScale(last ? item.to : item.from + (item.to - item.from) * e); return;
    case Kind::RotateTo:
      SetRotation(t, item.local, last ? item.toRotation : glm::slerp(item.fromRotation, item.toRotation, e));
      return;
  }
  if (!item.orient || !(glm::dot(heading, heading) > 1e-12f)) return;
  glm::quat desired = HeadingRotation(heading);
  SetRotation(t, item.local, last ? desired : TurnToward(CurrentRotation(t, item.local), desired, dt, item.lookTime));
}

}  // namespace

void Tweens::Advance() {
  const Time& time = engine_->time();
  const double scaledNow = time.preciseTime();
  const double realNow = time.preciseRealtime();
  const double scaledStep = std::max(0.0, scaledNow - lastScaled_);
  const double realStep = std::max(0.0, realNow - lastReal_);
  lastScaled_ = scaledNow;
  lastReal_ = realNow;
  const long frame = time.frameCount();

  TweenStore& store = *store_;
  store.advancing = true;
  // Tweens started by the completions below join the list behind `count` and wait for the next
  // frame; the list may grow, so every item is looked up by index, never held across a completion.
  const size_t count = store.items.size();
  for (size_t i = 0; i < count; ++i) {
    TweenStore::Item& item = store.items[i];
    if (item.dead) continue;
    GameObject* object = item.object.get();
    if (!object || object->destroyPending()) {
      item.dead = true;
      continue;
    }
    if (item.bornFrame == frame || !object->activeInHierarchy()) continue;
    const double step = item.realtime ? realStep : scaledStep;
    item.elapsed += step;
    const double run = item.elapsed - item.delay;
    if (run + kTolerance < 0.0) continue;
    if (!item.begun) Begin(item, object->transform());
    const bool last = run + kTolerance >= item.duration;
    const float e = last ? 1.0f : Evaluate(item.ease, static_cast<float>(run / item.duration));
    Apply(item, object->transform(), e, last, static_cast<float>(step));
    if (!last) continue;

    const std::string name = item.done.op.empty() ? std::string() : object->name();
    item.dead = true;
    TweenStore::Completion done = std::move(item.done);
    if (done.fn) done.fn();
    if (done.op.empty()) continue;
    // The function may have unloaded the scene at once; only names known before it are used below.
    const std::string subject = "tween of '" + name + "'";
    const ComponentRegistry& registry = engine_->registry();
    if (Component* c = done.component.get()) {
      if (!registry.Invoke(*c, done.op))
        Log::Warning(subject + ": component " + c->typeName() + " has no operation '" + done.op + "'");
    } else if (GameObject* target = done.target.get()) {
      if (!registry.SendMessage(*target, done.op))
        Log::Warning(subject + ": no active component of '" + target->name() + "' has an operation '" + done.op + "'");
    }
    // A completion target destroyed meanwhile is skipped silently, like a destroyed tweened object.
  }
  store.advancing = false;
  store.Sweep();
}

}  // namespace engine
