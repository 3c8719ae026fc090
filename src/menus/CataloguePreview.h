#pragma once
// The pictures of the catalogue screens' items: a dressed model drawn into a texture named after
// its look, so items of the same look, and every later opening of a screen, share one picture.

#include <string>

namespace engine {
class GameObject;
class Sprite;
}

namespace catalogue_preview {

/// How a model is looked at: a ball from the front and a little above, a disk along its axle so
/// its rings show, a pin upright.
enum class Pose { Ball, Disk, Pin };

/// Pictures `model` (its meshes, shown or not) and shows the picture on `sprite`; the sprite is
/// left as it was when no picture can be drawn (headless runs).
void Show(engine::GameObject& model, Pose pose, engine::Sprite& sprite);

/// The picture's texture name: the pose and the model's materials, so one look is drawn once.
std::string TextureName(engine::GameObject& model, Pose pose);

}  // namespace catalogue_preview
