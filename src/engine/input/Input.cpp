#include "engine/input/Input.h"

namespace engine {

Input::Input(Engine& engine) : engine_(&engine) {}
Input::~Input() = default;
void Input::BeginFrame() {}

}  // namespace engine
