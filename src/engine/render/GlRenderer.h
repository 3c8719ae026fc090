#pragma once
// The OpenGL 3.3 renderer: lit, textured, shadowed meshes under a sky, with fog, particles, trails
// and lines. It needs a current OpenGL context (the Window's).

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

/// A renderer for the current context; nullptr and an error text when its shaders cannot be built.
/// With `allowSmoothing` it smooths the world's edges from the start (Renderer::SetAntiAliasing);
/// without, never.
std::unique_ptr<Renderer> MakeGlRenderer(std::string& error, bool allowSmoothing);

}  // namespace engine
