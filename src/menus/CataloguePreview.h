#pragma once
// The pictures of the catalogue screens' items: a dressed model drawn into a texture named after
// its look, so items of the same look, and every later opening of a screen, share one picture.

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
}

namespace catalogue_preview {

/// How a model is looked at: a ball from the front and a little above, a disk along its axle so
/// its rings show, a pin upright.
enum class Pose { Ball, Disk, Pin };

/// One item's picture: its model (its meshes, shown or not), how it is looked at, and the sprite
/// that shows it.
struct Request {
  engine::GameObject* model = nullptr;
  Pose pose = Pose::Ball;
  engine::Sprite* sprite = nullptr;
};

/// Pictures the models, all at once, and shows each picture on its sprite; a sprite is left as it
/// was when no picture can be drawn (headless runs).
void Show(const std::vector<Request>& requests);

/// The picture's texture name: the pose and the model's materials, so one look is drawn once.
std::string TextureName(engine::GameObject& model, Pose pose);

}  // namespace catalogue_preview
