#include "engine/render/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/GlCommon.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Light.h"
#include "engine/render/Lines.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sky.h"
#include "engine/render/TextureFiltering.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiDrawList.h"

namespace engine {
namespace {

using gl::FloatAttribute;
using gl::GpuMesh;
using gl::Program;

// The soft line along a moving thing's outline: opaque to this much at its middle (on the outline),
// fading to nothing as far out (in pixels), within a quad reaching this far each side. The outer
// half blends the thing's colour into what lies behind, over the pixels a hard edge steps through,
// and thickens the thing by little more than a quarter of a pixel.
constexpr float kOutlineCore = 0.75f, kOutlineReach = 1.0f;
// The fullest lit variant: the one a draw falls back on when its own does not build.
constexpr unsigned kLitAll = gl::kLitBump | gl::kLitShadows | gl::kLitGloss | gl::kLitFogLinear;

// ---- GPU copies of meshes and textures ----

struct GpuTexture {
  GLuint albedo = 0;
  GLuint normal = 0;
};

// sRGB texel bytes to linear light and back, with the software rasteriser's own approximations (a
// cubic to decode, powers 0.375 and 0.5 to encode), so the levels made here are the ones its
// glGenerateMipmap made, but for a step of one in a few texels.
float SrgbToLinear(uint8_t byte) {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    constexpr float c0 = 0.0023f, c1 = 0.0030f / 255.0f, c2 = 0.6935f / (255.0f * 255.0f),
                    c3 = 0.3012f / (255.0f * 255.0f * 255.0f);
    for (int i = 0; i < 256; ++i) {
      const float x = static_cast<float>(i);
      t[static_cast<size_t>(i)] = x <= 15.0f ? x * (1.0f / (12.6f * 255.0f)) : c0 + x * (c1 + x * (c2 + x * c3));
    }
    return t;
  }();
  return table[byte];
}

uint8_t LinearToSrgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  float v = 0.0f;
  if (c <= 0.0031308f) {
    v = c * (12.92f * 255.0f);
  } else {
    const float p05 = std::sqrt(c);
    const float p0375 = std::sqrt(std::sqrt(p05 * c));
    v = (0.675f * 1.0622f * 255.0f) * p0375 + std::fma(0.325f * 1.0622f * 255.0f, p05, -0.0620f * 255.0f);
  }
  return static_cast<uint8_t>(std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255));
}

// The next smaller mipmap level of RGBA `src` (w x h): each texel the mean of the 2 x 2 below it,
// the pair in each row first, then the two rows (the last row or column of an odd side counts
// twice); colour is averaged in linear light for sRGB images.
std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& src, int w, int h, bool srgb) {
  const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
  std::vector<uint8_t> dst(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
  auto texel = [&](int x, int y) { return &src[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4]; };
  for (int y = 0; y < nh; ++y) {
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const uint8_t *a = texel(x0, y0), *b = texel(x1, y0), *c = texel(x0, y1), *d = texel(x1, y1);
      uint8_t* out = &dst[(static_cast<size_t>(y) * static_cast<size_t>(nw) + x) * 4];
      for (int k = 0; k < 4; ++k) {
        if (srgb && k < 3) {
          const float la = SrgbToLinear(a[k]), lc = SrgbToLinear(c[k]);
          const float top = la + 0.5f * (SrgbToLinear(b[k]) - la);
          const float bottom = lc + 0.5f * (SrgbToLinear(d[k]) - lc);
          out[k] = LinearToSrgb(top + 0.5f * (bottom - top));
        } else {
          const int top = (a[k] + b[k] + 1) >> 1, bottom = (c[k] + d[k] + 1) >> 1;
          out[k] = static_cast<uint8_t>((top + bottom + 1) >> 1);
        }
      }
    }
  }
  return dst;
}

// The mipmap levels are made here rather than by glGenerateMipmap: a software rasteriser draws
// each level as a blit, with shaders it compiles on first use, which cost the first frame of the
// menu a third of a second; the box filter here takes well under a millisecond a texture.
GLuint UploadImage(const Image& image, bool srgb) {
  GLuint t = 0;
  glActiveTexture(GL_TEXTURE0);  // never over the shadow map's unit: draws bind unit 0 themselves
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Images keep their top row first; OpenGL's texture coordinate v = 0 is the first row it is given,
  // and meshes put v = 0 at the bottom (a lathe's base, a sphere's south pole). Hand it bottom-up.
  std::vector<uint8_t> rows(image.rgba.size());
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.rgba[static_cast<size_t>(image.height - 1 - y) * row], row, &rows[static_cast<size_t>(y) * row]);
  const GLint format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  int w = image.width, h = image.height, level = 0;
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  while (w > 1 || h > 1) {
    rows = HalfLevel(rows, w, h, srgb);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, ++level, format, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

Image Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Image i(1, 1);
  uint8_t* p = i.at(0, 0);
  p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  return i;
}

// ---- lighting of one frame ----

struct Lighting {
  glm::vec3 lightDir{-0.3f, -0.8f, -0.5f};
  glm::vec3 lightColor{1.0f};
  glm::vec3 ambient{0.45f};
  glm::vec3 zenith{0.25f, 0.45f, 0.85f};
  glm::vec3 horizon{0.7f, 0.8f, 0.9f};
  glm::vec3 ground{0.3f, 0.28f, 0.25f};
  float shadowStrength = 0.8f;
  bool shadows = true;
  int fogMode = 0;
  glm::vec3 fogColor{0.7f, 0.8f, 0.9f};
  glm::vec3 fogParams{40.0f, 250.0f, 0.01f};
  float shadowDistance = 70.0f;
  int shadowResolution = 2048;
  const Sky* sky = nullptr;
  SkyState skyState;
};

// One mesh drawn into the shadow map, where it was then. Meshes never change once made (their GPU
// copy is kept by id), so the same mesh at the same place casts the same shadow.
struct ShadowCaster {
  MeshRef mesh;
  glm::mat4 model;
  bool operator==(const ShadowCaster& o) const { return mesh == o.mesh && model == o.model; }
};

struct DrawItem {
  const MeshRenderer* renderer;
  MeshRef mesh;
  const Material* material;
  glm::mat4 model;
  float distance;
};

class GlRenderer final : public Renderer {
 public:
  bool Init(std::string& error, bool allowSmoothing) {
    // The plainest and the fullest variants now, so a broken program shows at start; the rest on first use.
    if (!LitVariant(0, error) || !LitVariant(kLitAll, error)) return false;
    if (!depth_.Build(glsl::kDepthVertex, glsl::kDepthFragment, error)) return false;
    if (!sky_.Build(glsl::kSkyVertex, glsl::kSkyFragment, error)) return false;
    if (!skyNight_.Build(glsl::kSkyVertex, glsl::kSkyFragment, error, "#define STARS\n")) return false;
    if (!color_.Build(glsl::kColorVertex, glsl::kColorFragment, error)) return false;
    if (!ui_.Build(glsl::kColorVertex, glsl::kUiFragment, error)) return false;
    white_ = UploadImage(Solid(255, 255, 255, 255), true);
    flatNormal_ = UploadImage(Solid(128, 128, 255, 255), false);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &outlineVao_);
    glGenBuffers(1, &outlineVbo_);
    glGenBuffers(1, &outlineIbo_);
    glBindVertexArray(outlineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, outlineVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, outlineIbo_);
    gl::VertexAttributes(sizeof(OutlineVertex), offsetof(OutlineVertex, vertex));
    FloatAttribute(4, 3, sizeof(OutlineVertex), offsetof(OutlineVertex, other));
    FloatAttribute(5, 2, sizeof(OutlineVertex), offsetof(OutlineVertex, line));
    glGenVertexArrays(1, &colorVao_);
    glGenBuffers(1, &colorVbo_);
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    FloatAttribute(0, 3, sizeof(ColorVertex), offsetof(ColorVertex, position));
    FloatAttribute(1, 2, sizeof(ColorVertex), offsetof(ColorVertex, uv));
    FloatAttribute(2, 4, sizeof(ColorVertex), offsetof(ColorVertex, color));
    glBindVertexArray(0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    QueryAnisotropy(renderer ? renderer : "");
    if (allowSmoothing) {
      std::string why;
      smoothingWorks_ = LitVariant(kLitAll | gl::kLitOutline, why) != nullptr;
      if (!smoothingWorks_) Log::Warning("anti-aliasing: the outline program cannot be built; edges stay hard (" + why + ")");
    }
    return true;
  }

  // The driver's largest anisotropy (1 where it has none), and whether it is too costly to use.
  void QueryAnisotropy(const std::string& renderer) {
    GLint major = 0, minor = 0, count = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    std::vector<std::string> extensions;
    for (GLint i = 0; i < count; ++i)
      if (const GLubyte* e = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
        extensions.emplace_back(reinterpret_cast<const char*>(e));
    anisotropyMax_ = 1.0f;
    if (HasAnisotropicFiltering(major, minor, extensions)) {
      GLfloat most = 1.0f;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &most);
      if (glGetError() == GL_NO_ERROR) anisotropyMax_ = most;
    }
    anisotropyCostly_ = IsSoftwareRasteriser(renderer);
    std::string found = "none, finer levels of detail instead";
    if (anisotropyMax_ >= 2.0f) {
      found = "up to " + std::to_string(static_cast<int>(anisotropyMax_));
      if (anisotropyCostly_) found += ", not used on a software rasteriser: finer levels of detail instead";
    }
    Log::Info("anisotropic filtering: " + found);
  }

  // A sampler that filters as every texture does (UploadImage) but with `filter`; bound over a
  // texture unit, it stands in for the texture's own filter settings for those draws.
  GLuint SlantSampler(const SlantFilter& filter) {
    for (const auto& [f, s] : slantSamplers_)
      if (f == filter) return s;
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (filter.anisotropy > 1.0f) glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY, filter.anisotropy);
    if (filter.lodBias != 0.0f) glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, filter.lodBias);
    slantSamplers_.emplace_back(filter, s);
    return s;
  }

  ~GlRenderer() override {
    for (auto& [id, m] : meshes_) m.Release();
    for (auto& [image, u] : uiImages_)
      if (u.id) glDeleteTextures(1, &u.id);
    for (auto& [name, t] : textures_) {
      if (t.albedo) glDeleteTextures(1, &t.albedo);
      if (t.normal) glDeleteTextures(1, &t.normal);
    }
    GLuint fixed[] = {white_, flatNormal_, shadowMap_};
    for (GLuint t : fixed)
      if (t) glDeleteTextures(1, &t);
    if (shadowBuffer_) glDeleteFramebuffers(1, &shadowBuffer_);
    for (auto& [filter, s] : slantSamplers_)
      if (s) glDeleteSamplers(1, &s);
    if (colorVbo_) glDeleteBuffers(1, &colorVbo_);
    if (outlineVbo_) glDeleteBuffers(1, &outlineVbo_);
    if (outlineIbo_) glDeleteBuffers(1, &outlineIbo_);
    if (outlineVao_) glDeleteVertexArrays(1, &outlineVao_);
    if (colorVao_) glDeleteVertexArrays(1, &colorVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  }

  void Render(Engine& engine) override {
    stats_ = RenderStats{};
    lastEngine_ = &engine;
    const Screen& screen = engine.screen();
    width_ = std::max(screen.width, 1);
    height_ = std::max(screen.height, 1);
    // Straight into the window's back buffer: a copy from an offscreen frame would cost a software
    // rasteriser several milliseconds a frame. Screenshots draw the frame again instead (ReadPixels).
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    Lighting lighting = GatherLighting(engine);
    std::vector<Camera*> cameras;
    for (Camera* c : engine.scene().FindObjectsOfType<Camera>())
      if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // What no camera draws is black; a first camera that clears the whole picture makes that moot
    // (clearing twice costs a software rasteriser a good part of a millisecond).
    const bool firstClearsAll = !cameras.empty() && cameras.front()->viewport == glm::vec4(0, 0, 1, 1) &&
                                (cameras.front()->clearFlags == "sky" || cameras.front()->clearFlags == "color");
    if (!firstClearsAll) {
      glDepthMask(GL_TRUE);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : engine.scene().FindObjectsOfType<MeshRenderer>())
      if (r->isActiveAndEnabled()) renderers.push_back(r);
    // The effects every camera draws, found once a frame rather than by each camera.
    frameShadows_ = engine.scene().FindObjectsOfType<ContactShadow>();
    frameParticles_ = engine.scene().FindObjectsOfType<ParticleSystem>();
    frameTrails_ = engine.scene().FindObjectsOfType<TrailRenderer>();

    PrepareTextures(engine, renderers, lighting);
    bool shadowsDone = false;
    for (Camera* camera : cameras) {
      if (!shadowsDone && !camera->orthographic && camera->DrawsLayer(0) && lighting.shadows &&
          lighting.shadowStrength > 0.0f) {
        RenderShadowMap(*camera, renderers, lighting);
        shadowsDone = true;
      }
      // Hand the cameras drawn so far to the rasteriser before preparing the next: a software
      // rasteriser then fills the world's pixels while the interface's triangles are being made.
      if (camera != cameras.front()) glFlush();
      RenderCamera(engine, *camera, renderers, lighting, shadowsDone);
    }
    PruneMeshes();
    if (overlay_) DrawOverlay(*overlay_);
    rendered_ = true;
  }

  void Finish() override { glFinish(); }

  void SetAntiAliasing(bool on) override { antiAliasing_ = on; }

  bool antiAliasing() const override { return antiAliasing_ && smoothingWorks_; }

  // The window's back buffer is undefined once it has been presented, so the last frame is drawn
  // again (drawing changes nothing in the scene: the same picture) into a frame buffer of its own,
  // made for the screenshot alone, whose colour and depth formats are the same on every machine.
  std::optional<std::string> ReadPixels(Image& out) override {
    if (!rendered_ || !lastEngine_) return "no frame has been drawn yet";
    gl::OffscreenTarget shot;
    const bool complete = shot.Make(width_, height_);
    target_ = shot.framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    std::optional<std::string> error;
    if (!complete) {
      error = "the screenshot's frame buffer is incomplete";
    } else {
      Render(*lastEngine_);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
      Image flipped(width_, height_);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.rgba.data());
      out = Image(width_, height_);
      const size_t row = static_cast<size_t>(width_) * 4;
      for (int y = 0; y < height_; ++y)
        std::copy_n(&flipped.rgba[static_cast<size_t>(height_ - 1 - y) * row], row, &out.rgba[static_cast<size_t>(y) * row]);
      // The window has no alpha: what it shows is opaque, whatever the blended effects left in
      // the frame buffer's alpha, and so is its picture.
      for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shot.Release();
    target_ = 0;
    return error;
  }

 private:
  // Whether the object is one of `bodies` (sorted) or a part of one (a child that moves with it).
  static bool PartOfBody(GameObject& object, const std::vector<const GameObject*>& bodies) {
    for (Transform* t = &object.transform(); t; t = t->parent())
      if (std::binary_search(bodies.begin(), bodies.end(), &t->gameObject())) return true;
    return false;
  }

  Lighting GatherLighting(Engine& engine) {
    Lighting l;
    const RenderSettings* settings = nullptr;
    for (RenderSettings* s : engine.scene().FindObjectsOfType<RenderSettings>())
      if (s->isActiveAndEnabled()) {
        settings = s;
        break;
      }
    for (Sky* s : engine.scene().FindObjectsOfType<Sky>())
      if (s->isActiveAndEnabled()) {
        l.sky = s;
        break;
      }
    if (settings) {
      l.ambient = settings->ambientColor;
      l.fogColor = settings->fogColor;
      l.fogMode = !settings->fog ? 0 : (settings->fogMode == "exponential" ? 2 : 1);
      l.fogParams = {settings->fogStart, settings->fogEnd, settings->fogDensity};
      l.shadowDistance = std::clamp(settings->shadowDistance, 5.0f, 500.0f);
      l.shadowResolution = std::clamp(settings->shadowResolution, 256, 4096);
    }
    Light* light = nullptr;
    for (Light* candidate : engine.scene().FindObjectsOfType<Light>())
      if (candidate->isActiveAndEnabled()) {
        light = candidate;
        break;
      }
    if (l.sky) {
      l.skyState = l.sky->State();
      const SkyState& s = l.skyState;
      l.lightDir = glm::normalize(s.lightDirection);
      l.lightColor = s.lightColor;
      l.ambient = s.ambientColor;
      l.shadowStrength = std::clamp(s.shadowStrength, 0.0f, 1.0f);
      l.zenith = s.zenithColor;
      l.horizon = s.horizonColor;
      l.ground = s.groundColor;
      if (!settings || settings->fogFromSky) l.fogColor = s.fogColor;
      if (s.fogDensity > 0.0f) {
        // The sky's own fog joins the scene's as exponential fog.
        if (l.fogMode == 0) l.fogParams.z = 0.0f;
        l.fogMode = 2;
        l.fogParams.z += s.fogDensity;
      }
      if (light) l.shadows = light->shadows;
    } else if (light) {
      l.lightDir = glm::normalize(light->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
      l.lightColor = light->color * light->intensity;
      l.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
      l.shadows = light->shadows;
    } else {
      l.shadows = false;
    }
    return l;
  }

  // The first frame of a scene would make its textures one by one; make them together instead.
  void PrepareTextures(Engine& engine, const std::vector<MeshRenderer*>& renderers, const Lighting& l) {
    std::vector<std::string> missing;
    auto want = [&](const std::string& name) {
      if (!name.empty() && !textures_.count(name)) missing.push_back(name);
    };
    for (MeshRenderer* r : renderers)
      for (const MaterialRef& m : r->sharedMaterials())
        if (m) want(m->texture);
    if (l.sky) want("Cloud");
    if (missing.size() > 1) engine.textures().Prepare(missing);
  }

  GpuMesh* Upload(const MeshRef& mesh) {
    auto it = meshes_.find(mesh->id());
    if (it != meshes_.end()) return &it->second;
    return &meshes_.emplace(mesh->id(), gl::UploadMesh(mesh)).first->second;
  }

  // GPU copies of meshes nobody holds any more go, a few frames at a time.
  void PruneMeshes() {
    if (++pruneCounter_ % 120 != 0) return;
    for (auto it = uiImages_.begin(); it != uiImages_.end();) {
      if (it->second.source.expired()) {
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = uiImages_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        it->second.Release();
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }

  const GpuTexture& Texture(Engine& engine, const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    GpuTexture t;
    if (auto set = engine.textures().Get(name); set && !set->albedo.empty()) {
      t.albedo = UploadImage(set->albedo, true);
      if (!set->normal.empty()) t.normal = UploadImage(set->normal, false);
    } else {
      Log::Warning("no texture is called '" + name + "': drawing the plain colour");
    }
    return textures_.emplace(name, t).first->second;
  }

  static bool Visible(const glm::mat4& viewProj, const glm::vec3& center, float radius) {
    // Sphere against the six clip planes (Gribb and Hartmann).
    glm::mat4 m = glm::transpose(viewProj);
    const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const glm::vec4& p : planes) {
      float len = glm::length(glm::vec3(p));
      if (len <= 0.0f) continue;
      if ((glm::dot(glm::vec3(p), center) + p.w) / len < -radius) return false;
    }
    return true;
  }

  static void WorldSphere(const Mesh& mesh, const glm::mat4& model, glm::vec3& center, float& radius) {
    glm::vec3 localCenter = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    float localRadius = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f;
    center = glm::vec3(model * glm::vec4(localCenter, 1.0f));
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    radius = localRadius * scale;
  }

  // The mesh filter of `r` when it has a mesh to draw and that mesh's bounds lie inside `viewProj`
  // (else nullptr), with the renderer's model matrix and the bounds' world centre.
  static MeshFilter* VisibleMesh(MeshRenderer* r, const glm::mat4& viewProj, glm::mat4& model, glm::vec3& center) {
    MeshFilter* filter = r->gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh() || filter->mesh()->indices.empty()) return nullptr;
    model = r->transform().localToWorldMatrix();
    float radius;
    WorldSphere(*filter->mesh(), model, center, radius);
    return Visible(viewProj, center, radius) ? filter : nullptr;
  }

  void RenderShadowMap(const Camera& camera, const std::vector<MeshRenderer*>& renderers, const Lighting& l) {
    if (!shadowMap_ || shadowSize_ != l.shadowResolution) {
      if (!shadowMap_) {
        glGenTextures(1, &shadowMap_);
        glGenFramebuffers(1, &shadowBuffer_);
      }
      shadowSize_ = l.shadowResolution;
      glBindTexture(GL_TEXTURE_2D, shadowMap_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowBuffer_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    }
    // A box of light space around the part of the view nearest the camera, snapped to whole
    // shadow texels so the edges do not crawl when the camera moves.
    const Transform& t = camera.transform();
    glm::vec3 forward = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    float radius = l.shadowDistance * 0.5f;
    glm::vec3 center = t.position() + forward * radius;
    glm::vec3 dir = glm::normalize(l.lightDir);
    glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 lc = glm::vec3(view * glm::vec4(center, 1.0f));
    float texel = 2.0f * radius / static_cast<float>(shadowSize_);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float nearZ = -lc.z - radius * 4.0f, farZ = -lc.z + radius * 2.0f;
    glm::mat4 proj = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, nearZ, farZ);
    lightViewProj_ = proj * view;
    shadowTexel_ = 1.0f / static_cast<float>(shadowSize_);

    // Only the texels under a surface that takes shadows are ever read: the map is drawn in the
    // rectangle of whole texels that covers those surfaces in the camera's view (two texels more
    // each way for the filter), with the same texel grid and depth range as the whole map, so
    // every texel read holds what the whole map would. The surfaces that take shadows are often a
    // small part of the box.
    const glm::mat4 cameraViewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (MeshRenderer* r : renderers) {
      if (!r->receiveShadows || !camera.DrawsLayer(r->gameObject().layer())) continue;
      glm::mat4 model;
      glm::vec3 c;
      MeshFilter* filter = VisibleMesh(r, cameraViewProj, model, c);
      if (!filter) continue;
      const Mesh& mesh = *filter->mesh();
      for (int k = 0; k < 8; ++k) {
        glm::vec3 corner((k & 1) ? mesh.boundsMax.x : mesh.boundsMin.x, (k & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                         (k & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        glm::vec3 p = glm::vec3(view * model * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
      }
    }
    glm::ivec4 region(0);  // x, y, width, height in texels
    if (lo.x <= hi.x) {
      const glm::vec2 origin(lc.x - radius, lc.y - radius);
      glm::ivec2 first = glm::ivec2(glm::floor((lo - origin) / texel)) - 2;
      glm::ivec2 last = glm::ivec2(glm::ceil((hi - origin) / texel)) + 2;
      first = glm::clamp(first, glm::ivec2(0), glm::ivec2(shadowSize_));
      last = glm::clamp(last, glm::ivec2(0), glm::ivec2(shadowSize_));
      if (last.x > first.x && last.y > first.y) region = glm::ivec4(first, last - first);
    }
    const glm::vec2 regionLo = glm::vec2(lc.x - radius, lc.y - radius) + glm::vec2(region.x, region.y) * texel;
    const glm::vec2 regionHi = regionLo + glm::vec2(region.z, region.w) * texel;
    const glm::mat4 regionViewProj = glm::ortho(regionLo.x, regionHi.x, regionLo.y, regionHi.y, nearZ, farZ) * view;

    // What casts this frame; when that and the light's box are as they were, the map drawn then
    // still holds (a scene at rest: most frames), and a software rasteriser is
    // spared filling millions of shadow texels again.
    std::vector<ShadowCaster> casters;
    casters.reserve(shadowCasters_.size());
    for (MeshRenderer* r : renderers) {
      if (!r->castShadows || !camera.DrawsLayer(r->gameObject().layer())) continue;
      const MaterialRef first = r->sharedMaterial();
      if (first && first->blend != BlendMode::Opaque) continue;
      glm::mat4 model;
      glm::vec3 c;
      MeshFilter* filter = VisibleMesh(r, lightViewProj_, model, c);
      if (filter) casters.push_back({filter->mesh(), model});
    }
    stats_.shadowCasters = static_cast<int>(casters.size());
    if (shadowValid_ && shadowDrawnSize_ == shadowSize_ && shadowViewProj_ == lightViewProj_ && shadowRegion_ == region &&
        casters == shadowCasters_)
      return;
    shadowRegion_ = region;
    if (region.z == 0) {  // nothing in view takes shadows
      shadowCasters_ = std::move(casters);
      shadowViewProj_ = lightViewProj_;
      shadowDrawnSize_ = shadowSize_;
      shadowValid_ = true;
      return;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, shadowBuffer_);
    glViewport(region.x, region.y, region.z, region.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(region.x, region.y, region.z, region.w);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin and open meshes cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.Use();
    depth_.Set("uLightViewProj", regionViewProj);
    for (const ShadowCaster& caster : casters) {
      GpuMesh* g = Upload(caster.mesh);
      depth_.Set("uModel", caster.model);
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    shadowCasters_ = std::move(casters);
    shadowViewProj_ = lightViewProj_;
    shadowDrawnSize_ = shadowSize_;
    shadowValid_ = true;
  }

  void RenderCamera(Engine& engine, Camera& camera, const std::vector<MeshRenderer*>& renderers, const Lighting& l,
                    bool shadowsReady) {
    ++stats_.cameras;
    glm::vec4 vp = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    GLint x = static_cast<GLint>(vp.x * static_cast<float>(width_)), y = static_cast<GLint>(vp.y * static_cast<float>(height_));
    GLsizei w = std::max(1, static_cast<GLsizei>(vp.z * static_cast<float>(width_)));
    GLsizei h = std::max(1, static_cast<GLsizei>(vp.w * static_cast<float>(height_)));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const bool drawSky = camera.clearFlags == "sky" && l.sky;
    if (camera.clearFlags == "sky" || camera.clearFlags == "color") {
      glm::vec4 bg = camera.backgroundColor;
      glm::vec3 c = glm::pow(glm::max(glm::vec3(bg), glm::vec3(0.0f)), glm::vec3(1.0f / 2.2f));
      glClearColor(c.x, c.y, c.z, bg.w);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A "depth" camera starts from a cleared depth buffer, but clears it only when something is about
    // to write depth: until then every depth test would pass, so draws that only test (effects,
    // blended surfaces) go without the test. The interface's camera draws widgets and sparks alone,
    // and a full-screen clear costs a software rasteriser about half a millisecond at 1080 x 1920.
    bool depthPending = camera.clearFlags == "depth";
    auto depthFor = [&depthPending](bool writes) {
      if (depthPending && writes) {
        depthPending = false;
        GLboolean mask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthMask(mask);
      }
      if (depthPending) glDisable(GL_DEPTH_TEST);
      else glEnable(GL_DEPTH_TEST);
    };

    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 proj = camera.ProjectionMatrix();
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 eye = camera.transform().position();

    std::vector<DrawItem> opaque, blended;
    for (MeshRenderer* r : renderers) {
      if (!camera.DrawsLayer(r->gameObject().layer())) continue;
      glm::mat4 model;
      glm::vec3 c;
      MeshFilter* filter = VisibleMesh(r, viewProj, model, c);
      if (!filter) continue;
      float dist = glm::length(c - eye);
      for (const MaterialRef& m : r->sharedMaterials()) {
        if (!m) continue;
        DrawItem item{r, filter->mesh(), m.get(), model, dist};
        (m->blend == BlendMode::Opaque ? opaque : blended).push_back(item);
      }
      if (r->sharedMaterials().empty()) opaque.push_back({r, filter->mesh(), &defaultMaterial_, model, dist});
    }
    // Near to far for opaque (cheaper on a software rasteriser), far to near for blended.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world has +x on the player's left, so a camera's view mirrors it: what is
    // counter-clockwise seen from outside arrives on the screen clockwise.
    glFrontFace(glm::determinant(glm::mat3(view)) < 0.0f ? GL_CW : GL_CCW);

    if (!opaque.empty()) depthFor(true);
    BeginLit(viewProj, eye, l, shadowsReady);
    for (const DrawItem& item : opaque) DrawLit(engine, item);

    if (drawSky) DrawSky(engine, proj, view, l);
    if (antiAliasing() && !camera.orthographic) DrawOutlines(engine, opaque, viewProj, eye, glm::vec2(w, h));

    // Effects and blended surfaces: depth tested, not written.
    std::vector<ColorVertex> points;
    engine.lines().AppendPlanePoints(camera, points);
    if (!points.empty()) {
      depthFor(false);
      DrawColor(viewProj, points, BlendMode::Alpha, 0);
    }

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!blended.empty()) depthFor(false);
    BeginLit(viewProj, eye, l, shadowsReady);
    for (const DrawItem& item : blended) {
      SetBlend(item.material->blend);
      DrawLit(engine, item);
    }
    glDisable(GL_CULL_FACE);
    const glm::mat4 inverseView = glm::inverse(view);
    // The camera's own axes in the world: view space is mirrored in z, so right and up carry over.
    glm::vec3 right = glm::normalize(glm::vec3(inverseView[0]));
    glm::vec3 up = glm::normalize(glm::vec3(inverseView[1]));
    DrawContactShadows(camera, viewProj, eye, l, depthFor);
    for (ParticleSystem* p : frameParticles_) {
      if (!p->isActiveAndEnabled() || !camera.DrawsLayer(p->gameObject().layer())) continue;
      scratch_.clear();
      p->AppendBillboards(right, up, scratch_);
      if (scratch_.empty()) continue;
      depthFor(false);
      DrawColor(viewProj, scratch_, p->blend(), 0);
    }
    for (TrailRenderer* t : frameTrails_) {
      if (!t->isActiveAndEnabled() || !camera.DrawsLayer(t->gameObject().layer())) continue;
      scratch_.clear();
      t->AppendRibbon(eye, scratch_);
      if (scratch_.empty()) continue;
      depthFor(false);
      DrawColor(viewProj, scratch_, t->blend(), 1);
    }
    // Screen-space lines lie over the world cameras' picture, under the interface.
    if (!camera.orthographic && camera.DrawsLayer(0)) {
      scratch_.clear();
      engine.lines().AppendScreenLines(engine.screen(), scratch_);
      if (!scratch_.empty()) {
        glDisable(GL_DEPTH_TEST);
        glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
        glViewport(0, 0, width_, height_);
        DrawColor(pixels, scratch_, BlendMode::Alpha, 2);
        glEnable(GL_DEPTH_TEST);
      }
    }
    DrawInterface(engine, camera, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
  }

  // Soft shadows under round bodies, over the ground they lie on and under the effects: black, as
  // dark at the core as the light's own shadows on a mid-grey ground (the lit program's light with
  // and without the sun, each through its tone curve), fading with the fog as the lit surfaces do.
  template <typename DepthFor>
  void DrawContactShadows(const Camera& camera, const glm::mat4& viewProj, const glm::vec3& eye, const Lighting& l,
                          DepthFor& depthFor) {
    if (!l.shadows || !(l.shadowStrength > 0.0f)) return;
    const glm::vec3 toLight = -glm::normalize(l.lightDir);
    auto luma = [](const glm::vec3& c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); };
    for (ContactShadow* s : frameShadows_) {
      if (!s->isActiveAndEnabled() || !s->grounded() || !camera.DrawsLayer(s->gameObject().layer())) continue;
      const glm::vec3 n = glm::normalize(s->groundNormal());
      const float direct = luma(l.lightColor) * std::max(glm::dot(n, toLight), 0.0f);
      const float lit = luma(l.ambient) * glm::mix(0.55f, 1.0f, n.y * 0.5f + 0.5f) + direct;  // as the lit program
      if (!(lit > 0.0f)) continue;
      const float strength = l.shadowStrength * std::clamp(s->strength, 0.0f, 1.0f);
      auto finish = [](float c) { return std::pow(1.0f - std::exp(-1.6f * c), 1.0f / 2.2f); };  // GlShaders' Finish
      const float litOut = finish(0.5f * lit), shadowOut = finish(0.5f * (lit - strength * direct));
      float fog = 0.0f;
      const float dist = glm::length(eye - s->groundPoint());
      if (l.fogMode == 1)
        fog = std::clamp((dist - l.fogParams.x) / std::max(l.fogParams.y - l.fogParams.x, 0.001f), 0.0f, 1.0f);
      else if (l.fogMode == 2)
        fog = 1.0f - std::exp(-l.fogParams.z * dist);
      const float alpha = std::clamp(1.0f - shadowOut / litOut, 0.0f, 1.0f) * (1.0f - fog);
      scratch_.clear();
      s->AppendShadow(l.lightDir, alpha, scratch_);
      if (scratch_.empty()) continue;
      depthFor(false);
      DrawColor(viewProj, scratch_, BlendMode::Alpha, 3);
    }
  }

  // The widgets this camera's layers hold, in order, over everything drawn so far.
  void DrawInterface(Engine& engine, const Camera& camera, const glm::mat4& viewProj) {
    uiList_.Clear(viewProj);
    for (UiDrawable* d : UiDrawablesInOrder(engine))
      if (camera.DrawsLayer(d->gameObject().layer())) d->AppendUi(uiList_);
    if (uiList_.batches().empty()) return;
    DrawUiBatches(uiList_, viewProj, /*counted=*/true);
    glEnable(GL_DEPTH_TEST);
  }

  // Blended, unlit, without depth: the interface's batches drawn in their order.
  void DrawUiBatches(const UiDrawList& list, const glm::mat4& viewProj, bool counted) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.Use();
    ui_.Set("uViewProj", viewProj);
    ui_.Set("uTexture", 0);
    ui_.Set("uEncode", 0);
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    for (const UiBatch& b : list.batches()) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, b.texture ? UiTexture(b) : white_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(ColorVertex)), b.vertices.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
      if (!counted) continue;
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(b.vertices.size() / 3);
    }
  }

  // The engine's overlay, in screen pixels over the whole picture; not counted in the frame's stats.
  void DrawOverlay(const UiDrawList& overlay) {
    if (overlay.batches().empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    DrawUiBatches(overlay, glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f),
                  /*counted=*/false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }

  // GPU copies of interface images (glyph atlases, icons), made again when their version changes.
  GLuint UiTexture(const UiBatch& b) {
    UiImage& u = uiImages_[b.texture.get()];
    if (u.source.lock() != b.texture) {  // a new image at a recycled address
      if (u.id) glDeleteTextures(1, &u.id);
      u = UiImage{};
      u.source = b.texture;
    }
    if (!u.id || u.version != b.textureVersion) {
      if (!u.id) glGenTextures(1, &u.id);
      glBindTexture(GL_TEXTURE_2D, u.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.texture->width, b.texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   b.texture->rgba.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      u.version = b.textureVersion;
    }
    return u.id;
  }

  static void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  /// The lit program with `features`, built on first use; nullptr (and `error`) if it does not build.
  Program* LitVariant(unsigned features, std::string& error) {
    std::unique_ptr<Program>& slot = litVariants_[features];
    if (slot) return slot->built() ? slot.get() : nullptr;
    slot = std::make_unique<Program>();
    if (!slot->Build(glsl::kLitVertex, glsl::kLitFragment, error, gl::LitDefines(features))) return nullptr;
    return slot.get();
  }

  // A pass of lit draws: the uniforms every draw of it shares, given to each variant as it first
  // draws in the pass.
  void BeginLit(const glm::mat4& viewProj, const glm::vec3& eye, const Lighting& l, bool shadowsReady) {
    ++litPass_;
    litPassState_ = {viewProj, eye, &l, shadowsReady};
    currentLit_ = nullptr;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowMap_ ? shadowMap_ : 0);
  }

  Program* UseLit(const Material& m, const MeshRenderer& renderer, bool outline) {
    const Lighting& l = *litPassState_.lighting;
    unsigned features = gl::MaterialLitFeatures(m.unlit, m.bumpStrength, m.gloss);
    if (outline) features |= gl::kLitOutline;
    if (!m.unlit) {
      if (renderer.receiveShadows && litPassState_.shadowsReady && l.shadowStrength > 0.0f) features |= gl::kLitShadows;
      if (l.fogMode == 1) features |= gl::kLitFogLinear;
      else if (l.fogMode == 2) features |= gl::kLitFogExp;
    }
    std::string error;
    Program* p = LitVariant(features, error);
    if (!p) {
      // A variant that fails where the fullest one built is a driver's limit: draw with the fullest.
      if (!error.empty()) Log::Warning("lit variant " + std::to_string(features) + ": " + error);
      p = litVariants_[kLitAll].get();
    }
    if (p == currentLit_) return p;
    currentLit_ = p;
    p->Use();
    if (p->pass == litPass_) return p;
    p->pass = litPass_;
    p->Set("uViewProj", litPassState_.viewProj);
    p->Set("uLightViewProj", lightViewProj_);
    p->Set("uLightDir", l.lightDir);
    p->Set("uLightColor", l.lightColor);
    p->Set("uAmbient", l.ambient);
    p->Set("uSkyZenith", l.zenith);
    p->Set("uSkyHorizon", l.horizon);
    p->Set("uGround", l.ground);
    p->Set("uCameraPos", litPassState_.eye);
    p->Set("uFogColor", l.fogColor);
    p->Set("uFogParams", l.fogParams);
    p->Set("uShadowStrength", litPassState_.shadowsReady ? l.shadowStrength : 0.0f);
    p->Set("uShadowTexel", shadowTexel_);
    p->Set("uAlbedo", 0);
    p->Set("uNormalMap", 1);
    p->Set("uShadowMap", 2);
    return p;
  }

  // What a lit draw of `m` by `renderer` binds: textures, the sampler a slanted surface asks for,
  // the program with the material's uniforms. EndLitDraw undoes what is not every draw's own.
  struct LitDraw {
    Program* program;
    GLuint sampler;
    bool doubleSided;
  };
  LitDraw BeginLitDraw(Engine& engine, const Material& m, const MeshRenderer& renderer, bool outline) {
    GLuint albedo = white_, normal = flatNormal_;
    if (!m.texture.empty()) {
      const GpuTexture& t = Texture(engine, m.texture);
      if (t.albedo) albedo = t.albedo;
      if (t.normal) normal = t.normal;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, albedo);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, normal);
    const SlantFilter slant = SlantFilterFor(renderer.anisotropy, anisotropyMax_, anisotropyCostly_);
    const GLuint sampler = slant == SlantFilter{} || albedo == white_ ? 0 : SlantSampler(slant);
    if (sampler) {
      glBindSampler(0, sampler);
      glBindSampler(1, sampler);
    }
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    Program& lit = *UseLit(m, renderer, outline);
    lit.Set("uColor", m.color);
    lit.Set("uTiling", m.tiling);
    lit.Set("uOffsetMain", m.GetTextureOffset(Material::kMainTex));
    lit.Set("uOffsetBump", m.GetTextureOffset(Material::kBumpMap));
    lit.Set("uBump", m.bumpStrength);
    lit.Set("uGloss", std::clamp(m.gloss, 0.0f, 1.0f));
    lit.Set("uMetallic", std::clamp(m.metallic, 0.0f, 1.0f));
    lit.Set("uEmission", m.emission);
    ++stats_.drawCalls;
    return {&lit, sampler, m.doubleSided};
  }

  static void EndLitDraw(const LitDraw& d) {
    if (d.sampler) {
      glBindSampler(0, 0);
      glBindSampler(1, 0);
    }
    if (d.doubleSided) glEnable(GL_CULL_FACE);
  }

  void DrawLit(Engine& engine, const DrawItem& item) {
    const LitDraw d = BeginLitDraw(engine, *item.material, *item.renderer, false);
    d.program->Set("uModel", item.model);
    d.program->Set("uNormalMatrix", glm::mat3(glm::inverseTranspose(item.model)));
    GpuMesh* g = Upload(item.mesh);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    stats_.triangles += g->count / 3;
    EndLitDraw(d);
  }

  // The moving things' outlines (rigid bodies and their parts), drawn again over the finished
  // picture as smooth lines in their own shading: each line's outer half blends the outline's
  // colour into what lies behind, where a hard outline would step from pixel to pixel. Lines are
  // depth tested (an outline behind something stays hidden) and write no depth. The scenery
  // keeps its edges: it does not move, and a still edge reads as part of the picture.
  // The lines are gathered in world space, one draw for all the things that share a material: a
  // software rasteriser shades vertices on the drawing thread, so fewer and smaller draws are what
  // keeps the outlines cheap.
  // They draw in the lit pass the opaque surfaces began (its shared uniforms).
  void DrawOutlines(Engine& engine, const std::vector<DrawItem>& opaque, const glm::mat4& viewProj, const glm::vec3& eye,
                    const glm::vec2& viewport) {
    bodyObjects_.clear();
    for (const Rigidbody* b : engine.physics().knownBodies()) bodyObjects_.push_back(&b->gameObject());
    if (bodyObjects_.empty()) return;
    std::sort(bodyObjects_.begin(), bodyObjects_.end());
    outlineItems_.clear();
    for (const DrawItem& item : opaque)
      if (PartOfBody(item.renderer->gameObject(), bodyObjects_)) outlineItems_.push_back(&item);
    if (outlineItems_.empty()) return;
    // Alike draws side by side, in the order they came (near to far) otherwise.
    auto key = [](const DrawItem* d) {
      return std::make_tuple(d->material, d->renderer->receiveShadows, d->renderer->anisotropy);
    };
    std::stable_sort(outlineItems_.begin(), outlineItems_.end(),
                     [&key](const DrawItem* a, const DrawItem* b) { return key(a) < key(b); });
    // Things at rest under a camera at rest (most frames: while the player aims) keep last
    // frame's outlines, already on the GPU.
    outlineSeen_.clear();
    for (const DrawItem* d : outlineItems_) outlineSeen_.push_back({d->renderer, d->material, d->mesh->id(), d->model});
    if (outlineSeen_ != outlineDrawn_ || eye != outlineEye_ || viewProj != outlineViewProj_ || viewport != outlineViewport_) {
      outlineDrawn_.swap(outlineSeen_);
      outlineEye_ = eye;
      outlineViewProj_ = viewProj;
      outlineViewport_ = viewport;
      BuildOutlines(eye, key);
    }
    if (outlineGroups_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // the picture stays opaque
    glDepthMask(GL_FALSE);
    currentLit_ = nullptr;  // the sky may have drawn with its own program since
    for (const OutlineGroup& group : outlineGroups_) {
      const DrawItem& lead = *outlineItems_[group.lead];
      const LitDraw d = BeginLitDraw(engine, *lead.material, *lead.renderer, true);
      d.program->Set("uModel", glm::mat4(1.0f));
      d.program->Set("uNormalMatrix", glm::mat3(1.0f));
      d.program->Set("uHalfViewport", viewport * 0.5f);
      d.program->Set("uOutlineReach", kOutlineReach);
      d.program->Set("uOutlineCore", kOutlineCore);
      glDisable(GL_CULL_FACE);  // a line's quad faces either way (a double-sided material's draw turns it back on)
      glBindVertexArray(outlineVao_);
      glDrawElementsBaseVertex(GL_TRIANGLES, group.lines * 6, GL_UNSIGNED_INT, nullptr, group.firstVertex);
      stats_.triangles += group.lines * 2;
      EndLitDraw(d);
    }
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // The outlines of outlineItems_ seen from `eye`, in world space, one group for each run of
  // items alike by `key`, uploaded with enough of the quads' index pattern to draw them.
  template <typename Key>
  void BuildOutlines(const glm::vec3& eye, const Key& key) {
    outlineGroups_.clear();
    outlineVertices_.clear();
    GLint most = 0;
    for (size_t first = 0; first < outlineItems_.size();) {
      size_t last = first + 1;
      while (last < outlineItems_.size() && key(outlineItems_[last]) == key(outlineItems_[first])) ++last;
      const GLint start = static_cast<GLint>(outlineVertices_.size());
      for (size_t k = first; k < last; ++k) AppendOutline(*outlineItems_[k], eye);
      const GLsizei lines = static_cast<GLsizei>((outlineVertices_.size() - static_cast<size_t>(start)) / 4);
      if (lines > 0) outlineGroups_.push_back({first, start, lines});
      most = std::max(most, lines);
      first = last;
    }
    glBindVertexArray(outlineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, outlineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(outlineVertices_.size() * sizeof(OutlineVertex)),
                 outlineVertices_.data(), GL_STREAM_DRAW);
    if (most > outlineQuads_) {
      // Two triangles a line: its first end's two corners, then its last end's.
      std::vector<uint32_t> pattern;
      pattern.reserve(static_cast<size_t>(most) * 6);
      for (uint32_t q = 0; q < static_cast<uint32_t>(most); ++q)
        for (uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) pattern.push_back(q * 4 + corner);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(uint32_t)), pattern.data(),
                   GL_STATIC_DRAW);
      outlineQuads_ = most;
    }
    glBindVertexArray(0);
  }

  // The outline of one drawn thing seen from `eye`: four corners a line, in world space. The
  // outline's edges are followed head to tail and a run of them that stays within a fifth of a
  // pixel of a straight line on the screen (up to 8 pixels long) is drawn as one line: the outlines
  // of things far off are edges of a pixel or less, and each line costs a software rasteriser the
  // same to set up however short it is.
  void AppendOutline(const DrawItem& item, const glm::vec3& eye) {
    GpuMesh* g = Upload(item.mesh);
    if (!g->outline) g->outline = std::make_unique<MeshOutline>(*item.mesh);
    outlineEdges_.clear();
    g->outline->Append(glm::vec3(glm::inverse(item.model) * glm::vec4(eye, 1.0f)), outlineEdges_);
    if (outlineEdges_.empty()) return;
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(item.model));
    const glm::mat3 turn(item.model);
    auto world = [&](uint32_t i) {
      Vertex v = item.mesh->vertices[i];
      v.position = glm::vec3(item.model * glm::vec4(v.position, 1.0f));
      v.normal = normals * v.normal;
      v.tangent = glm::vec4(turn * glm::vec3(v.tangent), v.tangent.w);
      return v;
    };
    auto line = [&](uint32_t from, uint32_t to) {
      const Vertex a = world(from), b = world(to);
      outlineVertices_.push_back({a, b.position, {1.0f, 1.0f}});
      outlineVertices_.push_back({a, b.position, {-1.0f, 1.0f}});
      outlineVertices_.push_back({b, a.position, {1.0f, -1.0f}});
      outlineVertices_.push_back({b, a.position, {-1.0f, -1.0f}});
    };
    const glm::mat4 toClip = outlineViewProj_ * item.model;
    auto pixel = [&](uint32_t vertex, bool& behind) {
      const glm::vec4 c = toClip * glm::vec4(item.mesh->vertices[vertex].position, 1.0f);
      behind = behind || c.w < 1e-4f;
      return (glm::vec2(c) / std::max(c.w, 1e-4f) * 0.5f + 0.5f) * outlineViewport_;
    };
    outlineStarts_.clear();
    for (uint32_t k = 0; k < outlineEdges_.size(); ++k) outlineStarts_.emplace_back(outlineEdges_[k].fromPlace, k);
    std::sort(outlineStarts_.begin(), outlineStarts_.end());
    outlineTaken_.assign(outlineEdges_.size(), 0);
    auto next = [&](uint32_t place) -> int {  // an edge not yet drawn that begins at `place`
      auto it = std::lower_bound(outlineStarts_.begin(), outlineStarts_.end(), std::make_pair(place, 0u));
      for (; it != outlineStarts_.end() && it->first == place; ++it)
        if (!outlineTaken_[it->second]) return static_cast<int>(it->second);
      return -1;
    };
    constexpr float kLongest = 8.0f, kOff = 0.2f;
    for (uint32_t k = 0; k < outlineEdges_.size(); ++k) {
      if (outlineTaken_[k]) continue;
      outlineTaken_[k] = 1;
      bool behind = false;
      uint32_t from = outlineEdges_[k].from, to = outlineEdges_[k].to;
      outlinePixels_.assign(1, pixel(to, behind));
      const glm::vec2 start = pixel(from, behind);
      for (int n = next(outlineEdges_[k].toPlace); n >= 0 && !behind; n = next(outlineEdges_[n].toPlace)) {
        const glm::vec2 end = pixel(outlineEdges_[n].to, behind);
        const glm::vec2 chord = end - start;
        const float length = glm::length(chord);
        bool straight = !behind && length <= kLongest && length > 0.0f;
        for (size_t p = 0; straight && p < outlinePixels_.size(); ++p) {
          const glm::vec2 d = outlinePixels_[p] - start;
          straight = std::fabs(d.x * chord.y - d.y * chord.x) <= kOff * length;
        }
        if (!straight) break;
        outlineTaken_[n] = 1;
        to = outlineEdges_[n].to;
        outlinePixels_.push_back(end);
      }
      line(from, to);
    }
  }

  void DrawSky(Engine& engine, const glm::mat4& proj, const glm::mat4& view, const Lighting& l) {
    const SkyState& s = l.skyState;
    // Directions only: the sky is infinitely far, so the camera's position does not matter.
    glm::mat4 rotationOnly = view;
    rotationOnly[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const float night = std::clamp(s.night, 0.0f, 1.0f);
    Program& sky = night > 0.0f ? skyNight_ : sky_;
    sky.Use();
    sky.Set("uInverseViewProj", glm::inverse(proj * rotationOnly));
    sky.Set("uZenith", s.zenithColor);
    sky.Set("uHorizon", s.horizonColor);
    sky.Set("uGround", s.groundColor);
    sky.Set("uGlowColor", s.sunGlowColor);
    sky.Set("uGlowPower", std::max(s.sunGlowPower, 1.0f));
    sky.Set("uSunDir", glm::normalize(s.sunDirection));
    sky.Set("uSunColor", s.sunDiscColor);
    const float sunSize = std::clamp(s.sunDiscSize, 0.001f, 0.5f);
    sky.Set("uSunEdge", glm::vec2(std::cos(sunSize) - 0.002f, std::cos(sunSize * 0.8f)));
    sky.Set("uCloudColor", s.cloudColor);
    sky.Set("uCloudCover", std::clamp(s.cloudCover, 0.0f, 1.0f));
    sky.Set("uCloudSharpness", s.cloudSharpness);
    sky.Set("uCloudOpacity", std::clamp(s.cloudOpacity, 0.0f, 1.0f));
    sky.Set("uNight", night);
    sky.Set("uTime", static_cast<float>(std::fmod(engine.time().time(), 100000.0)));
    sky.Set("uCloud", 0);
    glActiveTexture(GL_TEXTURE0);
    const GpuTexture& cloud = Texture(engine, "Cloud");
    glBindTexture(GL_TEXTURE_2D, cloud.albedo ? cloud.albedo : white_);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
  }

  void DrawColor(const glm::mat4& viewProj, const std::vector<ColorVertex>& vertices, BlendMode blend, int shape) {
    color_.Use();
    color_.Set("uViewProj", viewProj);
    color_.Set("uShape", shape);
    color_.Set("uEncode", 1);
    glEnable(GL_BLEND);
    SetBlend(blend == BlendMode::Opaque ? BlendMode::Alpha : blend);
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    glDepthMask(GL_FALSE);
    glBindVertexArray(colorVao_);
    glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDepthMask(depthWrite);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(vertices.size() / 3);
  }

  struct UiImage {
    std::weak_ptr<const Image> source;
    GLuint id = 0;
    uint64_t version = 0;
  };

  Program depth_, sky_, skyNight_, color_, ui_;
  std::array<std::unique_ptr<Program>, gl::kLitVariants> litVariants_;
  struct LitPassState {
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    const Lighting* lighting = nullptr;
    bool shadowsReady = false;
  } litPassState_;
  uint64_t litPass_ = 0;
  Program* currentLit_ = nullptr;
  UiDrawList uiList_;
  std::map<const Image*, UiImage> uiImages_;
  GLuint white_ = 0, flatNormal_ = 0;
  GLuint emptyVao_ = 0, colorVao_ = 0, colorVbo_ = 0;
  GLuint shadowBuffer_ = 0, shadowMap_ = 0;
  float anisotropyMax_ = 1.0f;  // the driver's largest anisotropy; 1 without the feature
  bool anisotropyCostly_ = false;
  std::vector<std::pair<SlantFilter, GLuint>> slantSamplers_;
  int shadowSize_ = 0;
  float shadowTexel_ = 1.0f / 2048.0f;
  glm::mat4 lightViewProj_{1.0f};
  std::vector<ShadowCaster> shadowCasters_;  // what the shadow map holds
  glm::mat4 shadowViewProj_{1.0f};
  int shadowDrawnSize_ = 0;
  bool shadowValid_ = false;
  glm::ivec4 shadowRegion_{0};  // the texels drawn last time: x, y, width, height
  int width_ = 1, height_ = 1;
  bool rendered_ = false;
  Engine* lastEngine_ = nullptr;
  GLuint target_ = 0;  // where frames are drawn: the window, or a screenshot's own frame buffer
  bool antiAliasing_ = true;    // asked for
  bool smoothingWorks_ = false;  // allowed at start and the driver can do it
  // The moving things' outlines: what was drawn last (the things, where they were, the eye), the
  // lines' corners by group of alike things, and this frame's things.
  struct OutlineSeen {
    const MeshRenderer* renderer;
    const Material* material;
    uint64_t mesh;
    glm::mat4 model;
    bool operator==(const OutlineSeen& o) const {
      return renderer == o.renderer && material == o.material && mesh == o.mesh && model == o.model;
    }
  };
  struct OutlineVertex {
    Vertex vertex;
    glm::vec3 other;  // the line's other end
    glm::vec2 line;   // the side; 1 at the line's first end, -1 at its last
  };
  struct OutlineGroup {
    size_t lead;  // the first of the group in outlineItems_: its material and renderer draw them all
    GLint firstVertex;
    GLsizei lines;
  };
  std::vector<OutlineSeen> outlineDrawn_, outlineSeen_;
  glm::vec3 outlineEye_{0.0f};
  glm::mat4 outlineViewProj_{0.0f};
  glm::vec2 outlineViewport_{0.0f};
  std::vector<OutlineEdge> outlineEdges_;
  std::vector<std::pair<uint32_t, uint32_t>> outlineStarts_;  // an edge's first place, the edge
  std::vector<uint8_t> outlineTaken_;
  std::vector<glm::vec2> outlinePixels_;
  std::vector<OutlineGroup> outlineGroups_;
  std::vector<OutlineVertex> outlineVertices_;
  std::vector<const DrawItem*> outlineItems_;
  std::vector<const GameObject*> bodyObjects_;
  std::vector<ContactShadow*> frameShadows_;
  std::vector<ParticleSystem*> frameParticles_;
  std::vector<TrailRenderer*> frameTrails_;
  GLuint outlineVao_ = 0, outlineVbo_ = 0, outlineIbo_ = 0;
  GLsizei outlineQuads_ = 0;  // lines the index pattern covers
  unsigned pruneCounter_ = 0;
  std::map<uint64_t, GpuMesh> meshes_;
  std::map<std::string, GpuTexture> textures_;
  std::vector<ColorVertex> scratch_;
  Material defaultMaterial_;
};

}  // namespace

std::unique_ptr<Renderer> MakeGlRenderer(std::string& error, bool allowSmoothing) {
  auto r = std::make_unique<GlRenderer>();
  if (!r->Init(error, allowSmoothing)) return nullptr;
  return r;
}

}  // namespace engine
