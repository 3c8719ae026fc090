#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/core/Log.h"

// stb_truetype is compiled here and only here; its functions stay private to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

// Debian keeps its fonts here; a build for a test machine may point it elsewhere.
#ifndef TENPIN_FONT_ROOT
#define TENPIN_FONT_ROOT "/usr/share/fonts"
#endif

namespace engine {
namespace {

// Glyphs are drawn at these line heights and the quads scaled: a handful of bitmaps per glyph
// serve every size the interface asks for.
constexpr int kBuckets[] = {16, 24, 32, 48, 64, 96, 128};
constexpr int kBucketCount = static_cast<int>(sizeof(kBuckets) / sizeof(kBuckets[0]));
constexpr float kMaxPixelSize = 512.0f;
constexpr size_t kMaxCodepoints = 10000;
constexpr uintmax_t kMaxFontBytes = 64u * 1024u * 1024u;
constexpr int kAtlasStart = 1024;
constexpr int kAtlasMax = 2048;
constexpr int kPad = 1;  // transparent border around each glyph, inside its quad, so filtering never bleeds
constexpr int kSolidSize = 4;  // an opaque block at the atlas's corner, for glyphs that find no room
constexpr int kMaxRingQuarters = 32;  // an outline ring is at most 8 bucket pixels wide, in quarter pixels
constexpr size_t kMaxCachedMetrics = 65536;
constexpr size_t kMaxCachedPairs = 65536;

// The decoder's mark for bytes that are not UTF-8: outside Unicode, so no font maps it.
constexpr char32_t kInvalid = 0x110000;
constexpr char32_t kReplacementChar = 0xFFFD;

enum FontSlot : uint8_t { kRegular = 0, kBold = 1, kCjk = 2, kBoxes = 3, kNothing = 4 };

uint32_t ReadBe32(const std::vector<unsigned char>& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | uint32_t{d[at + 3]};
}

// stb_truetype trusts the file's table directory; a truncated or damaged file would make it read
// past the end of the buffer, so the directory is checked against the file's size first.
bool TablesInside(const std::vector<unsigned char>& d, size_t start) {
  if (start + 12 > d.size()) return false;
  size_t tables = (size_t{d[start + 4]} << 8) | d[start + 5];
  if (tables == 0 || start + 12 + 16 * tables > d.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    size_t entry = start + 12 + 16 * i;
    uint64_t offset = ReadBe32(d, entry + 8), length = ReadBe32(d, entry + 12);
    if (offset + length > d.size()) return false;
  }
  return true;
}

struct FontFile {
  const char* role = "";
  std::vector<std::string> candidates;
  bool tried = false;
  bool ok = false;
  std::string path;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float perLineUnit = 0.0f;  // font units to line heights: 1 / (ascent - descent + lineGap)
  float ascent = 0.0f;       // in line heights
};

// What a character becomes in one style: which font draws it, and how far it moves the pen.
struct Metric {
  uint8_t font = kNothing;
  int glyph = 0;
  float advance = 0.0f;  // in line heights
  bool replaced = false;
};

// A glyph's bitmap in the atlas at one size bucket. w == 0: nothing to draw (a space).
struct Bitmap {
  int x = 0, y = 0, w = 0, h = 0;  // cell in the atlas, border included, pixels from the top-left
  float left = 0.0f, top = 0.0f;   // cell's top-left from the pen on the baseline, bucket pixels, y down
};

struct Shelf {
  int y, h, x;
};

struct Line {
  size_t begin, end;  // code point range, without the '\n'
  float width;
};

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }
// Control characters in a text are a fault upstream; some fonts map them to blank glyphs, which
// would hide it, so they always show as replacements ('\t', '\n' and '\r' have their own meaning).
bool IsControl(char32_t c) { return (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || (c >= 0x7F && c < 0xA0); }

}  // namespace

struct FontLibrary::Impl {
  FontFile fonts[3];
  std::shared_ptr<Image> atlas = std::make_shared<Image>(1, 1);
  int atlasSize = 0;  // 0 until the first glyph is drawn
  std::vector<Shelf> shelves;
  uint64_t version = 0;
  std::unordered_map<uint64_t, Metric> metrics;
  std::unordered_map<uint64_t, Bitmap> bitmaps;
  std::unordered_map<uint64_t, float> pairs;
  bool warnedLong = false;

  // Per-call scratch, kept so that laying out a cached label allocates nothing but its result.
  std::vector<char32_t> cps;
  std::vector<const Metric*> glyphs;
  std::vector<Line> lines;
  std::vector<unsigned char> raster;

  Impl() {
    atlas->rgba = {255, 255, 255, 0};
    const std::string root = TENPIN_FONT_ROOT;
    fonts[kRegular].role = "regular";
    fonts[kRegular].candidates = {root + "/truetype/dejavu/DejaVuSans.ttf"};
    fonts[kBold].role = "bold";
    fonts[kBold].candidates = {root + "/truetype/dejavu/DejaVuSans-Bold.ttf"};
    fonts[kCjk].role = "CJK";
    fonts[kCjk].candidates = {root + "/opentype/noto/NotoSansCJK-Regular.ttc", root + "/truetype/wqy/wqy-zenhei.ttc",
                              root + "/truetype/wqy/wqy-microhei.ttc",
                              root + "/truetype/droid/DroidSansFallbackFull.ttf"};
  }

  // ---- fonts ----

  static std::string Open(FontFile& f, const std::string& path) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return "missing";
    if (size > kMaxFontBytes) return "larger than 64 MB";
    if (size < 16) return "not a font file";
    f.data.assign(static_cast<size_t>(size), 0);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(f.data.data()), static_cast<std::streamsize>(size))) return "cannot be read";
    int start = stbtt_GetFontOffsetForIndex(f.data.data(), 0);  // a collection's first face, or 0
    if (start < 0 || !TablesInside(f.data, static_cast<size_t>(start))) return "not a TrueType or OpenType font";
    if (!stbtt_InitFont(&f.info, f.data.data(), start)) return "not a usable font";
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    int lineUnits = ascent - descent + gap;
    if (lineUnits <= 0 || ascent <= 0) return "has no line height";
    f.perLineUnit = 1.0f / static_cast<float>(lineUnits);
    f.ascent = static_cast<float>(ascent) * f.perLineUnit;
    return {};
  }

  FontFile& Font(int slot) {
    FontFile& f = fonts[slot];
    if (f.tried) return f;
    f.tried = true;
    std::string problems;
    for (const std::string& path : f.candidates) {
      std::string problem = Open(f, path);
      if (problem.empty()) {
        f.ok = true;
        f.path = path;
        if (slot == kCjk) MatchEm(f);
        Log::Info("Font: " + std::string(f.role) + " text uses " + path);
        return f;
      }
      f.data.clear();
      f.data.shrink_to_fit();
      if (problem != "missing" || slot != kCjk) problems += (problems.empty() ? "" : "; ") + path + " " + problem;
    }
    if (slot == kRegular)
      Log::Warning("Font: no regular font (" + problems + "); text falls back to the bold font, or to boxes");
    else if (slot == kBold)
      Log::Warning("Font: no bold font (" + problems + "); bold text falls back to the regular font, or to boxes");
    else if (problems.empty())
      Log::Info("Font: no CJK font installed; Chinese, Japanese and Korean text is drawn as replacements");
    else
      Log::Warning("Font: no usable CJK font (" + problems + "); Chinese, Japanese and Korean text is drawn as replacements");
    return f;
  }

  // The fallback's characters are as big as the main font's: the same em, not the same line
  // height (CJK fonts have taller lines, which would shrink their characters by a fifth).
  void MatchEm(FontFile& f) {
    const FontFile* main = Font(kRegular).ok ? &fonts[kRegular] : Font(kBold).ok ? &fonts[kBold] : nullptr;
    if (!main) return;
    const float mainEmPerLine = main->perLineUnit / stbtt_ScaleForMappingEmToPixels(&main->info, 1.0f);
    f.perLineUnit = mainEmPerLine * stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
  }

  // The font whose line metrics a style uses, or kBoxes when there is none. Either style makes
  // do with the other's font rather than boxes.
  uint8_t Primary(bool bold) {
    const FontSlot first = bold ? kBold : kRegular, second = bold ? kRegular : kBold;
    if (Font(first).ok) return first;
    return Font(second).ok ? second : kBoxes;
  }
  float Ascent(bool bold) {
    uint8_t p = Primary(bold);
    return p == kBoxes ? 0.8f : fonts[p].ascent;
  }

  Metric FromFont(uint8_t slot, int glyph, bool replaced) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&fonts[slot].info, glyph, &advance, &bearing);
    return {slot, glyph, static_cast<float>(advance) * fonts[slot].perLineUnit, replaced};
  }

  const Metric& MetricFor(char32_t cp, bool bold) {
    uint64_t key = (uint64_t{bold} << 32) | cp;
    auto it = metrics.find(key);
    if (it != metrics.end()) return it->second;
    Metric m;
    bool found = false;
    if (cp == U'\r') {
      found = true;  // a Windows line end: the '\n' after it breaks the line
    } else if (cp != kInvalid && !IsControl(cp)) {
      char32_t c = cp == U'\t' ? U' ' : cp;
      const uint8_t order[] = {bold ? kBold : kRegular, bold ? kRegular : kBold, kCjk};
      for (uint8_t slot : order) {
        if (!Font(slot).ok) continue;
        if (int g = stbtt_FindGlyphIndex(&fonts[slot].info, static_cast<int>(c))) {
          m = FromFont(slot, g, false);
          found = true;
          break;
        }
      }
    }
    if (!found) {
      uint8_t p = Primary(bold);
      int g = 0;
      if (p != kBoxes) {
        g = stbtt_FindGlyphIndex(&fonts[p].info, static_cast<int>(kReplacementChar));
        if (!g) g = stbtt_FindGlyphIndex(&fonts[p].info, '?');
      }
      if (g)
        m = FromFont(p, g, true);
      else if (IsBreakSpace(cp))
        m = Metric{kNothing, 0, 0.3f, false};  // without fonts, spaces still part the boxes
      else
        m = Metric{kBoxes, 0, 0.6f, true};
    }
    return metrics.emplace(key, m).first->second;
  }

  float Kern(const Metric* a, const Metric* b) {
    if (!a || a->font != b->font || a->font >= kBoxes || !a->glyph || !b->glyph) return 0.0f;
    uint64_t key = (uint64_t{a->font} << 40) | (uint64_t(a->glyph) << 20) | uint64_t(b->glyph);
    auto it = pairs.find(key);
    if (it != pairs.end()) return it->second;
    const FontFile& f = fonts[a->font];
    float k = static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, a->glyph, b->glyph)) * f.perLineUnit;
    pairs.emplace(key, k);
    return k;
  }

  // ---- the atlas ----

  void Clear(int size) {
    atlas->width = atlas->height = size;
    atlas->rgba.assign(static_cast<size_t>(size) * size * 4, 255);
    for (size_t i = 3; i < atlas->rgba.size(); i += 4) atlas->rgba[i] = 0;
    atlasSize = size;
    shelves.clear();
    bitmaps.clear();
    int x = 0, y = 0;
    Place(kSolidSize, kSolidSize, x, y);
    for (int r = 0; r < kSolidSize; ++r)
      for (int c = 0; c < kSolidSize; ++c) atlas->at(x + c, y + r)[3] = 255;
    atlas->solidX = x;
    atlas->solidY = y;
    atlas->solidSize = kSolidSize;
    ++version;
  }

  void Grow() {
    Image bigger(kAtlasMax, kAtlasMax);
    for (size_t i = 0; i < bigger.rgba.size(); i += 4) bigger.rgba[i] = bigger.rgba[i + 1] = bigger.rgba[i + 2] = 255;
    for (int y = 0; y < atlasSize; ++y)
      std::memcpy(bigger.at(0, y), atlas->at(0, y), static_cast<size_t>(atlasSize) * 4);
    bigger.solidX = atlas->solidX;
    bigger.solidY = atlas->solidY;
    bigger.solidSize = atlas->solidSize;
    *atlas = std::move(bigger);  // the same Image object: whoever holds the atlas sees it grow
    atlasSize = kAtlasMax;
    ++version;
  }

  // Shelf packing: a glyph goes on the lowest-waste shelf of about its height, else on a new shelf.
  bool Place(int w, int h, int& x, int& y) {
    Shelf* best = nullptr;
    Shelf* loose = nullptr;
    for (Shelf& s : shelves) {
      if (s.h < h || s.x + w > atlasSize) continue;
      if (s.h <= h + h / 4 + 2 && (!best || s.h < best->h)) best = &s;
      if (!loose || s.h < loose->h) loose = &s;
    }
    int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().h;
    if (!best && w <= atlasSize && top + h <= atlasSize) {
      shelves.push_back({top, h, 0});
      best = &shelves.back();
    }
    if (!best) best = loose;  // the atlas is nearly full: take any shelf the glyph fits on
    if (!best) return false;
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
  }

  // A cell of w x h in the atlas: on a shelf, else in the grown atlas, else (when `mayClear`) in
  // the emptied atlas, which sets `cleared`. False when there is no room and no clearing allowed.
  bool Room(int w, int h, bool mayClear, bool& cleared, int& x, int& y) {
    if (Place(w, h, x, y)) return true;
    if (atlasSize < kAtlasMax) Grow();
    if (Place(w, h, x, y)) return true;
    if (!mayClear) return false;
    Clear(atlasSize);
    cleared = true;
    Place(w, h, x, y);
    return true;
  }

  // The glyph's bitmap at a bucket, drawn into the atlas on first use. nullptr when there is no
  // room and `mayClear` is false. Sets `cleared` when the atlas had to start over.
  const Bitmap* BitmapFor(const Metric& m, int bucket, bool mayClear, bool& cleared) {
    uint64_t key = (uint64_t{m.font} << 40) | (uint64_t(bucket) << 32) | uint64_t(m.glyph);
    auto it = bitmaps.find(key);
    if (it != bitmaps.end()) return &it->second;

    const int px = kBuckets[bucket];
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float scale = 0.0f;
    if (m.font == kBoxes) {
      x0 = static_cast<int>(std::lround(0.1f * px));
      x1 = static_cast<int>(std::lround(0.5f * px));
      y0 = -static_cast<int>(std::lround(0.7f * px));
    } else if (m.font != kNothing) {
      scale = static_cast<float>(px) * fonts[m.font].perLineUnit;
      stbtt_GetGlyphBitmapBox(&fonts[m.font].info, m.glyph, scale, scale, &x0, &y0, &x1, &y1);
    }
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return &bitmaps.emplace(key, Bitmap{}).first->second;
    if (atlasSize == 0) Clear(kAtlasStart);  // also for the block drawn in place of a glyph too big
    const int cw = w + 2 * kPad, ch = h + 2 * kPad;
    if (cw > kAtlasMax || ch > kAtlasMax) return nullptr;

    int ax = 0, ay = 0;
    if (!Room(cw, ch, mayClear, cleared, ax, ay)) return nullptr;

    raster.assign(static_cast<size_t>(w) * h, 0);
    if (m.font == kBoxes) {
      // A hollow box, like a font's missing-glyph shape.
      int t = std::max(1, px / 16);
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
          if (r < t || r >= h - t || c < t || c >= w - t) raster[static_cast<size_t>(r) * w + c] = 255;
    } else {
      stbtt_MakeGlyphBitmap(&fonts[m.font].info, raster.data(), w, h, w, scale, scale, m.glyph);
    }
    for (int r = 0; r < h; ++r) {
      uint8_t* row = atlas->at(ax + kPad, ay + kPad + r);
      for (int c = 0; c < w; ++c) row[c * 4 + 3] = raster[static_cast<size_t>(r) * w + c];
    }
    ++version;
    Bitmap b{ax, ay, cw, ch, static_cast<float>(x0 - kPad), static_cast<float>(y0 - kPad)};
    return &bitmaps.emplace(key, b).first->second;
  }

  // The glyph's outline at a bucket: its bitmap grown by a ring `quarters` / 4 bucket pixels wide
  // (with a one-pixel soft rim), drawn once under the glyph instead of eight shifted copies of it.
  // Made from the glyph's cell in the atlas on first use; nullptr when there is no room.
  const Bitmap* OutlineFor(const Metric& m, int bucket, int quarters, const Bitmap& glyph, bool mayClear, bool& cleared) {
    const uint64_t key = (uint64_t(quarters) << 48) | (uint64_t{m.font} << 40) | (uint64_t(bucket) << 32) | uint64_t(m.glyph);
    auto it = bitmaps.find(key);
    if (it != bitmaps.end()) return &it->second;
    const float ring = static_cast<float>(quarters) * 0.25f;
    const int grow = static_cast<int>(std::ceil(ring)) + 1;
    const int w = glyph.w + 2 * grow, h = glyph.h + 2 * grow;
    if (w > kAtlasMax || h > kAtlasMax) return nullptr;
    // The glyph's coverage, copied out before placing the ring can grow or clear the atlas.
    std::vector<uint8_t> source(static_cast<size_t>(glyph.w) * glyph.h);
    for (int r = 0; r < glyph.h; ++r)
      for (int c = 0; c < glyph.w; ++c) source[static_cast<size_t>(r) * glyph.w + c] = atlas->at(glyph.x + c, glyph.y + r)[3];
    int ax = 0, ay = 0;
    // After a clear the glyph itself is gone: the layout starts over and makes both again.
    if (!Room(w, h, mayClear, cleared, ax, ay) || cleared) return nullptr;
    // Each pixel takes the strongest coverage within the ring, fading over the last pixel.
    struct Tap {
      int dx, dy;
      float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -grow; dy <= grow; ++dy)
      for (int dx = -grow; dx <= grow; ++dx) {
        const float wgt = std::clamp(ring + 1.0f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
        if (wgt > 0.0f) taps.push_back({dx, dy, wgt});
      }
    for (int r = 0; r < h; ++r) {
      uint8_t* row = atlas->at(ax, ay + r);
      for (int c = 0; c < w; ++c) {
        float best = 0.0f;
        for (const Tap& t : taps) {
          const int sx = c - grow + t.dx, sy = r - grow + t.dy;
          if (sx < 0 || sy < 0 || sx >= glyph.w || sy >= glyph.h) continue;
          best = std::max(best, static_cast<float>(source[static_cast<size_t>(sy) * glyph.w + sx]) * t.weight);
        }
        row[c * 4 + 3] = static_cast<uint8_t>(std::lround(std::min(best, 255.0f)));
      }
    }
    ++version;
    Bitmap b{ax, ay, w, h, glyph.left - static_cast<float>(grow), glyph.top - static_cast<float>(grow)};
    return &bitmaps.emplace(key, b).first->second;
  }

  // ---- text ----

  // Reads UTF-8 into `cps`, each invalid byte sequence becoming one kInvalid (the longest start
  // of a valid sequence is taken as one error).
  void Decode(const std::string& s) {
    cps.clear();
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && cps.size() < kMaxCodepoints) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c < 0x80) {
        cps.push_back(c);
        ++i;
        continue;
      }
      size_t len = 0;
      char32_t cp = 0;
      unsigned char lo = 0x80, hi = 0xBF;
      if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
      } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // surrogates
      } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
      } else {
        cps.push_back(kInvalid);
        ++i;
        continue;
      }
      size_t j = 1;
      for (; j < len && i + j < n; ++j) {
        const auto d = static_cast<unsigned char>(s[i + j]);
        if (d < lo || d > hi) break;
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (d & 0x3F);
      }
      cps.push_back(j == len ? cp : kInvalid);
      i += j;
    }
    if (i < n && !warnedLong) {
      warnedLong = true;
      Log::Warning("Font: text longer than " + std::to_string(kMaxCodepoints) + " characters is cut off");
    }
  }

  void Prepare(const std::string& utf8, bool bold) {
    // The caches are bounded; trimming happens here, where no pointer into them is held.
    if (metrics.size() > kMaxCachedMetrics) metrics.clear();
    if (pairs.size() > kMaxCachedPairs) pairs.clear();
    Decode(utf8);
    glyphs.clear();
    for (char32_t c : cps) glyphs.push_back(c == U'\n' ? nullptr : &MetricFor(c, bold));
  }

  float Width(size_t begin, size_t end, float px) {
    float pen = 0.0f;
    const Metric* prev = nullptr;
    for (size_t i = begin; i < end; ++i) {
      pen += Kern(prev, glyphs[i]) * px + glyphs[i]->advance * px;
      prev = glyphs[i];
    }
    return pen;
  }

  // Greedy wrapping: a line ends before the word that would cross `maxWidth`; the spaces at the
  // break belong to no line; a word wider than a line is cut where it crosses.
  void Wrap(size_t begin, size_t end, float px, float maxWidth) {
    size_t s = begin;
    while (s < end) {
      float pen = 0.0f, content = 0.0f, widthAtBreak = 0.0f;
      const Metric* prev = nullptr;
      size_t breakAt = 0;
      bool hasContent = false, hasBreak = false, inSpace = false;
      size_t j = s;
      size_t lineEnd = end, next = end;
      float lineWidth = -1.0f;
      for (; j < end; ++j) {
        const Metric* m = glyphs[j];
        const float after = pen + Kern(prev, m) * px + m->advance * px;
        if (IsBreakSpace(cps[j])) {
          if (hasContent && !inSpace) {
            breakAt = j;
            widthAtBreak = content;
            hasBreak = true;
          }
          inSpace = true;
          if (after > maxWidth) {
            lineEnd = hasContent ? breakAt : j;
            lineWidth = hasContent ? widthAtBreak : pen;
            next = j;
            break;
          }
        } else {
          inSpace = false;
          if (after > maxWidth && j > s) {
            if (hasBreak) {
              lineEnd = breakAt;
              lineWidth = widthAtBreak;
              next = breakAt;
            } else {
              lineEnd = j;
              lineWidth = pen;
              next = j;
            }
            break;
          }
          hasContent = true;
          content = after;
        }
        pen = after;
        prev = m;
      }
      if (lineWidth < 0.0f) {  // the rest of the paragraph fits
        lines.push_back({s, end, pen});
        return;
      }
      lines.push_back({s, lineEnd, lineWidth});
      while (next < end && IsBreakSpace(cps[next])) ++next;
      s = next;
    }
  }

  void BreakLines(float px, float maxWidth) {
    lines.clear();
    const size_t n = cps.size();
    size_t start = 0;
    for (;;) {
      size_t end = start;
      while (end < n && cps[end] != U'\n') ++end;
      if (maxWidth > 0.0f && end > start)
        Wrap(start, end, px, maxWidth);
      else
        lines.push_back({start, end, Width(start, end, px)});
      if (end >= n) break;
      start = end + 1;
    }
  }

  static int BucketFor(float px) {
    for (int b = 0; b < kBucketCount; ++b)
      if (static_cast<float>(kBuckets[b]) >= px) return b;
    return kBucketCount - 1;
  }

  // Places the glyphs of `lines`; false when the atlas started over midway, so that the quads
  // placed before it point at glyphs no longer there.
  bool Emit(TextLayout& out, float px, float blockWidth, TextAlign align, bool bold, int bucket, bool mayClear,
            float outline) {
    out.quads.clear();
    out.outlineQuads.clear();
    out.replaced = false;
    const float s = px / static_cast<float>(kBuckets[bucket]);
    const float ascent = Ascent(bold) * px;
    // The ring in bucket pixels, to a quarter pixel, so one outline bitmap serves nearby sizes.
    const int quarters = outline > 0.0f ? std::clamp(static_cast<int>(std::lround(outline / s * 4.0f)), 1, kMaxRingQuarters) : 0;
    bool cleared = false;
    auto quadOf = [&](const Bitmap& b, float pen, float baseline) {
      GlyphQuad q;
      q.min = {pen + b.left * s, baseline - (b.top + static_cast<float>(b.h)) * s};
      q.max = {pen + (b.left + static_cast<float>(b.w)) * s, baseline - b.top * s};
      // Atlas pixels for now: the atlas may still grow during this layout.
      q.uvMin = {static_cast<float>(b.x), static_cast<float>(b.y + b.h)};
      q.uvMax = {static_cast<float>(b.x + b.w), static_cast<float>(b.y)};
      return q;
    };
    // The outline of a glyph drawn as a solid block (a missing glyph, or no room for its ring).
    auto solidBehind = [&](GlyphQuad q) {
      q.min -= glm::vec2(outline);
      q.max += glm::vec2(outline);
      q.uvMin = q.uvMax = glm::vec2(kSolidSize * 0.5f);
      return q;
    };
    for (size_t li = 0; li < lines.size(); ++li) {
      const Line& line = lines[li];
      float pen = align == TextAlign::Center  ? (blockWidth - line.width) * 0.5f
                  : align == TextAlign::Right ? blockWidth - line.width
                                              : 0.0f;
      const float baseline = -ascent - static_cast<float>(li) * px;
      const Metric* prev = nullptr;
      for (size_t i = line.begin; i < line.end; ++i) {
        const Metric* m = glyphs[i];
        pen += Kern(prev, m) * px;
        out.replaced = out.replaced || m->replaced;
        const Bitmap* b = BitmapFor(*m, bucket, mayClear, cleared);
        if (cleared) return false;
        if (!b) {
          // No room even in an emptied atlas: a solid block, still visible.
          GlyphQuad q;
          q.min = {pen, baseline};
          q.max = {pen + m->advance * px * 0.9f, baseline + ascent * 0.7f};
          q.uvMin = q.uvMax = glm::vec2(kSolidSize * 0.5f);
          out.quads.push_back(q);
          if (quarters > 0) out.outlineQuads.push_back(solidBehind(q));
        } else if (b->w > 0) {
          const Bitmap glyph = *b;  // the map may rehash when the outline is added
          out.quads.push_back(quadOf(glyph, pen, baseline));
          if (quarters > 0) {
            const Bitmap* ring = OutlineFor(*m, bucket, quarters, glyph, mayClear, cleared);
            if (cleared) return false;
            if (ring) {
              out.outlineQuads.push_back(quadOf(*ring, pen, baseline));
            } else {  // no room for the ring: a solid block behind the glyph keeps it readable
              out.outlineQuads.push_back(solidBehind(out.quads.back()));
            }
          }
        }
        pen += m->advance * px;
        prev = m;
      }
    }
    const glm::vec2 toUv(1.0f / static_cast<float>(atlas->width), 1.0f / static_cast<float>(atlas->height));
    for (std::vector<GlyphQuad>* list : {&out.quads, &out.outlineQuads})
      for (GlyphQuad& q : *list) {
        q.uvMin *= toUv;
        q.uvMax *= toUv;
      }
    return true;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;

TextLayout FontLibrary::Layout(const std::string& utf8, float pixelSize, TextAlign align, float maxWidth, bool bold,
                               float outline) {
  TextLayout out;
  if (!(pixelSize > 0.0f) || !std::isfinite(pixelSize)) return out;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  if (!(maxWidth > 0.0f) || !std::isfinite(maxWidth)) maxWidth = 0.0f;
  if (!(outline > 0.0f) || !std::isfinite(outline)) outline = 0.0f;
  Impl& d = *impl_;
  d.Prepare(utf8, bold);
  if (d.cps.empty()) return out;
  d.BreakLines(pixelSize, maxWidth);

  float widest = 0.0f;
  size_t visible = 0;
  for (const Line& line : d.lines) {
    widest = std::max(widest, line.width);
    visible += line.end - line.begin;
  }
  const float blockWidth = std::max(maxWidth, widest);
  out.quads.reserve(visible);
  out.lines = static_cast<int>(d.lines.size());
  out.size = {blockWidth, static_cast<float>(out.lines) * pixelSize};

  // A full atlas starts over once; if this text alone overflows it, smaller bitmaps are tried,
  // and at the smallest a glyph without room is drawn as a block rather than clearing again.
  int bucket = Impl::BucketFor(pixelSize);
  for (int attempt = 0;; ++attempt) {
    if (attempt >= 2 && bucket > 0) --bucket;
    if (d.Emit(out, pixelSize, blockWidth, align, bold, bucket, attempt < 2 || bucket > 0, outline)) break;
  }
  return out;
}

float FontLibrary::Measure(const std::string& utf8, float pixelSize, bool bold) {
  if (!(pixelSize > 0.0f) || !std::isfinite(pixelSize)) return 0.0f;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  Impl& d = *impl_;
  d.Prepare(utf8, bold);
  d.BreakLines(pixelSize, 0.0f);
  float widest = 0.0f;
  for (const Line& line : d.lines) widest = std::max(widest, line.width);
  return widest;
}

bool FontLibrary::CanDraw(char32_t codepoint) {
  if (codepoint > 0x10FFFF || IsControl(codepoint)) return false;
  for (uint8_t slot : {kRegular, kBold, kCjk}) {
    FontFile& f = impl_->Font(slot);
    if (f.ok && stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint))) return true;
  }
  return false;
}

std::shared_ptr<const Image> FontLibrary::atlas() const { return impl_->atlas; }

uint64_t FontLibrary::atlasVersion() const { return impl_->version; }

std::vector<std::string> FontLibrary::fontFiles() const {
  std::vector<std::string> files;
  for (uint8_t slot : {kRegular, kBold, kCjk}) {
    FontFile& f = impl_->Font(slot);
    if (f.ok) files.push_back(f.path);
  }
  return files;
}

}  // namespace engine
