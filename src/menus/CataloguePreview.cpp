/*
 * Turns dressed models into pictures on sprites. Show collects a shot for each usable request,
 * names it after its pose and materials, has the whole batch drawn in one call, then points each
 * sprite at its texture by that name.
 */
#include "menus/CataloguePreview.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/ui/Sprite.h"

namespace catalogue_preview {
namespace {

const char* PoseName(Pose pose) {
  switch (pose) {
    case Pose::Ball: return "Ball";
    case Pose::Disk: return "Disk";
    case Pose::Pin: return "Pin";
  }
  return "?";
}

std::string NameOf(const std::vector<engine::PreviewPart>& parts, Pose pose) {
  std::string name = std::string("Catalogue ") + PoseName(pose) + ":";
  // Materials are joined in part order, with "-" for a missing one: a disk with materials A, none
  // and B is named "Catalogue Disk: A - B".
  for (const engine::PreviewPart& part : parts)
    for (const engine::MaterialRef& m : part.materials) name += " " + (m ? m->name : std::string("-"));
  return name;
}

}  // namespace

std::string TextureName(engine::GameObject& model, Pose pose) { return NameOf(engine::PreviewPartsOf(model), pose); }

void Show(const std::vector<Request>& requests) {
  std::vector<engine::NamedPreview> previews;
  // Runs parallel to `previews`: a skipped request enters neither list, so index i means the same
  // item in both.
  std::vector<const Request*> shown;
  for (const Request& r : requests) {
    if (!r.model || !r.sprite) continue;
    engine::PreviewShot shot;
    shot.parts = engine::PreviewPartsOf(*r.model);
    // The sprite's shape, a picture pixel for each of its virtual pixels: on a 1080 x 1920 screen
    // (1.5 pixels a virtual pixel) the smoothed outline still looks sharp, and the pictures stay
    // quick to draw.
    const float longer = std::max({r.sprite->size.x, r.sprite->size.y, 1.0f});
    // Shrinks but never enlarges: a 768 x 384 sprite gets scale 0.5 and a 384 x 192 picture. The
    // 16 below keeps a very thin sprite from a zero-sized side.
    const float scale = std::min(1.0f, 384.0f / longer);
    shot.width = std::max(16, static_cast<int>(r.sprite->size.x * scale));
    shot.height = std::max(16, static_cast<int>(r.sprite->size.y * scale));
    switch (r.pose) {
      case Pose::Ball:
        shot.viewDirection = {0.15f, -0.35f, -1.0f};
        break;
      case Pose::Disk:
        shot.viewDirection = {-1.0f, -0.3f, -0.45f};
        break;
      case Pose::Pin:
        shot.viewDirection = {0.0f, -0.2f, -1.0f};
        shot.margin = 1.0f;
        break;
    }
    // Braces evaluate left to right, so the name is built from the parts before the shot is moved
    // away.
    previews.push_back({NameOf(shot.parts, r.pose), std::move(shot)});
    shown.push_back(&r);
  }
  // Also guards `shown.front()` below, which needs at least one entry.
  if (previews.empty()) return;
  const std::vector<bool> made = engine::MakePreviewTextures(shown.front()->model->engine(), previews);
  for (size_t i = 0; i < made.size(); ++i) {
    if (!made[i]) continue;
    shown[i]->sprite->texture = previews[i].name;
    shown[i]->sprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
}

}  // namespace catalogue_preview
