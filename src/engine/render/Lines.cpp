#include "engine/render/Lines.h"

namespace engine {
void Lines::AppendScreenLines(const Screen&, std::vector<ColorVertex>&) const {}
void Lines::AppendPlanePoints(const Camera&, std::vector<ColorVertex>&) const {}
}  // namespace engine
