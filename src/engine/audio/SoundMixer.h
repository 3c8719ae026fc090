#pragma once
// The engine's sound mixer: named sound groups (each a set of clip variations on a bus), buses that
// can be muted by name, music playlists, and one-shot voices for audio sources, all mixed into one
// 48 kHz stereo stream.
//
// Out of the box it knows only the buses "SoundFX" and "Music": no clip, no group, no playlist.
// The game registers its own (clips into clips(), AddGroup, AddPlaylist and PlayPlaylist) when its
// engine starts.
//
// Threads: the game thread plays, stops and mutes; the sound card's thread calls Render. One mutex
// guards the voices and settings and is held only for the bookkeeping and the mix itself; clip
// synthesis runs outside it. The mixer's clock is its output: voices move on only as Render is
// called, so headless (no device) nothing advances unless a test renders.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"

namespace engine {

/// A voice of the mixer; 0 is no voice.
using VoiceId = std::uint64_t;

/// A named sound: one of its variations plays each time, on its bus.
struct SoundGroup {
  std::vector<std::string> variations;  ///< clip names, one picked at random per play
  std::string bus = "SoundFX";
  float volume = 1.0f;  ///< 0..1
  int voiceLimit = 4;   ///< voices of the group at once; a new play past it stops the oldest
};

class SoundMixer {
 public:
  /// Voices mixed at once; a new voice past it takes the place of the oldest one-shot.
  static constexpr int kMaxVoices = 64;
  /// Below this level the output is exactly the sum of the voices; above it a soft clip bends the
  /// sum smoothly towards, never past, +-1.
  static constexpr float kLinearLimit = 0.6f;

  /// `seed` makes the choice of group variations repeatable.
  explicit SoundMixer(uint32_t seed = 1);
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // ---- groups ----
  /// Plays one variation of the named group; an unknown group plays nothing (but is counted).
  void PlayGroup(const std::string& group);
  /// Stops every voice of the group (a fade of a few milliseconds).
  void StopGroup(const std::string& group);
  /// Adds a group, or replaces the one of that name.
  void AddGroup(const std::string& name, SoundGroup group);
  bool HasGroup(const std::string& name) const;
  /// The clip the last PlayGroup of `group` picked (empty before the first).
  std::string LastVariation(const std::string& group) const;

  // ---- buses ----
  /// A muted bus renders silence for its voices; they play on unheard and come back when unmuted.
  /// Any name makes a bus.
  void MuteBus(const std::string& bus);
  void UnmuteBus(const std::string& bus);
  bool IsBusMuted(const std::string& bus) const;

  // ---- music ----
  /// Adds a playlist of music clips (played on the bus "Music"), or replaces the one of that name.
  void AddPlaylist(const std::string& name, std::vector<std::string> tracks);
  /// Starts the playlist from its first track, cross-fading from what played (tracks always fade in
  /// and out over 0.75 s); false and no change for an unknown or empty playlist.
  bool PlayPlaylist(const std::string& name);
  /// Goes on to the playlist's next track (after the last, the first).
  void NextTrack();
  /// Ends the music (it fades out).
  void StopMusic();
  /// The playlist playing, empty when none.
  std::string currentPlaylist() const;
  /// The clip of the current track, empty when no music plays.
  std::string currentTrack() const;
  /// Silences every playlist; the music goes on unheard.
  void MuteAllPlaylists();
  void UnmuteAllPlaylists();
  bool PlaylistsMuted() const;

  // ---- voices for audio sources ----
  /// Plays a clip once at `volume` (0..1) on `bus`, over whatever else plays; 0 for an unknown clip.
  VoiceId PlayOneShot(const std::string& clip, float volume = 1.0f, const std::string& bus = "SoundFX");
  /// Plays a clip round and round until stopped; 0 for an unknown clip.
  VoiceId PlayLooped(const std::string& clip, float volume = 1.0f, const std::string& bus = "SoundFX");
  /// Stops a voice (a fade of a few milliseconds); an ended or unknown id is ignored.
  void StopVoice(VoiceId voice);
  /// True until the voice has ended (played out, stopped and faded, or taken for another).
  bool IsPlaying(VoiceId voice) const;
  /// Voices alive, music included.
  int voiceCount() const;

  // ---- output ----
  /// Mixes the next `frames` frames into `interleavedStereo` (2 * frames floats, overwritten),
  /// advancing every voice. The first call that has something to play synthesises the clips.
  void Render(float* interleavedStereo, int frames);
  /// The clip registry scenes and components refer to.
  SoundBank& clips() { return clips_; }
  /// Synthesises every clip now, so the first Render does not.
  void Prepare() { clips_.Prepare(); }

  /// How often a group was asked to play or stop since start (for tools and tests).
  int PlayCount(const std::string& group) const;
  int StopCount(const std::string& group) const;

 private:
  enum class Kind { Shot, Loop, Group, Music };
  struct Voice {
    VoiceId id = 0;
    int clip = -1;  // index in the bank
    std::shared_ptr<const AudioClip> samples;  // found at its first Render
    Kind kind = Kind::Shot;
    bool loop = false;
    int bus = 0;     // index in buses_
    int group = -1;  // index in groupNames_ for group voices
    float volume = 1.0f;
    float gain = 0.0f;  // applied now, ramping towards the wanted gain
    float step = 0.0f;  // most the gain moves in a frame
    bool fresh = true;  // takes its wanted gain at once in its first frame (no ramp in)
    bool stopping = false;
    bool handedOver = false;  // a music track whose successor has started
    bool done = false;
    size_t frame = 0;
  };
  struct Bus {
    std::string name;
    bool muted = false;
  };
  struct Playlist {
    std::vector<std::string> tracks;
  };

  int BusIndexLocked(const std::string& name);
  Voice* FindLocked(VoiceId id);
  const Voice* FindLocked(VoiceId id) const;
  VoiceId StartLocked(int clip, Kind kind, bool loop, int bus, int group, float volume);
  // Fades the current track out over the music fade and lets it run on meanwhile.
  void FadeOutMusicLocked();
  void StartTrackLocked();
  void MixVoiceLocked(Voice& v, float* out, int frames);
  static int Count(const std::map<std::string, int>& m, const std::string& k);

  SoundBank clips_;
  mutable std::mutex mutex_;
  std::mt19937 random_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  std::vector<Bus> buses_;
  std::map<std::string, SoundGroup> groups_;
  std::vector<std::string> groupNames_;  // group voices refer to their group by index here
  std::map<std::string, std::string> lastVariation_;
  std::map<std::string, Playlist> playlists_;
  std::string playlist_;   // playing, or empty
  size_t track_ = 0;       // index in the playlist
  VoiceId musicVoice_ = 0;  // the current track's voice; 0 until Render starts it
  bool playlistsMuted_ = false;
  std::map<std::string, int> plays_, stops_;
};

}  // namespace engine
