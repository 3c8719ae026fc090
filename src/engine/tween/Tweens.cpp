#include "engine/tween/Tweens.h"

namespace engine {

Tweens::Tweens(Engine& engine) : engine_(&engine) {}
Tweens::~Tweens() = default;
void Tweens::Advance() {}

}  // namespace engine
