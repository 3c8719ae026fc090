/*
 * Stores a transform's parent chain with local poses and later compares it exactly, link by link.
 */
#include "engine/physics/TransformWatch.h"

#include "engine/core/Transform.h"

namespace engine {

void TransformWatch::Capture(const Transform& t) {
  chain_.clear();
  for (const Transform* at = &t; at; at = at->parent())
    chain_.push_back({at, at->localPosition(), at->localRotation(), at->localScale()});
}

bool TransformWatch::Changed(const Transform& t) const {
  size_t i = 0;
  for (const Transform* at = &t; at; at = at->parent(), ++i) {
    if (i >= chain_.size()) return true;
    const Link& link = chain_[i];
    if (link.transform != at || link.position != at->localPosition() || link.rotation != at->localRotation() ||
        link.scale != at->localScale())
      return true;
  }
  // Links left over mean the chain got shorter, as when the object was detached from its parent.
  // An empty chain always counts as changed.
  return i != chain_.size();
}

}  // namespace engine
