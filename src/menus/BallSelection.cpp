/*
 * Runs one ball item of the catalogue: its tick mark, its tap and the request for its picture. The
 * mark itself lives in the Manager; refresh copies it to the tick, and OnClick flips the tick and
 * writes the result back. The first Update does one refresh, and setBallIdx does another whenever
 * the item is given a different style.
 */
#include "menus/BallSelection.h"

#include "app/Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "menus/BallManager.h"
#include "menus/CataloguePreview.h"

void BallSelection::Awake() {
  ballManager = engine::Ref<BallManager>(&BallManager::Instance());
  manager = &Manager::Instance();
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    // The listener holds a Ref and tests it at each click, rather than keeping a bare `this` that
    // could outlive the item.
    engine::Ref<BallSelection> self(this);
    button->AddListener([self] {
      if (BallSelection* item = self.get()) item->OnClick();
    });
  }
}

void BallSelection::Update() {
  if (!isFirstTime) return;
  refresh();
  isFirstTime = false;
}

Manager& BallSelection::mirror() {
  // Fetched on demand, so setBallIdx and refresh also work before Awake has run.
  if (!manager) manager = &Manager::Instance();
  return *manager;
}

void BallSelection::ShowTick(bool on) {
  if (engine::Sprite* tick = tickMark.get()) tick->gameObject().SetActive(on);
}

void BallSelection::setBallIdx(int idx) {
  ballIdx = idx;
  refresh();
}

void BallSelection::OnClick() {
  engine::Sprite* tick = tickMark.get();
  // Without a tick mark the mark itself is flipped, so the tap still counts.
  const bool visible = tick ? !tick->gameObject().activeSelf() : !mirror().isSelectedBall(ballIdx);
  ShowTick(visible);
  mirror().setSelectedBall(ballIdx, visible ? 1 : 0);
}

void BallSelection::refresh() { ShowTick(mirror().isSelectedBall(ballIdx)); }

engine::GameObject* BallSelection::model() const {
  if (engine::Transform* t = transform().Find("ball display")) return &t->gameObject();
  if (engine::Transform* t = transform().Find("disk display")) return &t->gameObject();
  return nullptr;
}

void BallSelection::showPreview() { catalogue_preview::Show({previewRequest()}); }

catalogue_preview::Request BallSelection::previewRequest() {
  if (engine::Label* label = nameLabel.get()) {
    if (BallManager* balls = ballManager.get(); balls && balls->count() > 0) label->SetText(balls->getBallOptAtIdx(ballIdx).name);
  }
  engine::GameObject* shown = model();
  // The child's name decides the pose, so renaming "disk display" would picture a disk as a ball.
  // A null model or sprite may go into the request, as Show skips it.
  const bool disk = shown && shown->name() == "disk display";
  return {shown, disk ? catalogue_preview::Pose::Disk : catalogue_preview::Pose::Ball, preview.get()};
}
