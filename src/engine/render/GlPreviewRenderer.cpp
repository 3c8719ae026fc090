// The OpenGL side of PreviewRenderer: the scene's lit program (its variants without shadows and
// fog, in a studio light) with GPU copies and a frame buffer of its own, so a preview leaves the scene
// renderer's state and caches alone. A picture is drawn at twice its size
// and halved on the processor, which smooths its outline against the transparent background;
// several pictures share one frame buffer and one read-back.

#include "engine/render/PreviewRenderer.h"

#include <algorithm>
#include <array>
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
#include "engine/render/GlCommon.h"
#include "engine/render/GlShaders.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

// The studio a preview stands in: the sky and ground its glossy surfaces mirror.
const glm::vec3 kStudioZenith(0.3f, 0.45f, 0.8f), kStudioHorizon(0.7f, 0.78f, 0.9f), kStudioGround(0.3f, 0.28f, 0.26f);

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
  using Program = gl::Program;

 public:
  // The scene's lit program without shadows and fog, in the variants the previewed materials use;
  // the plainest and the fullest are built now so a broken program shows at once.
  bool Init(std::string& error) {
    if (!Variant(0, error) || !Variant(gl::kLitBump | gl::kLitGloss, error)) return false;
    Image white(1, 1), flat(1, 1);
    std::fill(white.rgba.begin(), white.rgba.end(), 255);
    flat.rgba = {128, 128, 255, 255};
    white_ = Upload(white, true);
    flatNormal_ = Upload(flat, false);
    return true;
  }

  ~GlPreviewRenderer() override {
    for (auto& [id, m] : meshes_) m.Release();
    for (auto& [name, t] : textures_) {
      if (t.albedo) glDeleteTextures(1, &t.albedo);
      if (t.normal) glDeleteTextures(1, &t.normal);
    }
    GLuint fixed[] = {white_, flatNormal_};
    for (GLuint t : fixed)
      if (t) glDeleteTextures(1, &t);
    target_.Release();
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
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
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

  Program* Variant(unsigned features, std::string& error) {
    std::unique_ptr<Program>& slot = variants_[features];
    if (slot) return slot->built() ? slot.get() : nullptr;
    slot = std::make_unique<Program>();
    if (!slot->Build(glsl::kLitVertex, glsl::kLitFragment, error, gl::LitDefines(features))) return nullptr;
    return slot.get();
  }

  void DrawShot(Engine& engine, const PreviewShot& shot, const glm::mat4& viewProj, const glm::vec3& eye) {
    ++shot_;
    for (const PreviewPart& p : shot.parts) {
      GLuint vao = 0;
      GLsizei count = 0;
      MeshOf(p.mesh, vao, count);
      const glm::mat3 normalMatrix = glm::mat3(glm::inverseTranspose(p.model));
      for (const MaterialRef& m : p.materials) {
        if (!m || m->blend != BlendMode::Opaque) continue;  // glazes and effects stay out of a thumbnail
        std::string error;
        Program* program = Variant(gl::MaterialLitFeatures(m->unlit, m->bumpStrength, m->gloss), error);
        if (!program) {
          Log::Warning("preview program: " + error);
          continue;
        }
        program->Use();
        if (program->pass != shot_) {  // the shot's camera and light, once per program and shot
          program->pass = shot_;
          program->Set("uAlbedo", 0);
          program->Set("uNormalMap", 1);
          program->Set("uViewProj", viewProj);
          program->Set("uLightDir", glm::normalize(shot.lightDirection));
          program->Set("uLightColor", shot.lightColor);
          program->Set("uAmbient", shot.ambient);
          program->Set("uSkyZenith", kStudioZenith);
          program->Set("uSkyHorizon", kStudioHorizon);
          program->Set("uGround", kStudioGround);
          program->Set("uCameraPos", eye);
        }
        program->Set("uModel", p.model);
        program->Set("uNormalMatrix", normalMatrix);
        const Textures& t = TexturesOf(engine, m->texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t.albedo ? t.albedo : white_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, t.normal ? t.normal : flatNormal_);
        program->Set("uColor", m->color);
        program->Set("uTiling", m->tiling);
        program->Set("uOffsetMain", m->GetTextureOffset(Material::kMainTex));
        program->Set("uOffsetBump", m->GetTextureOffset(Material::kBumpMap));
        program->Set("uBump", m->bumpStrength);
        program->Set("uGloss", std::clamp(m->gloss, 0.0f, 1.0f));
        program->Set("uMetallic", std::clamp(m->metallic, 0.0f, 1.0f));
        program->Set("uEmission", m->emission);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
      }
    }
  }

  struct Textures {
    GLuint albedo = 0, normal = 0;
  };

  bool Target(int w, int h) {
    if (target_.framebuffer && target_.width == w && target_.height == h) return true;
    if (target_.Make(w, h)) return true;
    Log::Warning("the preview's frame buffer is incomplete: no previews");
    return false;
  }

  void MeshOf(const MeshRef& mesh, GLuint& vao, GLsizei& count) {
    // Copies of meshes nobody holds any more go before a new one is made.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        it->second.Release();
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    auto it = meshes_.find(mesh->id());
    if (it == meshes_.end()) it = meshes_.emplace(mesh->id(), gl::UploadMesh(mesh)).first;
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

  std::array<std::unique_ptr<Program>, gl::kLitVariants> variants_;
  uint64_t shot_ = 0;  // counts the shots drawn: a program takes a shot's camera and light once
  GLuint white_ = 0, flatNormal_ = 0;
  gl::OffscreenTarget target_;
  std::map<uint64_t, gl::GpuMesh> meshes_;
  std::map<std::string, Textures> textures_;
};

}  // namespace

std::unique_ptr<PreviewRenderer> MakeGlPreviewRenderer(std::string& error) {
  auto r = std::make_unique<GlPreviewRenderer>();
  if (!r->Init(error)) return nullptr;
  return r;
}

}  // namespace engine
