#include "content/Meshes.h"

#include "engine/render/MeshShapes.h"

namespace content {

std::vector<glm::vec2> PinProfile() {
  // A regulation pin, heights from the base and diameters in inches (15 in tall): the base
  // 2.031 wide, the belly 4.766 at 4.5 in, the neck 1.797 at 10 in, the head 2.547 at 13.5 in and
  // a rounded crown (a quarter ellipse from the head to the top).
  static const float kInches[][2] = {
      {0.0f, 2.031f},    {0.375f, 2.451f},  {0.75f, 2.828f},   {1.5f, 3.453f},   {2.25f, 3.906f},
      {3.375f, 4.510f},  {4.5f, 4.766f},    {5.875f, 4.563f},  {6.5f, 4.254f},   {7.25f, 3.703f},
      {8.0f, 3.040f},    {8.625f, 2.472f},  {9.375f, 1.965f},  {10.0f, 1.797f},  {10.875f, 1.870f},
      {11.75f, 2.170f},  {12.5f, 2.440f},   {13.0f, 2.510f},   {13.5f, 2.547f},  {14.134f, 2.308f},
      {14.649f, 1.637f}, {14.910f, 0.871f}, {14.994f, 0.222f}, {15.0f, 0.0f},
  };
  constexpr float kHeight = 15.0f;
  std::vector<glm::vec2> profile;
  for (const auto& p : kInches) profile.emplace_back(0.5f * p[1] / kHeight, p[0] / kHeight);
  return profile;
}

void RegisterGameMeshes(engine::MeshLibrary& meshes) { meshes.RegisterLathe("pin", PinProfile()); }

}  // namespace content
