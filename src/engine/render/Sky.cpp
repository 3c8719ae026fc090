#include "engine/render/Sky.h"

// Stand-in until the sky model lands.
namespace engine {
SkyState Sky::State() const { return SkyState{}; }
bool Sky::IsDay() const { return hour >= 6.0f && hour < 18.0f; }
}  // namespace engine
