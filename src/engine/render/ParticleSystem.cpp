#include "engine/render/ParticleSystem.h"

namespace engine {
void ParticleSystem::AppendBillboards(const glm::vec3&, const glm::vec3&, std::vector<ColorVertex>&) const {}
BlendMode ParticleSystem::blend() const { return BlendMode::Additive; }
}  // namespace engine
