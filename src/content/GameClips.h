#pragma once
// The game's sounds, made in code: every clip a scene or component of the game can name is listed
// here and synthesised from a fixed seed, so the same name always gives the same samples. Nothing
// is read from disk.

#include <array>
#include <optional>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace content {

/// Every clip of the game, by the name scenes and components use for it.
inline constexpr std::array<std::string_view, 17> kGameClips = {
    "ball_roll",        ///< the ball rolling down the lane: a low rumble, 3 s, loops seamlessly
    "throw",            ///< the ball leaving the hand: a soft thud and a swoosh, 0.7 s
    "pin_hit_1",        ///< a pin knocked: a low wooden knock, 0.4 s
    "pin_hit_2",        ///< a pin knocked: a wooden knock a little higher, 0.4 s
    "pin_hit_3",        ///< a pin knocked: a brighter wooden knock, 0.4 s
    "pin_hit_4",        ///< a pin knocked: the highest, shortest wooden knock, 0.4 s
    "applause",         ///< a strike: a crowd clapping, swelling and fading, 2.6 s
    "laser_sweep",      ///< the pin setter's laser: a falling sci-fi sweep, 0.9 s
    "firework_launch",  ///< a rocket going up: a rising whistle over a hiss, 1.5 s
    "firework_burst",   ///< a rocket bursting: a bang and a crackling tail, 2.2 s
    "firework_rocket",  ///< a whole rocket: the whistle for kFireworkRise s, then the burst, 3.3 s
    "button_click",     ///< a button pressed: a short soft tick, 0.06 s
    "window_open",      ///< a window opening: a soft rising blip, 0.25 s
    "end_game",         ///< the end of a match: a short cheerful jingle, 1.8 s
    "music_1",          ///< music: C major, I-V-vi-IV at 120 bpm, 16 s, loops seamlessly
    "music_2",          ///< music: G major, I-vi-IV-V at 96 bpm, 10 s, loops seamlessly
    "music_3",          ///< music: F major, I-IV-vi-V at 100 bpm, 9.6 s, loops seamlessly
};

/// Seconds a rocket of the end-of-game show climbs before its shell opens: the burst templates
/// climb this long, and "firework_rocket" bangs this far in.
inline constexpr double kFireworkRise = 1.1;

/// Synthesises the game's clip `name` (seeded, deterministic); nothing for a name not listed above.
std::optional<engine::AudioClip> SynthesizeGameClip(std::string_view name);

}  // namespace content
