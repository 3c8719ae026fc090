#pragma once
// Small pictures of a few meshes, drawn once into a texture a Sprite can show: a picker's thumbnail
// of a model with its real materials, lit by one light and framed by its own camera, on a
// transparent background. The picture is kept in the engine's TextureLibrary under a name, so it is
// drawn once a run and later asks are free.
//
// What this is not: a second renderer of the scene. It draws only the parts it is handed, with no
// shadows, fog, sky or effects. Without a picture to draw into (headless runs) it draws nothing and
// makes no texture.

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Engine;
class GameObject;

/// One mesh of a preview, drawn once with each of its materials, placed by `model`.
struct PreviewPart {
  MeshRef mesh;
  std::vector<MaterialRef> materials;
  glm::mat4 model{1.0f};
};

/// What a preview shows and how: the camera looks along `viewDirection` at the parts' bounding
/// sphere and fits it to the picture's height, whatever the parts' size.
struct PreviewShot {
  std::vector<PreviewPart> parts;
  int width = 192;                                  ///< pixels, 16..1024
  int height = 192;                                 ///< pixels, 16..1024
  glm::vec3 viewDirection{0.0f, -0.35f, -1.0f};     ///< the camera's forward, any length
  float fieldOfView = 30.0f;                        ///< degrees, vertical
  float margin = 1.08f;                             ///< the sphere's radius times this fills the height
  glm::vec3 lightDirection{-0.45f, -0.75f, -0.5f};  ///< the way the light travels
  glm::vec3 lightColor{1.05f, 1.0f, 0.95f};         ///< linear RGB
  glm::vec3 ambient{0.42f, 0.45f, 0.52f};           ///< linear RGB
};

/// The meshes of `root` and every object below it, shown or hidden, placed relative to `root` (its
/// own position, rotation and scale left out): a model kept out of sight can still be pictured.
std::vector<PreviewPart> PreviewPartsOf(const GameObject& root);

class PreviewRenderer {
 public:
  virtual ~PreviewRenderer() = default;
  /// Draws `shot` into `out` (width x height, RGBA rows from the top, straight alpha, sRGB);
  /// false when nothing can be drawn here.
  virtual bool Draw(Engine& engine, const PreviewShot& shot, Image& out) = 0;
  /// Draws every shot, out[i] the picture of shots[i] (empty when it cannot be drawn): quicker
  /// than one by one.
  virtual void DrawAll(Engine& engine, const std::vector<const PreviewShot*>& shots, std::vector<Image>& out) {
    out.assign(shots.size(), Image());
    for (size_t i = 0; i < shots.size(); ++i)
      if (!Draw(engine, *shots[i], out[i])) out[i] = Image();
  }
  /// Pictures drawn so far (for tests and benchmarks: a cached one is not drawn again).
  int drawn() const { return drawn_; }
  /// Wall time spent making pictures so far, seconds: their materials' textures, drawing and
  /// reading them back (for benchmarks, as the frame statistics are).
  double makeSeconds() const { return makeSeconds_; }
  void AddMakeSeconds(double s) { makeSeconds_ += s; }

 protected:
  int drawn_ = 0;
  double makeSeconds_ = 0.0;
};

/// Draws nothing: headless runs.
class NullPreviewRenderer : public PreviewRenderer {
 public:
  bool Draw(Engine&, const PreviewShot&, Image&) override { return false; }
};

/// A preview renderer for the current OpenGL 3.3 context; nullptr and an error text when its
/// program cannot be built.
std::unique_ptr<PreviewRenderer> MakeGlPreviewRenderer(std::string& error);

/// The texture `name` made from `shot`: true when the engine's texture library has it (already, or
/// drawn now), false when it cannot be drawn (no picture in headless runs, nothing to draw).
bool MakePreviewTexture(Engine& engine, const std::string& name, const PreviewShot& shot);

/// One picture to make: its texture name and what it shows.
struct NamedPreview {
  std::string name;
  PreviewShot shot;
};
/// Makes several pictures, the textures of their materials first, all at once on worker threads
/// (painting them one by one costs far more than drawing); returns which exist afterwards.
std::vector<bool> MakePreviewTextures(Engine& engine, const std::vector<NamedPreview>& previews);

}  // namespace engine
