// The OpenGL side of PreviewRenderer: its own small program, GPU copies and frame buffer, so a
// preview leaves the scene renderer's state and caches alone. A picture is drawn at twice its size
// and halved on the processor, which smooths its outline against the transparent background;
// several pictures share one frame buffer and one read-back.

#include "engine/render/PreviewRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vTangent = vec4(normalize(uNormalMatrix * aTangent.xyz), aTangent.w);
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// The scene's lighting model without shadows and fog: a key light, a sky-and-ground ambient, a
// highlight and a faint studio reflection, then the same soft shoulder and gamma as the game's frames.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
uniform sampler2D uAlbedo;
uniform sampler2D uNormalMap;
uniform vec4 uColor;
uniform vec2 uTiling;
uniform vec2 uOffsetMain;
uniform vec2 uOffsetBump;
uniform float uBump;
uniform float uGloss;
uniform float uMetallic;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(uAlbedo, vUv * uTiling + uOffsetMain) * uColor;
  vec3 base = albedo.rgb;
  vec3 color;
  if (uUnlit != 0) {
    color = base + uEmission;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uBump > 0.001) {
      vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
      vec3 b = cross(n, t) * vTangent.w;
      vec3 m = texture(uNormalMap, vUv * uTiling + uOffsetBump).xyz * 2.0 - 1.0;
      m.xy *= uBump;
      n = normalize(t * m.x + b * m.y + n * max(m.z, 0.05));
    }
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
    vec3 diffuse = base * (1.0 - 0.6 * uMetallic) * (ambient + uLightColor * ndl);
    float power = mix(8.0, 300.0, uGloss * uGloss);
    vec3 h = normalize(l + v);
    float specular = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0 * ndl;
    vec3 specColor = mix(vec3(0.04 + 0.3 * uGloss), base, uMetallic);
    vec3 highlight = specColor * uLightColor * specular * uGloss;
    vec3 r = reflect(-v, n);
    vec3 env = r.y >= 0.0 ? mix(vec3(0.7, 0.78, 0.9), vec3(0.3, 0.45, 0.8), sqrt(r.y)) : vec3(0.3, 0.28, 0.26);
    float f = 1.0 - max(dot(n, v), 0.0);
    float fresnel = f * f * f * f * f;
    float reflectivity = uGloss * (mix(0.04, 0.9, uMetallic) + (1.0 - uMetallic) * 0.5 * fresnel);
    color = diffuse + highlight + env * specColor * reflectivity * 1.2 + uEmission;
  }
  // (1 - exp(-1.6 c))^(1 / 2.2) as a polynomial in the fourth root of c, as the scene's frames have it:
  // far cheaper than exp and pow on a software rasteriser.
  vec3 t = min(sqrt(sqrt(max(color, vec3(0.0)))), vec3(1.37744931));
  vec3 curve = t * (0.06195831 + t * (1.32864994 + t * (0.05283342 + t * (-0.03472245 + t * (-0.98231649
               + t * 0.47609830)))));
  fragColor = vec4(clamp(curve, 0.0, 1.0), 1.0);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("preview shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Upload(const Image& image, bool srgb) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Meshes put v = 0 at the bottom and images keep their top row first: hand the rows bottom-up.
  std::vector<uint8_t> rows(image.rgba.size());
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.rgba[static_cast<size_t>(image.height - 1 - y) * row], row, &rows[static_cast<size_t>(y) * row]);
  glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, rows.data());
  // One level: a preview shows a texture at about its own size, so a linear filter is enough.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

class GlPreviewRenderer final : public PreviewRenderer {
 public:
  bool Init(std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment, error);
    if (!fs) {
      glDeleteShader(vs);
      return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      error = "preview program does not link";
      return false;
    }
    Image white(1, 1), flat(1, 1);
    std::fill(white.rgba.begin(), white.rgba.end(), 255);
    flat.rgba = {128, 128, 255, 255};
    white_ = Upload(white, true);
    flatNormal_ = Upload(flat, false);
    return true;
  }

  ~GlPreviewRenderer() override {
    for (auto& [id, m] : meshes_) Release(m);
    for (auto& [name, t] : textures_) {
      if (t.albedo) glDeleteTextures(1, &t.albedo);
      if (t.normal) glDeleteTextures(1, &t.normal);
    }
    GLuint fixed[] = {white_, flatNormal_};
    for (GLuint t : fixed)
      if (t) glDeleteTextures(1, &t);
    ReleaseTarget();
    if (program_) glDeleteProgram(program_);
  }

  bool Draw(Engine& engine, const PreviewShot& shot, Image& out) override {
    std::vector<Image> pictures;
    DrawAll(engine, {&shot}, pictures);
    out = std::move(pictures.front());
    return !out.empty();
  }

  // Every shot goes to a region of one frame buffer and is read back with the others: a software
  // rasteriser then fills all the pictures at once, instead of waiting for each before the next.
  void DrawAll(Engine& engine, const std::vector<const PreviewShot*>& shots, std::vector<Image>& out) override {
    out.assign(shots.size(), Image());
    struct Region {
      int x = 0, y = 0, w = 0, h = 0;  // in the frame buffer, twice the picture's size
      glm::mat4 viewProj{1.0f};
      glm::vec3 eye{0.0f};
      bool mirrored = false;
      bool ok = false;
    };
    std::vector<Region> regions(shots.size());
    // Shelves of regions, up to kAtlasWidth wide.
    constexpr int kAtlasWidth = 2048;
    int shelfX = 0, shelfY = 0, shelfH = 0, atlasW = 0;
    for (size_t i = 0; i < shots.size(); ++i) {
      Region& r = regions[i];
      r.ok = Frame(*shots[i], r.viewProj, r.eye, r.mirrored);
      if (!r.ok) continue;
      r.w = 2 * std::clamp(shots[i]->width, 16, 1024);
      r.h = 2 * std::clamp(shots[i]->height, 16, 1024);
      if (shelfX + r.w > kAtlasWidth) {
        shelfY += shelfH;
        shelfX = shelfH = 0;
      }
      r.x = shelfX;
      r.y = shelfY;
      shelfX += r.w;
      shelfH = std::max(shelfH, r.h);
      atlasW = std::max(atlasW, shelfX);
    }
    const int atlasH = shelfY + shelfH;
    if (atlasW == 0 || atlasH == 0 || !Target(atlasW, atlasH)) return;

    GLint oldFramebuffer = 0, oldViewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFramebuffer);
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, atlasW, atlasH);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_);
    glUniform1i(At("uAlbedo"), 0);
    glUniform1i(At("uNormalMap"), 1);
    for (size_t i = 0; i < shots.size(); ++i) {
      const Region& r = regions[i];
      if (!r.ok) continue;
      glViewport(r.x, r.y, r.w, r.h);
      // The view mirrors the world (see Frame), so a face turned to the camera arrives clockwise:
      // the shader takes its side from the winding.
      glFrontFace(r.mirrored ? GL_CW : GL_CCW);
      DrawShot(engine, *shots[i], r.viewProj, r.eye);
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(GL_CCW);

    std::vector<uint8_t> pixels(static_cast<size_t>(atlasW) * static_cast<size_t>(atlasH) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, atlasW, atlasH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFramebuffer));
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);

    // Each pixel the mean of the 2 x 2 below it, weighted by coverage so the outline fades into
    // the background instead of darkening; rows turned top first.
    for (size_t i = 0; i < shots.size(); ++i) {
      const Region& r = regions[i];
      if (!r.ok) continue;
      const int width = r.w / 2, height = r.h / 2;
      Image& img = out[i];
      img = Image(width, height);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          int sum[3] = {0, 0, 0}, alpha = 0;
          for (int k = 0; k < 4; ++k) {
            const size_t px = static_cast<size_t>(r.x + 2 * x + (k & 1));
            const size_t py = static_cast<size_t>(r.y + 2 * y + (k >> 1));
            const uint8_t* src = &pixels[(py * static_cast<size_t>(atlasW) + px) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += src[c] * src[3];
            alpha += src[3];
          }
          uint8_t* d = img.at(x, height - 1 - y);
          for (int c = 0; c < 3; ++c) d[c] = alpha ? static_cast<uint8_t>(std::min(255, (sum[c] + alpha / 2) / alpha)) : 0;
          d[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
      }
      ++drawn_;
    }
  }

 private:
  // The camera of a shot: it looks along viewDirection at the parts' bounding sphere, fitted to the
  // picture's height, built as the scene's cameras are (looking along its +z with +y up, its +x
  // the picture's right). False when there is nothing to frame.
  static bool Frame(const PreviewShot& shot, glm::mat4& viewProj, glm::vec3& eye, bool& mirrored) {
    if (shot.parts.empty()) return false;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const PreviewPart& p : shot.parts) {
      if (!p.mesh) return false;
      for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 c((corner & 1) ? p.mesh->boundsMax.x : p.mesh->boundsMin.x,
                    (corner & 2) ? p.mesh->boundsMax.y : p.mesh->boundsMin.y,
                    (corner & 4) ? p.mesh->boundsMax.z : p.mesh->boundsMin.z);
        glm::vec3 w = glm::vec3(p.model * glm::vec4(c, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (const PreviewPart& p : shot.parts)
      for (const Vertex& v : p.mesh->vertices)
        radius = std::max(radius, glm::length(glm::vec3(p.model * glm::vec4(v.position, 1.0f)) - centre));
    if (radius <= 0.0f) return false;
    const float fov = glm::radians(std::clamp(shot.fieldOfView, 5.0f, 120.0f));
    const float distance = radius * shot.margin / std::sin(fov * 0.5f);
    glm::vec3 forward = glm::length(shot.viewDirection) > 0.0f ? glm::normalize(shot.viewDirection) : glm::vec3(0, 0, -1);
    glm::vec3 up = std::fabs(forward.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    up = glm::cross(forward, right);
    eye = centre - forward * distance;
    const glm::mat4 cameraToWorld(glm::vec4(right, 0.0f), glm::vec4(up, 0.0f), glm::vec4(forward, 0.0f),
                                  glm::vec4(eye, 1.0f));
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
    const float aspect = static_cast<float>(std::clamp(shot.width, 16, 1024)) /
                         static_cast<float>(std::clamp(shot.height, 16, 1024));
    const glm::mat4 proj = glm::perspective(fov, aspect, std::max(distance - radius * 1.5f, 0.01f), distance + radius * 1.5f);
    viewProj = proj * view;
    mirrored = glm::determinant(glm::mat3(view)) < 0.0f;
    return true;
  }

  void DrawShot(Engine& engine, const PreviewShot& shot, const glm::mat4& viewProj, const glm::vec3& eye) {
    Set("uViewProj", viewProj);
    Set("uLightDir", glm::normalize(shot.lightDirection));
    Set("uLightColor", shot.lightColor);
    Set("uAmbient", shot.ambient);
    Set("uCameraPos", eye);
    for (const PreviewPart& p : shot.parts) {
      GLuint vao = 0;
      GLsizei count = 0;
      MeshOf(p.mesh, vao, count);
      Set("uModel", p.model);
      const glm::mat3 normalMatrix = glm::mat3(glm::inverseTranspose(p.model));
      glUniformMatrix3fv(At("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
      for (const MaterialRef& m : p.materials) {
        if (!m || m->blend != BlendMode::Opaque) continue;  // glazes and effects stay out of a thumbnail
        const Textures& t = TexturesOf(engine, m->texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t.albedo ? t.albedo : white_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, t.normal ? t.normal : flatNormal_);
        Set("uColor", m->color);
        glUniform2fv(At("uTiling"), 1, glm::value_ptr(m->tiling));
        const glm::vec2 main = m->GetTextureOffset(Material::kMainTex), bump = m->GetTextureOffset(Material::kBumpMap);
        glUniform2fv(At("uOffsetMain"), 1, glm::value_ptr(main));
        glUniform2fv(At("uOffsetBump"), 1, glm::value_ptr(bump));
        glUniform1f(At("uBump"), m->bumpStrength);
        glUniform1f(At("uGloss"), std::clamp(m->gloss, 0.0f, 1.0f));
        glUniform1f(At("uMetallic"), std::clamp(m->metallic, 0.0f, 1.0f));
        Set("uEmission", m->emission);
        glUniform1i(At("uUnlit"), m->unlit ? 1 : 0);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
      }
    }
  }

  struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct Textures {
    GLuint albedo = 0, normal = 0;
  };

  static void Release(GpuMesh& m) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  }

  void ReleaseTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    GLuint buffers[] = {colour_, depth_};
    for (GLuint b : buffers)
      if (b) glDeleteRenderbuffers(1, &b);
    framebuffer_ = colour_ = depth_ = 0;
    targetW_ = targetH_ = 0;
  }

  bool Target(int w, int h) {
    if (framebuffer_ && targetW_ == w && targetH_ == h) return true;
    ReleaseTarget();
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old));
    if (!complete) {
      Log::Warning("the preview's frame buffer is incomplete: no previews");
      ReleaseTarget();
      return false;
    }
    targetW_ = w;
    targetH_ = h;
    return true;
  }

  void MeshOf(const MeshRef& mesh, GLuint& vao, GLsizei& count) {
    // Copies of meshes nobody holds any more go before a new one is made.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        Release(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    auto it = meshes_.find(mesh->id());
    if (it == meshes_.end()) {
      GpuMesh g;
      g.source = mesh;
      g.count = static_cast<GLsizei>(mesh->indices.size());
      glGenVertexArrays(1, &g.vao);
      glBindVertexArray(g.vao);
      glGenBuffers(1, &g.vbo);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                   mesh->vertices.data(), GL_STATIC_DRAW);
      glGenBuffers(1, &g.ibo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                   mesh->indices.data(), GL_STATIC_DRAW);
      auto attribute = [](GLuint index, GLint n, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
      };
      attribute(0, 3, offsetof(Vertex, position));
      attribute(1, 3, offsetof(Vertex, normal));
      attribute(2, 2, offsetof(Vertex, uv));
      attribute(3, 4, offsetof(Vertex, tangent));
      glBindVertexArray(0);
      it = meshes_.emplace(mesh->id(), g).first;
    }
    vao = it->second.vao;
    count = it->second.count;
  }

  const Textures& TexturesOf(Engine& engine, const std::string& name) {
    static const Textures none;
    if (name.empty()) return none;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    Textures t;
    if (auto set = engine.textures().Get(name); set && !set->albedo.empty()) {
      glActiveTexture(GL_TEXTURE0);
      t.albedo = Upload(set->albedo, true);
      if (!set->normal.empty()) t.normal = Upload(set->normal, false);
    }
    return textures_.emplace(name, t).first->second;
  }

  GLint At(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    return uniforms_[name] = glGetUniformLocation(program_, name);
  }
  void Set(const char* n, const glm::vec3& v) { glUniform3fv(At(n), 1, glm::value_ptr(v)); }
  void Set(const char* n, const glm::vec4& v) { glUniform4fv(At(n), 1, glm::value_ptr(v)); }
  void Set(const char* n, const glm::mat4& m) { glUniformMatrix4fv(At(n), 1, GL_FALSE, glm::value_ptr(m)); }

  GLuint program_ = 0;
  GLuint white_ = 0, flatNormal_ = 0;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int targetW_ = 0, targetH_ = 0;
  std::map<uint64_t, GpuMesh> meshes_;
  std::map<std::string, Textures> textures_;
  std::map<std::string, GLint> uniforms_;
};

}  // namespace

std::unique_ptr<PreviewRenderer> MakeGlPreviewRenderer(std::string& error) {
  auto r = std::make_unique<GlPreviewRenderer>();
  if (!r->Init(error)) return nullptr;
  return r;
}

}  // namespace engine
