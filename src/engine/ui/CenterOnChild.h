#pragma once
// On a ScrollView's content: when a drag ends, the content springs so that the child nearest the
// view's centre (where the release's glide would have carried it) comes to the centre. Used by
// pickers whose choice is the middle entry.
//
// The spring runs on unscaled time (menus work while the game is paused) and gives way to a new
// drag. The centre listeners and `onCenter` on the target are called when a centring begins.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class ScrollView;

class CenterOnChild : public Component {
 public:
  float springStrength = 8.0f;  ///< per second: how fast the content closes in (8: most of the way in 0.3 s)
  Ref<GameObject> target;       ///< gets `onCenter`; this object when none
  std::string onCenter;         ///< operation name called when a centring begins

  /// Springs the content so that `child` (a child of the content) comes to the view's centre;
  /// nothing for nullptr or an object that is not a child of the content.
  void CenterOn(GameObject* child);
  /// Centres the child nearest the view's centre (counting the glide the drag left).
  void Recenter();
  /// The child centred last (or being centred), or nullptr.
  GameObject* centeredObject() const { return centered_.get(); }
  /// The spring is moving the content.
  bool centring() const { return springing_; }
  /// Calls `listener` with the child when a centring begins.
  void AddCenterListener(std::function<void(GameObject*)> listener) { listeners_.push_back(std::move(listener)); }

  /// The scroll view the content belongs to (the parent's), or nullptr.
  ScrollView* scrollView() const;
  void Update() override;

 private:
  Ref<GameObject> centered_;
  glm::vec2 goal_{0.0f};
  bool springing_ = false;
  std::vector<std::function<void(GameObject*)>> listeners_;
};

}  // namespace engine
