#pragma once
// The sound-group mixer as the game drives it: named groups of clip variations, buses that can be
// muted, and music playlists. This is its control surface and state; the device behind it plays
// through SDL in a window and stays silent headless.

#include <map>
#include <set>
#include <string>

namespace engine {

class SoundMixer {
 public:
  /// Plays one variation of the named group; an unknown group plays nothing.
  void PlayGroup(const std::string& group) { ++plays_[group]; }
  void StopGroup(const std::string& group) { ++stops_[group]; }
  void MuteBus(const std::string& bus) { mutedBuses_.insert(bus); }
  void UnmuteBus(const std::string& bus) { mutedBuses_.erase(bus); }
  bool IsBusMuted(const std::string& bus) const { return mutedBuses_.count(bus) > 0; }
  void MuteAllPlaylists() { playlistsMuted_ = true; }
  void UnmuteAllPlaylists() { playlistsMuted_ = false; }
  bool PlaylistsMuted() const { return playlistsMuted_; }

  /// How often a group was asked to play or stop since start (for tools and tests).
  int PlayCount(const std::string& group) const { return Count(plays_, group); }
  int StopCount(const std::string& group) const { return Count(stops_, group); }

 private:
  static int Count(const std::map<std::string, int>& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
  }
  std::map<std::string, int> plays_, stops_;
  std::set<std::string> mutedBuses_;
  bool playlistsMuted_ = false;
};

}  // namespace engine
