#pragma once
// An on/off switch: a Sprite that a click turns on (or, outside a group, flips). Toggles with the
// same non-empty `group` under the same UiRoot are exclusive: turning one on turns the others off.
// A change calls the change listeners and `onChange` on the target of every toggle that changed:
// the one that turns off (they see false) as well as the one that turns on, the ones turning off
// first, and only once every toggle of the group shows its new state. Handlers that should act
// only for the toggle turning on read its state.
//
// The state shows as the `checkmark` object (shown while on; a child named "Checkmark" when not
// set) or, for a toggle without one, as its colour: `color` while on, `offColor` while off.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Toggle : public Sprite {
 public:
  bool isOn = false;
  std::string group;           ///< exclusive with the toggles of this name under the same root; empty: alone
  Ref<GameObject> target;      ///< gets `onChange`; the toggle's own object when none
  std::string onChange;        ///< operation name called on every change
  Ref<GameObject> checkmark;   ///< shown while on; when none, a child named "Checkmark" if there is one
  glm::vec4 offColor{0.55f, 0.55f, 0.55f, 1.0f};  ///< colour while off, for a toggle without a check mark

  /// Turns the toggle on or off (turning a grouped one on turns the rest of its group off);
  /// `notify` false changes the state without calling handlers. Nothing when the state is already `on`.
  void Set(bool on, bool notify = true);
  bool value() const { return isOn; }
  /// Calls `listener` with the new state on every change.
  void AddChangeListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// Operation form of a click: on, or flipped outside a group.
  void Click();

  bool interactive() const override { return true; }
  void OnClick() override { Click(); }
  void Awake() override { ShowState(); }
  void Start() override { ShowState(); }
  void LateUpdate() override;

 protected:
  glm::vec4 BaseColor() const override;
  bool ShowsPress() const override { return true; }

 private:
  GameObject* Checkmark() const;
  void ShowState();
  void Notify();
  /// Every toggle of this one's group under its root (inactive ones too), this one included.
  std::vector<Toggle*> GroupMembers();

  std::vector<std::function<void(bool)>> listeners_;
  bool shown_ = false;
  bool shownOnce_ = false;
};

}  // namespace engine
