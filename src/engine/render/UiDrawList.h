#pragma once
// What interface widgets hand the renderer: textured, coloured triangles in world space on the UI
// layer, drawn in order over the world with alpha blending and no depth test. A widget's colours
// are as the designer picked them (sRGB), not lit.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct UiBatch {
  std::shared_ptr<const Image> texture;  ///< nullptr: plain colour (white)
  uint64_t textureVersion = 0;           ///< bumped by the owner when the image's pixels change
  std::vector<ColorVertex> vertices;     ///< triangles, three vertices each
};

class UiDrawList {
 public:
  /// Appends triangles with `texture`; joins the last batch when it has the same texture.
  void Add(const std::shared_ptr<const Image>& texture, uint64_t version, const ColorVertex* vertices, size_t count);
  /// Two triangles for the quad a (lower left), b (lower right), c (upper right), d (upper left).
  void AddQuad(const std::shared_ptr<const Image>& texture, uint64_t version, const ColorVertex& a,
               const ColorVertex& b, const ColorVertex& c, const ColorVertex& d);
  const std::vector<UiBatch>& batches() const { return batches_; }
  /// Empties the list; from now on triangles that `viewProj` puts wholly off the screen, that
  /// have no area (a widget scaled to 0) or that are clear at all three corners (alpha 0: a faded
  /// out widget, which blending would leave unseen) are left out, so parked panels, resting pop-ups
  /// and faded banners cost nothing to draw.
  void Clear(const glm::mat4& viewProj) {
    batches_.clear();
    viewProj_ = viewProj;
    cull_ = true;
  }
  /// Empties the list and keeps every triangle.
  void Clear() {
    batches_.clear();
    cull_ = false;
  }
  size_t vertexCount() const;

 private:
  enum class Placement { OnScreen, OffScreen, Across };
  /// Where the box around the vertices lies: wholly inside the view's sides, wholly beyond one
  /// of them, or across.
  Placement Place(const ColorVertex* vertices, size_t count) const;
  /// `onScreen`: the triangle is known to lie inside the view's sides.
  bool Visible(const ColorVertex* triangle, bool onScreen) const;
  /// The batch new triangles of `texture` go into; `plainJoined` tells that plain-colour triangles
  /// join an image batch and must take its white block's uv.
  std::vector<ColorVertex>& BatchFor(const std::shared_ptr<const Image>& texture, uint64_t version, bool& plainJoined);
  std::vector<UiBatch> batches_;
  glm::mat4 viewProj_{1.0f};
  bool cull_ = false;
};

/// A component that draws on the interface: the renderer asks every active one, parents before
/// children and earlier siblings before later ones (later ones are on top), sorted first by
/// `sortingOrder` (higher on top: pop-ups over the HUD).
class UiDrawable : public Component {
 public:
  int sortingOrder = 0;
  /// Appends this widget's triangles in world space.
  virtual void AppendUi(UiDrawList& list) = 0;
};

/// Every active UI drawable of the engine's scene in drawing order (bottom first).
std::vector<UiDrawable*> UiDrawablesInOrder(class Engine& engine);

}  // namespace engine
