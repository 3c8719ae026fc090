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
  for (const engine::PreviewPart& part : parts)
    for (const engine::MaterialRef& m : part.materials) name += " " + (m ? m->name : std::string("-"));
  return name;
}

}  // namespace

std::string TextureName(engine::GameObject& model, Pose pose) { return NameOf(engine::PreviewPartsOf(model), pose); }

void Show(engine::GameObject& model, Pose pose, engine::Sprite& sprite) {
  engine::PreviewShot shot;
  shot.parts = engine::PreviewPartsOf(model);
  // The sprite's shape, at about its size in pixels on a 1080 x 1920 screen (1.5 a virtual pixel).
  const float longer = std::max({sprite.size.x, sprite.size.y, 1.0f});
  const float scale = std::min(1.5f, 384.0f / longer);
  shot.width = std::max(16, static_cast<int>(sprite.size.x * scale));
  shot.height = std::max(16, static_cast<int>(sprite.size.y * scale));
  switch (pose) {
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
  const std::string name = NameOf(shot.parts, pose);
  if (engine::MakePreviewTexture(model.engine(), name, shot)) {
    sprite.texture = name;
    sprite.color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
}

}  // namespace catalogue_preview
