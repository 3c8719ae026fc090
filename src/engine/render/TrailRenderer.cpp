#include "engine/render/TrailRenderer.h"

namespace engine {
void TrailRenderer::AppendRibbon(const glm::vec3&, std::vector<ColorVertex>&) const {}
BlendMode TrailRenderer::blend() const { return BlendMode::Alpha; }
}  // namespace engine
