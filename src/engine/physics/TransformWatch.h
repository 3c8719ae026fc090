#pragma once
// Notices when game code moved an object: it remembers the local pose of a transform and of every
// parent above it, so a check costs a few comparisons instead of matrix products. Internal to the
// physics sources.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

class TransformWatch {
 public:
  /// Remembers how `t` and its parents stand now.
  void Capture(const Transform& t);
  /// True when `t` or a parent moved, turned, scaled or was re-parented since the last Capture.
  bool Changed(const Transform& t) const;
  void Reset() { chain_.clear(); }

 private:
  struct Link {
    const Transform* transform;  // compared only, never followed
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  std::vector<Link> chain_;  // the transform first, then its parents
};

}  // namespace engine
