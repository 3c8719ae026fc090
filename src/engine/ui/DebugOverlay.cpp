#include "engine/ui/DebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

// The box is dark and see-through enough to keep the scene readable behind it.
const glm::vec4 kBoxColor{0.0f, 0.0f, 0.0f, 0.62f};
const glm::vec4 kLabelColor{0.72f, 0.80f, 0.88f, 1.0f};
const glm::vec4 kValueColor{1.0f, 1.0f, 1.0f, 1.0f};
// The value column is at least this wide, so the box keeps its size as the figures change.
constexpr const char* kWidestValue = "8888.88 ms";

void AppendLine(std::string& to, const char* format, double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, value);
  to += buffer;
  to += '\n';
}

}  // namespace

DebugOverlay::DebugOverlay(Engine& engine) : engine_(engine) {}

void DebugOverlay::SetVisible(bool on) {
  if (on && !visible_) stale_ = true;
  visible_ = on;
}

void DebugOverlay::Update() {
  if (engine_.input().GetKeyDown(kToggleKey)) SetVisible(!visible_);
  if (!visible_) return;
  const Screen& screen = engine_.screen();
  const double now = engine_.time().preciseRealtime();
  if (stale_ || now - builtAt_ >= kRefreshSeconds - 1e-9 || screen.width != builtWidth_ ||
      screen.height != builtHeight_) {
    builtAt_ = now;
    Rebuild();
  }
}

void DebugOverlay::Rebuild() {
  stale_ = false;
  const Screen& screen = engine_.screen();
  builtWidth_ = screen.width;
  builtHeight_ = screen.height;
  const FrameStats& stats = engine_.frameStats();
  const FrameTimes& f = stats.last();
  const double mean = stats.smoothedFrame();

  labels_.clear();
  values_.clear();
  labels_ += "frame\nmean of " + std::to_string(FrameStats::kSmoothing) + "\nfps\nupdate\nphysics\nrender\npresent\ndraws\ntriangles";
  AppendLine(values_, "%.2f ms", f.frame * 1000.0);
  AppendLine(values_, "%.2f ms", mean * 1000.0);
  AppendLine(values_, "%.0f", mean > 0.0 ? 1.0 / mean : 0.0);
  AppendLine(values_, "%.2f ms", f.update * 1000.0);
  AppendLine(values_, "%.2f ms", f.physics * 1000.0);
  AppendLine(values_, "%.2f ms", f.render * 1000.0);
  AppendLine(values_, "%.2f ms", f.present * 1000.0);
  AppendLine(values_, "%.0f", static_cast<double>(f.drawCalls));
  AppendLine(values_, "%.0f", static_cast<double>(f.triangles));
  values_.pop_back();

  // The same text as lines of "label value", for tests and logs.
  text_.clear();
  size_t l = 0, v = 0;
  while (l < labels_.size() && v <= values_.size()) {
    size_t le = labels_.find('\n', l), ve = values_.find('\n', v);
    if (le == std::string::npos) le = labels_.size();
    if (ve == std::string::npos) ve = values_.size();
    text_.append(labels_, l, le - l).append(" ").append(values_, v, ve - v).append("\n");
    l = le + 1;
    v = ve + 1;
  }

  // Sized for the screen: 15 pixels a line on a phone-sized window, twice that on one twice as wide.
  const float scale = std::max(1.0f, static_cast<float>(std::min(screen.width, screen.height)) / 540.0f);
  const float size = std::round(kLinePixels * scale);
  const float pad = std::round(6.0f * scale), gap = std::round(12.0f * scale), margin = std::round(8.0f * scale);
  FontLibrary& fonts = engine_.fonts();
  TextLayout names = fonts.Layout(labels_, size, TextAlign::Left);
  TextLayout figures = fonts.Layout(values_, size, TextAlign::Right);
  const float valueWidth = std::max(figures.size.x, fonts.Measure(kWidestValue, size));
  const float width = std::ceil(names.size.x + gap + valueWidth + 2.0f * pad);
  const float height = std::ceil(std::max(names.size.y, figures.size.y) + 2.0f * pad);
  const Rect& safe = screen.safeArea;
  const float left = std::round(safe.x + margin), top = std::round(safe.y + safe.height - margin);
  box_ = {left, top - height, width, height};

  list_.Clear();
  auto corner = [](float x, float y, glm::vec2 uv, const glm::vec4& c) { return ColorVertex{{x, y, 0.0f}, uv, c}; };
  list_.AddQuad(nullptr, 0, corner(box_.x, box_.y, {0, 0}, kBoxColor), corner(box_.x + width, box_.y, {1, 0}, kBoxColor),
                corner(box_.x + width, top, {1, 1}, kBoxColor), corner(box_.x, top, {0, 1}, kBoxColor));
  glyphs_.clear();
  auto place = [&](const TextLayout& layout, glm::vec2 origin, const glm::vec4& c) {
    for (const GlyphQuad& g : layout.quads) {
      glm::vec2 lo = origin + g.min, hi = origin + g.max;
      ColorVertex a = corner(lo.x, lo.y, g.uvMin, c), b = corner(hi.x, lo.y, {g.uvMax.x, g.uvMin.y}, c);
      ColorVertex cc = corner(hi.x, hi.y, g.uvMax, c), d = corner(lo.x, hi.y, {g.uvMin.x, g.uvMax.y}, c);
      glyphs_.insert(glyphs_.end(), {a, b, cc, a, cc, d});
    }
  };
  place(names, {left + pad, top - pad}, kLabelColor);
  place(figures, {left + width - pad - figures.size.x, top - pad}, kValueColor);
  // The atlas's version after laying out: the glyphs just added are in the picture the renderer uploads.
  if (!glyphs_.empty()) list_.Add(fonts.atlas(), fonts.atlasVersion(), glyphs_.data(), glyphs_.size());
}

}  // namespace engine
