// The sound's budget, measured on the mixer alone (no device):
//   Mix/voices/32       one Render of 480 frames (10 ms of sound) with 32 voices playing: 24 loops
//                       (the rumble and the music clips) and 8 long one-shots, over two buses, one
//                       of them muted half the time (goal: 0.5 ms or less; the audio thread has
//                       10 ms to fill);
//   Synthesise/all      every clip of the game synthesised by a fresh bank, on its threads, wall clock
//                       (goal: 150 ms or less; it happens once, at the first sound).
//
// Run: tenpin_audio_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/GameClips.h"
#include "content/Sounds.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundMixer.h"

namespace {

constexpr int kFrames = 480;  // 10 ms at 48 kHz

void BM_Mix(benchmark::State& state) {
  engine::SoundMixer mixer;
  content::RegisterGameSounds(mixer);
  mixer.StopMusic();
  mixer.Prepare();
  const int voices = static_cast<int>(state.range(0));
  const char* loops[] = {"ball_roll", "music_1", "music_2", "music_3"};
  for (int i = 0; i < voices; ++i) {
    const std::string bus = i % 2 ? "SoundFX" : "Ambience";
    if (i % 4 == 3) {
      mixer.PlayOneShot(i % 8 == 3 ? "applause" : "firework_burst", 0.05f, bus);
    } else {
      mixer.PlayLooped(loops[i % 4], 0.05f, bus);
    }
  }
  std::vector<float> out(2 * kFrames);
  mixer.Render(out.data(), kFrames);  // every voice has found its clip
  long blocks = 0;
  for (auto _ : state) {
    // The one-shots would play out over a long run: start a fresh one in place of any that ended.
    if (mixer.voiceCount() < voices) mixer.PlayOneShot("applause", 0.05f, "SoundFX");
    if (++blocks % 100 == 0) {
      if (blocks % 200 == 0) {
        mixer.UnmuteBus("Ambience");
      } else {
        mixer.MuteBus("Ambience");
      }
    }
    mixer.Render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  if (mixer.voiceCount() > voices) state.SkipWithError("voices piled up");
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_Mix)->Name("Mix/voices")->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Synthesise(benchmark::State& state) {
  for (auto _ : state) {
    engine::SoundBank bank;
    content::RegisterGameClips(bank);
    bank.Prepare();
    benchmark::DoNotOptimize(bank.Get("music_1"));
  }
  state.counters["clips"] = static_cast<double>(content::kGameClips.size());
}
BENCHMARK(BM_Synthesise)->Name("Synthesise/all")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
