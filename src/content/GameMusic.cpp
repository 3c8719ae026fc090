#include "content/GameMusic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/SynthTools.h"

namespace content {
namespace {

using engine::AudioClip;
using engine::kAudioSampleRate;
using namespace engine::synth;
using Kind = Biquad::Kind;

struct Song {
  const char* name;
  int bpm;                  // chosen so a beat is a whole number of frames
  int tonic;                // MIDI note of the key's tonic around middle C
  std::vector<int> chords;  // one chord a bar: the scale degree of its root, 0 = I
  uint32_t seed;            // the melody's and the drums' dice
  bool arpeggio;            // plucked eighth-note chord tones above the pad
  bool pushKick;            // an extra kick on the last eighth of the bar
};

const Song& SongOf(MusicStyle style) {
  static const std::array<Song, 3> kSongs = {{
      {"music_1", 120, 60, {0, 4, 5, 3, 0, 4, 5, 3}, 11u, false, false},  // I-V-vi-IV twice
      {"music_2", 96, 55, {0, 5, 3, 4}, 22u, true, true},                 // I-vi-IV-V
      {"music_3", 100, 65, {0, 3, 5, 4}, 33u, true, false},               // I-IV-vi-V
  }};
  return kSongs[static_cast<size_t>(style)];
}

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

// MIDI note of scale degree `d` (any integer; 7 is the tonic an octave up).
int DegreeNote(int tonic, int d) {
  const int octave = (d >= 0 ? d / 7 : (d - 6) / 7);
  return tonic + 12 * octave + kMajor[d - 7 * octave];
}

// `note` moved by octaves into [lo, lo + 12).
int IntoRange(int note, int lo) {
  while (note < lo) note += 12;
  while (note >= lo + 12) note -= 12;
  return note;
}

bool IsChordTone(int degree, int root) {
  const int k = ((degree - root) % 7 + 7) % 7;
  return k == 0 || k == 2 || k == 4;
}

// The loop being written: notes that run past the end go on at the start.
class Loop {
 public:
  explicit Loop(int frames) : s(frames) {}
  void Add(int frame, float l, float r) {
    const int n = s.frames();
    while (frame >= n) frame -= n;  // a note is shorter than the loop: at most one wrap
    s.l[static_cast<size_t>(frame)] += l;
    s.r[static_cast<size_t>(frame)] += r;
  }
  int frames() const { return s.frames(); }
  Stereo s;
};

// A sustained chord: each tone two sines a few cents apart (one a side) with a little second and
// third harmonic, under one slow attack and a release past the bar line.
void Pad(Loop& out, int start, int length, const std::array<int, 3>& notes, float level) {
  const int release = Frames(0.5), attack = Frames(0.3);
  const float invAttack = 1.0f / static_cast<float>(attack), invRelease = 1.0f / static_cast<float>(release);
  std::vector<SineOsc> left, right;
  for (int note : notes) {
    left.emplace_back(MidiHz(static_cast<float>(note) - 0.02f));
    right.emplace_back(MidiHz(static_cast<float>(note) + 0.02f));
  }
  auto voice = [](SineOsc& o) {
    const float sn = o.sin(), cs = o.cos();
    o.Next();
    return sn + 0.1f * 2.0f * sn * cs + 0.05f * sn * (3.0f - 4.0f * sn * sn);
  };
  for (int i = 0; i < length + release; ++i) {
    float env = level;
    if (i < attack) {
      env *= Smooth(static_cast<float>(i) * invAttack);
    } else if (i > length) {
      env *= 1.0f - static_cast<float>(i - length) * invRelease;
    }
    float l = 0.0f, r = 0.0f;
    for (size_t k = 0; k < left.size(); ++k) {
      l += voice(left[k]);
      r += voice(right[k]);
    }
    out.Add(start + i, env * l, env * r);
  }
}

// A plucked note (bass or arpeggio): a quick attack, an exponential decay, and a short release at
// the end of its length so the next note starts clean.
void Pluck(Loop& out, int start, int length, float midi, float level, float tau, float pan, float bright) {
  const int release = Frames(0.03), attack = Frames(0.004);
  const float decay = std::exp(-1.0f / (tau * kRate));
  SineOsc osc(MidiHz(midi));
  float gl = 1, gr = 1;
  PanGains(pan, gl, gr);
  float amp = level;
  for (int i = 0; i < length + release; ++i) {
    float env = amp * std::min(1.0f, static_cast<float>(i) / static_cast<float>(attack));
    if (i > length) env *= 1.0f - static_cast<float>(i - length) / static_cast<float>(release);
    amp *= decay;
    const float sn = osc.sin(), cs = osc.cos();
    osc.Next();
    const float v = env * (sn + bright * (0.3f * 2.0f * sn * cs + 0.1f * sn * (3.0f - 4.0f * sn * sn)));
    out.Add(start + i, v * gl, v * gr);
  }
}

// The melody's voice: a soft triangle with a gentle vibrato that sets in after the attack.
void Lead(Loop& out, int start, int length, float midi, float level, float pan) {
  const int release = Frames(0.08), attack = Frames(0.01);
  const float hz = MidiHz(midi) / kRate;
  const float decay = std::exp(-1.0f / (0.12f * kRate));
  float gl = 1, gr = 1;
  PanGains(pan, gl, gr);
  SineOsc lfo(5.0f);
  float phase = 0.0f, bloom = 0.3f;
  for (int i = 0; i < length + release; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float depth = t < 0.35f ? 0.0025f * Smooth((t - 0.15f) / 0.2f) : 0.0025f;
    phase = Wrap(phase + hz * (1.0f + depth * lfo.Next()));
    float env = level * std::min(1.0f, static_cast<float>(i) / static_cast<float>(attack)) * (0.7f + bloom);
    bloom *= decay;
    if (i > length) env *= 1.0f - static_cast<float>(i - length) / static_cast<float>(release);
    const float v = env * SoftTriangle(SinCycles(phase));
    out.Add(start + i, v * gl, v * gr);
  }
}

// A soft kick: a sine falling fast from about 140 Hz to 48 Hz under a short decay.
void Kick(Loop& out, int start, float level) {
  const float sweepDecay = std::exp(-1.0f / (0.025f * kRate)), ampDecay = std::exp(-1.0f / (0.14f * kRate));
  const int attack = Frames(0.0005);
  float phase = 0.0f, sweep = 90.0f, amp = level;
  for (int i = 0; i < Frames(0.45); ++i) {
    phase = Wrap(phase + (48.0f + sweep) / kRate);
    sweep *= sweepDecay;
    amp *= ampDecay;
    const float v = amp * std::min(1.0f, static_cast<float>(i) / static_cast<float>(attack)) * SinCycles(phase);
    out.Add(start + i, v, v);
  }
}

void Snare(Loop& out, int start, float level, Rng& rng) {
  Biquad band(Kind::BandPass, 1800.0f, 0.9f);
  SineOsc body(190.0f);
  for (int i = 0; i < Frames(0.3); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float noise = band.Process(rng.Noise()) * AttackDecay(t, 0.0005f, 0.06f);
    const float v = level * (noise + 0.75f * AttackDecay(t, 0.0005f, 0.04f) * body.Next());
    out.Add(start + i, v * 0.95f, v * 1.05f);
  }
}

void Hat(Loop& out, int start, float level, float tau, Rng& rng) {
  Biquad high(Kind::HighPass, 7000.0f, 0.7f);
  float gl = 1, gr = 1;
  PanGains(0.38f, gl, gr);
  for (int i = 0; i < Frames(6.0 * tau); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float v = level * high.Process(rng.Noise()) * AttackDecay(t, 0.0003f, tau);
    out.Add(start + i, v * gl, v * gr);
  }
}

struct MelodyNote {
  int eighth;  // from the start of the loop
  int eighths;
  int midi;
};

// A simple tune: each two-bar phrase picks its rhythm, strong beats land on chord tones near the
// last note, weak ones step through the scale; the second half of the loop repeats the first
// half's rhythm over its own chords, and the last note leans back towards the first.
std::vector<MelodyNote> Melody(const Song& song, Rng& rng) {
  static const std::vector<std::vector<int>> kRhythms = {
      {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 2, 2}, {4, 2, 2}, {2, 2, 4}, {3, 3, 2}, {1, 1, 2, 2, 2},
  };
  const int bars = static_cast<int>(song.chords.size());
  std::vector<int> rhythmOfBar(static_cast<size_t>(bars));
  const int half = std::max(1, std::min(bars / 2, 2));
  for (int b = 0; b < bars; ++b)
    rhythmOfBar[static_cast<size_t>(b)] =
        b < half ? rng.Below(static_cast<int>(kRhythms.size())) : rhythmOfBar[static_cast<size_t>(b % half)];
  // The loop's last bar gets a long closing note.
  rhythmOfBar[static_cast<size_t>(bars - 1)] = 4;

  std::vector<MelodyNote> notes;
  int pos = 9;  // scale degree: the third an octave up
  for (int b = 0; b < bars; ++b) {
    const int root = song.chords[static_cast<size_t>(b)];
    int e = 0;
    for (int len : kRhythms[static_cast<size_t>(rhythmOfBar[static_cast<size_t>(b)])]) {
      if (e % 2 == 0) {
        // A chord tone within a third of where the tune is.
        static constexpr int kSteps[] = {0, 1, -1, 2, -2, 3, -3};
        const int bias = rng.Below(3) - 1;
        for (int step : kSteps) {
          const int candidate = std::clamp(pos + step + bias, 4, 13);
          if (IsChordTone(candidate, root)) {
            pos = candidate;
            break;
          }
        }
      } else {
        pos = std::clamp(pos + (rng.Below(2) ? 1 : -1), 4, 13);
      }
      // A short rest now and then keeps the tune breathing; never on the bar's first note.
      const bool rest = e > 0 && len == 2 && rng.Below(6) == 0;
      if (!rest) notes.push_back({b * 8 + e, len, DegreeNote(song.tonic, pos)});
      e += len;
    }
  }
  return notes;
}

}  // namespace

AudioClip SynthesizeMusic(MusicStyle style) {
  const Song& song = SongOf(style);
  const int beat = kAudioSampleRate * 60 / song.bpm;
  const int eighth = beat / 2;
  const int bars = static_cast<int>(song.chords.size());
  const int bar = 4 * beat;
  Loop out(bars * bar);
  Rng rng(song.seed);

  for (int b = 0; b < bars; ++b) {
    const int root = song.chords[static_cast<size_t>(b)];
    const int start = b * bar;
    // Pad: the triad in close voicing around G3..F#4.
    std::array<int, 3> triad{};
    for (int k = 0; k < 3; ++k) triad[static_cast<size_t>(k)] = IntoRange(DegreeNote(song.tonic, root + 2 * k), 55);
    Pad(out, start, bar, triad, 0.055f);
    // Bass: root, a push on the root, the fifth, and the root again.
    const int bassRoot = IntoRange(DegreeNote(song.tonic, root), 36);
    struct Hit {
      int at, len, note;
    };
    const Hit bass[] = {{0, 3, bassRoot}, {3, 1, bassRoot}, {4, 2, bassRoot + 7}, {6, 2, bassRoot}};
    for (const Hit& h : bass)
      Pluck(out, start + h.at * eighth, h.len * eighth - Frames(0.02), static_cast<float>(h.note), 0.3f, 0.35f, 0.5f, 1.0f);
    // Arpeggio: chord tones an octave above the pad, up and down in eighths.
    if (song.arpeggio) {
      std::array<int, 3> high = triad;
      std::sort(high.begin(), high.end());
      static constexpr int kOrder[] = {0, 1, 2, 1, 0, 1, 2, 1};
      for (int e = 0; e < 8; ++e)
        Pluck(out, start + e * eighth, eighth, static_cast<float>(high[static_cast<size_t>(kOrder[e])] + 12), 0.045f,
              0.15f, 0.3f, 0.5f);
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth (the off-beats a little louder).
    Kick(out, start, 0.5f);
    Kick(out, start + 2 * beat, 0.5f);
    if (song.pushKick && b % 2 == 1) Kick(out, start + 7 * eighth, 0.3f);
    Snare(out, start + beat, 0.16f, rng);
    Snare(out, start + 3 * beat, 0.16f, rng);
    for (int e = 0; e < 8; ++e) Hat(out, start + e * eighth, e % 2 ? 0.07f : 0.045f, e == 7 && b % 2 ? 0.06f : 0.02f, rng);
  }
  for (const MelodyNote& n : Melody(song, rng))
    Lead(out, n.eighth * eighth, n.eighths * eighth - Frames(0.03), static_cast<float>(n.midi), 0.13f, 0.6f);

  FinishLoop(out.s, 8000.0f);
  Normalize(out.s, 0.55f);
  return ToClip(song.name, out.s, true);
}

}  // namespace content
