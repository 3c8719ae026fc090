#pragma once
// One item of the pin catalogue screen: a pin style on a small pin model, with a tick mark shown
// while the style is marked in the Manager's mirror. A tap flips the mark. On an object with a
// Button it listens to that button's clicks itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "menus/CataloguePreview.h"
#include "menus/CataloguePreview.h"

class Manager;
class PinManager;
namespace engine {
class GameObject;
class Label;
class Sprite;
}

class PinSelection : public engine::Component {
 public:
  engine::Ref<engine::Sprite> tickMark;  ///< its object is the item's tick mark
  engine::Ref<PinManager> pinManager;
  int pinIdx = 0;                        ///< the style this item shows
  Manager* manager = nullptr;            ///< not owned: the Manager outlives every scene
  bool isFirstTime = true;
  /// Shows the picture of the dressed pin once the grid has dressed it; none keeps the item plain.
  engine::Ref<engine::Sprite> preview;
  engine::Ref<engine::Label> nameLabel;  ///< shows the style's name once the grid has dressed the item

  void Awake() override;
  void Update() override;

  /// Takes style `idx` and shows the tick mark exactly when it is marked.
  void setPinIdx(int idx);
  /// Flips the tick mark and stores the mark: 1 shown, 0 hidden.
  void OnClick();
  /// Shows the tick mark exactly when the style is marked, but only while the item is shown: a
  /// hidden item keeps the tick it had.
  void refresh();

  /// The item's "pin" child, or nullptr.
  engine::GameObject* pin() const;
  /// Draws the dressed pin into a picture (once a run for each look) and shows it in `preview`,
  /// and the style's name in `nameLabel`. A grid asks for all its items' pictures at once instead
  /// (previewRequest).
  void showPreview();
  /// What showPreview draws, for a grid that draws its items' pictures together; shows the name.
  catalogue_preview::Request previewRequest();

 private:
  void ShowTick(bool on);
  /// The Manager, taken now when the item has not woken yet (a hidden item refreshed by its grid).
  Manager& mirror();
};
