#pragma once
// What the OpenGL renderers share: compiled programs with their uniforms, a mesh's GPU copy, and
// the lit program's variants (the features a draw uses, compiled in or left out).

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshOutline.h"

namespace engine::gl {

/// Vertex attribute `index` of the bound array: `size` floats at `offset` in each `stride`-byte vertex.
void FloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset);
/// Attributes 0 to 3 of the bound array: a mesh Vertex's position, normal, uv and tangent, the
/// Vertex lying at `offset` in each `stride`-byte record.
void VertexAttributes(GLsizei stride, size_t offset);

/// A linked program of the renderer's GLSL (glsl:: in GlShaders.h) and its uniform locations.
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  /// `defines` are lines such as "#define BUMP\n" put before both programs' text. False with the
  /// driver's message in `error` when either part does not compile or the two do not link.
  bool Build(const char* vertex, const char* fragment, std::string& error, const std::string& defines = {});
  void Use() const { glUseProgram(id_); }
  bool built() const { return id_ != 0; }
  GLint At(const char* name);
  void Set(const char* n, int v);
  void Set(const char* n, float v);
  void Set(const char* n, const glm::vec2& v);
  void Set(const char* n, const glm::vec3& v);
  void Set(const char* n, const glm::vec4& v);
  void Set(const char* n, const glm::mat3& m);
  void Set(const char* n, const glm::mat4& m);

  /// The pass whose shared uniforms this program last took (the lit variants take them lazily).
  uint64_t pass = 0;

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

// Features of the lit program's variants: a software rasteriser runs every branch of a program for
// every pixel, so each set of features a draw uses gets a program of its own.
inline constexpr unsigned kLitUnlit = 1, kLitBump = 2, kLitShadows = 4, kLitGloss = 8, kLitFogLinear = 16,
                          kLitFogExp = 32, kLitOutline = 64, kLitVariants = 128;

/// The "#define" lines of the lit variant with `features`.
std::string LitDefines(unsigned features);

/// The lit features a material asks for by itself (unlit, normal map, gloss); shadows and fog are
/// the scene's to add.
unsigned MaterialLitFeatures(bool unlit, float bumpStrength, float gloss);

/// A mesh's vertices and indices on the GPU, laid out as the lit and depth programs read them.
struct GpuMesh {
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  std::unique_ptr<MeshOutline> outline;  // the mesh's edges, found when its outline is first drawn
  void Release();
};

/// Uploads `mesh` into a new vertex array (left unbound).
GpuMesh UploadMesh(const MeshRef& mesh);

/// A frame buffer of its own with an 8-bit RGBA colour and a 24-bit depth buffer: the same formats
/// on every machine, for pictures read back.
struct OffscreenTarget {
  GLuint framebuffer = 0, colour = 0, depth = 0;
  int width = 0, height = 0;
  /// Makes the buffers at `w` x `h` (the frame buffer binding is left as it was); false, with
  /// nothing kept, when the driver calls the frame buffer incomplete.
  bool Make(int w, int h);
  void Release();
};

}  // namespace engine::gl
