#include "engine/render/GlEdgeFilter.h"

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine::gl {
namespace {

// One triangle over the whole target; the scissor box keeps the pass inside one rectangle.
constexpr const char* kVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The frame is gamma-encoded already, which is where contrast is seen, so luma is taken as it is.
// A pixel whose corner neighbours differ little (below a sixteenth, or an eighth of the brightest)
// is no edge and is left alone: texture detail stays sharp. On an edge, the direction along it is
// the luma gradient turned a quarter, and the pixel becomes the average of taps along that line:
// two near, or four reaching further when their mean stays within the neighbourhood's range.
constexpr const char* kFragment = R"(
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uFrame, 0) - 1;
  vec4 m = texelFetch(uFrame, at, 0);
  float lm = Luma(m.rgb);
  float a = Luma(texelFetch(uFrame, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
  float b = Luma(texelFetch(uFrame, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
  float c = Luma(texelFetch(uFrame, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
  float d = Luma(texelFetch(uFrame, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
  float lo = min(lm, min(min(a, b), min(c, d)));
  float hi = max(lm, max(max(a, b), max(c, d)));
  if (hi - lo < max(0.0625, hi * 0.125)) discard;
  vec2 dir = vec2((c + d) - (a + b), (a + c) - (b + d));
  float reduce = max((a + b + c + d) * 0.03125, 0.0078125);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec3 near = 0.5 * (texture(uFrame, uv - dir * (1.0 / 6.0)).rgb + texture(uFrame, uv + dir * (1.0 / 6.0)).rgb);
  vec3 far = 0.5 * near + 0.25 * (texture(uFrame, uv - dir * 0.5).rgb + texture(uFrame, uv + dir * 0.5).rgb);
  float lf = Luma(far);
  fragColor = vec4(lf < lo || lf > hi ? near : far, m.a);
}
)";

// How far the pass reads around a pixel it writes: the corner taps, and the far taps (up to half
// of the longest direction, 8 pixels) with their bilinear footprint.
constexpr int kReach = 6;

long Area(const PixelRect& r) { return static_cast<long>(r.z) * r.w; }

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const glm::ivec2 lo = glm::min(glm::ivec2(a), glm::ivec2(b));
  const glm::ivec2 hi = glm::max(glm::ivec2(a.x + a.z, a.y + a.w), glm::ivec2(b.x + b.z, b.y + b.w));
  return PixelRect(lo, hi - lo);
}

}  // namespace

void MergeRects(std::vector<PixelRect>& rects) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size();) {
        const PixelRect u = Union(rects[i], rects[j]);
        if (Area(u) > Area(rects[i]) + Area(rects[j])) {
          ++j;
          continue;
        }
        rects[i] = u;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
}

bool EdgeFilter::Build(std::string& error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

bool EdgeFilter::Apply(GLuint target, int w, int h, const std::vector<PixelRect>& rects) {
  if (rects.empty()) return true;
  if ((copy_.width != w || copy_.height != h || !copy_.framebuffer) && !copy_.Make(w, h, /*asTexture=*/true))
    return false;
  // The copy is made of each rectangle with the margin the pass reads; a blit is clipped by the
  // scissor box like any drawing.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_.framebuffer);
  for (const PixelRect& r : rects) {
    const glm::ivec2 lo = glm::max(glm::ivec2(r) - kReach, glm::ivec2(0));
    const glm::ivec2 hi = glm::min(glm::ivec2(r.x + r.z, r.y + r.w) + kReach, glm::ivec2(w, h));
    if (hi.x > lo.x && hi.y > lo.y)
      glBlitFramebuffer(lo.x, lo.y, hi.x, hi.y, lo.x, lo.y, hi.x, hi.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  program_.Use();
  program_.Set("uFrame", 0);
  program_.Set("uTexel", glm::vec2(1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, copy_.colour);
  glBindVertexArray(vao_);
  glEnable(GL_SCISSOR_TEST);
  for (const PixelRect& r : rects) {
    glScissor(r.x, r.y, r.z, r.w);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  return true;
}

void EdgeFilter::Release() { copy_.Release(); }

EdgeFilter::~EdgeFilter() {
  copy_.Release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

}  // namespace engine::gl
