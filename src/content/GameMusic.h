#pragma once
// The game's background music, made in code: three short cheerful loops, each a four-chord
// progression with a soft pad, a plucked bass, light drums and a simple seeded melody. Every note is
// written into a circular buffer, so whatever rings past the end of the loop sounds again at its
// start and the loop has no seam.

#include "engine/audio/AudioClip.h"

namespace content {

/// The three loops: music_1 (C major, 120 bpm, 16 s), music_2 (G major, 96 bpm, 10 s), music_3
/// (F major, 100 bpm, 9.6 s).
enum class MusicStyle { One, Two, Three };

/// Synthesises one loop (named "music_1".."music_3"), peaking near 0.55, with `loop` set.
engine::AudioClip SynthesizeMusic(MusicStyle style);

}  // namespace content
